#pragma once
// The density table: per field type, printer class and density, the TrueType character-width
// value (W), module widths (M) and wide/narrow widths (N) in dots of the class's reference
// resolution, read from the density file "_KOV.DNS".
#include <array>
#include <cstdint>
#include <filesystem>

namespace sk {

struct ProgramContext;

inline constexpr int kDensityRecordSize = 882;
inline constexpr int kDensityClassSlots = 9; // classes 0..8 (6..8 reserved)
inline constexpr int kDensitySlots = 7; // densities 0..6
inline constexpr int kDensityTypes = 18; // field types 0..17
inline constexpr int kFirstDensityRecord = 2; // records 2..10 are read
inline constexpr int kLastDensityRecord = 10;
inline constexpr const char* kDensityFileName = "_KOV.DNS";

// Module widths: bars of 1..4 modules, then spaces of 1..4 modules.
using ModuleWidths = std::array<uint8_t, 8>;
// Wide/narrow widths: narrow bar, narrow space, wide bar, wide space, inter-character gap.
using WideNarrowWidths = std::array<uint8_t, 5>;
enum NarrowWideIndex { NarrowBar = 0, NarrowSpace = 1, WideBar = 2, WideSpace = 3, InterCharGap = 4 };

struct DensityRecord {
    std::array<uint8_t, kDensityClassSlots * kDensitySlots> w {};
    std::array<ModuleWidths, kDensityClassSlots * kDensitySlots> m {};
    std::array<WideNarrowWidths, kDensityClassSlots * kDensitySlots> n {};

    // Reads one 882-byte record.
    static DensityRecord fromBytes(const unsigned char* bytes);
};

class DensityTable {
public:
    // Entries of a type, class and density; zeros for anything out of range or not loaded.
    uint8_t W(int type, int printerClass, int density) const;
    const ModuleWidths& M(int type, int printerClass, int density) const;
    const WideNarrowWidths& N(int type, int printerClass, int density) const;

    void clear() { records_ = {}; }
    void setRecord(int type, const DensityRecord& record);

    // Replaces the tables by records 2..10 of `file`; records that could not be read stay
    // zero. True when all nine were read.
    bool load(const std::filesystem::path& file);

private:
    static int slot(int printerClass, int density);
    std::array<DensityRecord, kDensityTypes> records_ {};
};

// The density file of a program directory ("_KOV.DNS" there; the bare name without one).
std::filesystem::path DensityFilePath(const ProgramContext& context);

// Reloads `table` from the program's density file; on failure shows "Density Not Loaded!"
// (title "Problem!") through the context's reporter. Returns success.
bool LoadDensityTable(DensityTable& table, const ProgramContext& context);

} // namespace sk
