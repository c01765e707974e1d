/*
 * Reads and writes the "StartUp" section through IniFile, opening the file again on each call, so
 * results follow the file's current contents; read builds the dialog's view from one readOption
 * per boolean key plus the command line.
 */
#include "kovsys32/Process.h"

#include "platform/IniFile.h"

namespace sk::kovsys {

bool readOption(const std::filesystem::path& configFile, BoolOption option)
{
    return IniFile(configFile).readBool(kStartUpSection, option.key, option.byDefault);
}

std::string readCommandLine(const std::filesystem::path& configFile)
{
    // A missing key gives an empty command line.
    return IniFile(configFile).readString(kStartUpSection, kCommandLineKey, "");
}

StartupOptions StartupOptions::read(const std::filesystem::path& configFile)
{
    StartupOptions o;
    o.autoLoad = readOption(configFile, kAutoLoad);
    o.crDelimited = readOption(configFile, kCRDelimited);
    o.fileValidation = readOption(configFile, kFileValidation);
    o.splash = readOption(configFile, kSplash);
    o.fontLoadDialogs = readOption(configFile, kFontLoadDialogs);
    o.smartFontLoading = readOption(configFile, kSmartFontLoading);
    o.reSpool = readOption(configFile, kReSpool);
    o.commandLine = readCommandLine(configFile);
    return o;
}

bool StartupOptions::write(const std::filesystem::path& configFile) const
{
    const IniFile ini(configFile);
    bool ok = ini.writeBool(kStartUpSection, kAutoLoad.key, autoLoad);
    // The write comes before "&& ok" so each remaining key is still written after an earlier
    // failure; the result is false when any single write failed.
    ok = ini.writeBool(kStartUpSection, kCRDelimited.key, crDelimited) && ok;
    ok = ini.writeBool(kStartUpSection, kFileValidation.key, fileValidation) && ok;
    ok = ini.writeBool(kStartUpSection, kSplash.key, splash) && ok;
    ok = ini.writeBool(kStartUpSection, kFontLoadDialogs.key, fontLoadDialogs) && ok;
    ok = ini.writeBool(kStartUpSection, kSmartFontLoading.key, smartFontLoading) && ok;
    ok = ini.writeBool(kStartUpSection, kReSpool.key, reSpool) && ok;
    ok = ini.writeString(kStartUpSection, kCommandLineKey, commandLine) && ok;
    return ok;
}

} // namespace sk::kovsys
