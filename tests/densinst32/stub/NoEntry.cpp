// A shared library that is not the custom density installer: it lacks the installer's entry.
extern "C" int NotTheInstaller()
{
    return 42;
}
