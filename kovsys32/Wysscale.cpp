/*
 * Maps printer classes onto four scale groups and reads or writes their percentages in
 * "PrintScale"; PrintTextScaleFactor combines both and clamps the result.
 */
#include "kovsys32/Wysscale.h"

#include "kovsys32/Fontinst.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace sk::kovsys {

const char* scaleKey(ScaleGroup group)
{
    static constexpr const char* kKeys[] = { "LJ4", "LJ3", "DJ", "DM" };
    // The array order must follow ScaleGroup's values, LJ4 as 0 through DM as 3.
    return kKeys[size_t(group)];
}

ScaleGroup scaleGroupOfClass(int printerClass)
{
    // Normalising first sends out-of-range classes to 0, so class 9, for example, gets LJ4.
    switch (normalisePrinterClass(printerClass)) {
    case 1:
        return ScaleGroup::LJ3;
    case 2:
        return ScaleGroup::DJ;
    case 3:
    case 4:
        return ScaleGroup::DM;
    default:
        return ScaleGroup::LJ4;
    }
}

ScaleFactors ScaleFactors::read(const std::filesystem::path& configFile)
{
    const IniFile ini(configFile);
    ScaleFactors f;
    for (int g = 0; g < 4; ++g)
        f.percent[size_t(g)]
            = ini.readInteger(kPrintScaleSection, scaleKey(ScaleGroup(g)), f.percent[size_t(g)]);
    return f;
}

bool ScaleFactors::write(const std::filesystem::path& configFile) const
{
    const IniFile ini(configFile);
    bool ok = true;
    for (int g = 0; g < 4; ++g)
        ok = ini.writeInteger(kPrintScaleSection, scaleKey(ScaleGroup(g)), percent[size_t(g)]) && ok;
    return ok;
}

int PrintTextScaleFactor(const std::filesystem::path& configFile, int printerClass)
{
    const int value = ScaleFactors::read(configFile)[scaleGroupOfClass(printerClass)];
    // A stored 30 becomes 50 and a stored 250 becomes 200.
    return std::clamp(value, kMinScale, kMaxScale);
}

} // namespace sk::kovsys
