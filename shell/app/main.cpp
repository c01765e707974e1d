// The designer. Start-up grows here as the shell lands; for now it only proves the build.
#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return 0;
}
