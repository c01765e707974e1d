#pragma once
// Print text scale factors per printer class, section "PrintScale" of "kov3cfg.ini", in percent.
#include <array>
#include <filesystem>

namespace sk::kovsys {

inline constexpr const char* kPrintScaleSection = "PrintScale";
inline constexpr int kMinScale = 50;
inline constexpr int kMaxScale = 200;
inline constexpr int kDefaultsButtonScale = 100; // what "Defaults" puts in every field

// The four printer-class groups, in the order of the dialog's fields.
enum class ScaleGroup { LJ4 = 0, LJ3 = 1, DJ = 2, DM = 3 };

struct ScaleFactors {
    std::array<int, 4> percent { 85, 100, 100, 100 }; // LJ4, LJ3, DJ, DM: the missing-key defaults

    int& operator[](ScaleGroup g) { return percent[size_t(g)]; }
    int operator[](ScaleGroup g) const { return percent[size_t(g)]; }

    static ScaleFactors read(const std::filesystem::path& configFile);
    bool write(const std::filesystem::path& configFile) const;
};

const char* scaleKey(ScaleGroup group);
// 0 "LJ4", 1 "LJ3", 2 "DJ", 3 and 4 "DM"; other classes are taken as 0.
ScaleGroup scaleGroupOfClass(int printerClass);

// The percent for a printer class, read from the file now. A value outside 50..200 (only a
// hand-edited file can hold one) is brought into that range, so text never prints at zero size.
int PrintTextScaleFactor(const std::filesystem::path& configFile, int printerClass);

} // namespace sk::kovsys
