// The density file editor and its rules, without windows: entries derived as the shipped table
// was made, refused values, and files that cannot be edited.
#include "barcode/DensCtl.h"
#include "densinst32/DensityFileEditor.h"
#include "densinst32/EntryRules.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace sk;
using namespace sk::densinst;

namespace {

// Byte offsets of an entry in the file, straight from the record layout.
size_t wOffset(const EntryKey& k)
{
    // Each type's record is 882 bytes and holds 63 slots (7 densities per class). W takes one byte
    // per slot at the start, M takes 8 bytes per slot from offset 63, and N takes 5 bytes per slot
    // from offset 567 (63×5 more ends at 882). For Code 128 {4, 0, 6}, W sits at 4×882 + 6 = 3534.
    return size_t(k.type) * 882 + size_t(k.printerClass * 7 + k.density);
}
size_t mOffset(const EntryKey& k)
{
    // For {4, 0, 6}: 3528 + 63 + 6×8 = 3639, and the eight module bytes follow.
    return size_t(k.type) * 882 + 63 + size_t(k.printerClass * 7 + k.density) * 8;
}
size_t nOffset(const EntryKey& k)
{
    // For {2, 1, 3}: slot 1×7 + 3 = 10, so 1764 + 567 + 50 = 2381.
    return size_t(k.type) * 882 + 567 + size_t(k.printerClass * 7 + k.density) * 5;
}

} // namespace

TEST(DensityEntryRules, ShippedEntriesAreValidAndDeriveBackFromTheirXDimension)
{
    test::TempProgramDir dir;
    DensityFileEditor editor;
    ASSERT_EQ(editor.open(dir.file(kDensityFileName)), "");
    // Covers types 2 to 8, classes 0 to 5 and densities 0 to 6. Each shipped entry must pass
    // validateEntry and must come back unchanged when derived again from its own X-dimension and
    // ratio, with the shipped entry as the base.
    for (int type = 2; type <= 8; ++type)
        for (int cls = 0; cls <= 5; ++cls)
            for (int d = 0; d <= 6; ++d) {
                const EntryKey key { type, cls, d };
                const DensityEntry shipped = editor.entry(key);
                EXPECT_EQ(validateEntry(key, shipped), "") << type << "/" << cls << "/" << d;
                const XDimension x = xDimensionOf(key, shipped);
                const DerivedEntry derived = deriveEntry(key, x.xDots, x.ratio, shipped);
                EXPECT_EQ(derived.error, "") << type << "/" << cls << "/" << d;
                EXPECT_EQ(derived.entry, shipped) << type << "/" << cls << "/" << d;
            }
}

TEST(DensityEntryRules, RefusesUnusableEntries)
{
    test::TempProgramDir dir;
    DensityFileEditor editor;
    ASSERT_EQ(editor.open(dir.file(kDensityFileName)), "");
    // Snapshot of the file, used at the end to show that setEntry changes only memory.
    const std::string before = dir.read(kDensityFileName);
    // Code 39 at 600 dpi: X 4 dots is 6.7 mil (below 0.5 mm), X 12 dots is 20 mil (above).
    auto wideNarrow = [](int narrow, int wide) {
        DensityEntry e;
        e.w = 40;
        e.n = { uint8_t(narrow), uint8_t(narrow), uint8_t(wide), uint8_t(wide), uint8_t(narrow) };
        return e;
    };
    // Module entry with W 20 and the given eight widths.
    auto modules = [](std::array<uint8_t, 8> m) {
        DensityEntry e;
        e.w = 20;
        e.m = m;
        return e;
    };
    struct Case {
        const char* name;
        EntryKey key;
        DensityEntry entry;
        const char* error; // "" when valid
    };
    // Each of these variants breaks exactly one rule of the valid 4:12 entry.
    DensityEntry zeroWidth = wideNarrow(4, 12);
    zeroWidth.n[InterCharGap] = 0;
    DensityEntry noW = wideNarrow(4, 12);
    noW.w = 0;
    DensityEntry spacesEqual = wideNarrow(4, 12);
    spacesEqual.n[WideSpace] = 4;
    // The ratios follow from the widths: 14/4 = 3.50 is above 3, 8/4 = 2.0 fails Code 39 at 4 dots
    // but passes at 12 dots, Codabar accepts 2:1 at 4 dots, and I 2of5 at 19/10 = 1.9 falls below
    // 2.
    const Case cases[] = {
        { "valid 3:1", { 2, 0, 6 }, wideNarrow(4, 12), "" },
        { "zero gap", { 2, 0, 6 }, zeroWidth, "between 1 and 255" },
        { "zero W", { 2, 0, 6 }, noW, "character width value" },
        { "wide bar not wider", { 2, 0, 6 }, wideNarrow(4, 4), "wide bar must be wider" },
        { "wide space not wider", { 2, 0, 6 }, spacesEqual, "wide space must be wider" },
        { "ratio above 3", { 2, 0, 6 }, wideNarrow(4, 14), "ratio of the bars is 3.50" },
        { "Code 39 2:1 below 0.5 mm", { 2, 0, 6 }, wideNarrow(4, 8), "allows 2.20 to 3.00" },
        { "Code 39 2:1 at 20 mil", { 2, 0, 6 }, wideNarrow(12, 24), "" },
        { "Codabar 2:1 below 0.5 mm", { 7, 0, 6 }, wideNarrow(4, 8), "" },
        { "I 2of5 ratio below 2", { 5, 1, 6 }, wideNarrow(10, 19), "ratio" },
        { "modules valid", { 4, 0, 6 }, modules({ 4, 8, 12, 16, 4, 8, 12, 16 }), "" },
        { "module bars not growing", { 4, 0, 6 }, modules({ 4, 4, 12, 16, 4, 8, 12, 16 }),
            "bar of one module less" },
        { "module spaces not growing", { 8, 0, 6 }, modules({ 4, 8, 12, 16, 4, 8, 12, 11 }),
            "space of one module less" },
        { "zero module", { 3, 0, 6 }, modules({ 0, 8, 12, 16, 4, 8, 12, 16 }), "between 1 and 255" },
        { "Zip", { 9, 0, 2 }, wideNarrow(4, 12), "no custom densities" },
        { "PDF417", { 10, 0, 2 }, modules({ 4, 8, 12, 16, 4, 8, 12, 16 }), "no custom densities" },
        { "reserved class", { 4, 6, 2 }, modules({ 4, 8, 12, 16, 4, 8, 12, 16 }), "printer class" },
        { "density 7", { 4, 0, 7 }, modules({ 4, 8, 12, 16, 4, 8, 12, 16 }), "density" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // old is the editor's current entry, which may already hold an earlier valid case for the
        // same key, not the shipped one.
        const DensityEntry old = editor.entry(c.key);
        const std::string error = editor.setEntry(c.key, c.entry);
        // A valid entry stays in the editor. A refused one must leave the entry as it was.
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(editor.entry(c.key), old) << "a refused entry changes nothing";
    }

    struct DeriveCase {
        const char* name;
        EntryKey key;
        int x;
        double ratio;
        const char* error;
    };
    // The "rounded ratio checked" case: X 1 at 2.4 rounds the wide bar to 2 dots, so the reported
    // ratio is 2.00 rather than the 2.4 asked for.
    const DeriveCase derives[] = {
        { "X 0", { 2, 0, 6 }, 0, 3.0, "X-dimension must be between 1 and 255" },
        { "X 256", { 4, 0, 6 }, 256, 0, "X-dimension must be between 1 and 255" },
        { "W above 255", { 2, 0, 6 }, 60, 3.0, "character width value would be" },
        { "wide above 255", { 2, 5, 6 }, 90, 3.0, "between 1 and 255 dots" },
        { "ratio not a number", { 6, 0, 6 }, 4, std::nan(""), "ratio must be a number" },
        { "ratio outside the symbology's", { 7, 0, 6 }, 4, 3.5, "ratio of the bars is 3.50" },
        { "rounded ratio checked", { 2, 3, 6 }, 1, 2.4, "ratio of the bars is 2.00" },
        { "ink-jet modules", { 4, 2, 6 }, 3, 0, "" },
    };
    for (const DeriveCase& c : derives) {
        SCOPED_TRACE(c.name);
        const DerivedEntry d = deriveEntry(c.key, c.x, c.ratio);
        if (*c.error == '\0') {
            EXPECT_EQ(d.error, "");
        } else {
            EXPECT_NE(d.error.find(c.error), std::string::npos) << d.error;
        }
    }
    // The ink-jet class prints module bars one dot thinner and spaces one dot wider.
    EXPECT_EQ(deriveEntry({ 4, 2, 6 }, 3, 0).entry.m, (ModuleWidths { 2, 5, 8, 11, 4, 7, 10, 13 }));

    EXPECT_TRUE(editor.modified()); // the valid cases were kept
    EXPECT_EQ(dir.read(kDensityFileName), before) << "nothing is written before save()";
}

TEST(DensityFileEditor, SavedEntriesReadBackAndEveryOtherByteIsKept)
{
    test::TempProgramDir dir;
    // Records the program never reads (0, 1, 11..17) and bytes past the last record carry a
    // pattern, so that any byte the save loses or moves shows.
    std::string bytes = dir.read(kDensityFileName);
    // Eighteen records of 882 bytes each.
    ASSERT_EQ(bytes.size(), 18u * 882u);
    // Records 0 and 1 and records 11 to 17 get the pattern; records 2 to 10 keep their shipped
    // bytes.
    for (size_t i = 0; i < bytes.size(); ++i)
        if (i < 2 * 882 || i >= 11 * 882)
            bytes[i] = char(i * 7 + 3);
    bytes += "trailing bytes beyond the records";
    dir.write(kDensityFileName, bytes);

    DensityFileEditor editor;
    ASSERT_EQ(editor.open(dir.file(kDensityFileName)), "");
    const EntryKey code128 { 4, 0, 6 };
    const EntryKey code39 { 2, 1, 3 };
    // Ratio 0 is passed for Code 128, which is a module symbology; X 4 gives modules 4, 8, 12, 16.
    const DerivedEntry derived = deriveEntry(code128, 4, 0, editor.entry(code128));
    ASSERT_EQ(derived.error, "");
    ASSERT_EQ(editor.setEntry(code128, derived.entry), "");
    DensityEntry raw = editor.entry(code39);
    raw.w = 77;
    raw.n = { 3, 4, 8, 9, 5 };
    ASSERT_EQ(editor.setEntry(code39, raw), "");
    ASSERT_EQ(editor.save(), "");
    EXPECT_FALSE(editor.modified());

    // Starts from the patterned bytes, so any change other than the two edited entries fails the
    // comparison.
    std::string expected = bytes;
    expected[wOffset(code128)] = char(14); // 11 modules of 4 dots at 600 dpi = 14.08/192 in
    const uint8_t m[8] = { 4, 8, 12, 16, 4, 8, 12, 16 };
    for (size_t i = 0; i < 8; ++i)
        expected[mOffset(code128) + i] = char(m[i]);
    expected[wOffset(code39)] = char(77);
    const uint8_t n[5] = { 3, 4, 8, 9, 5 };
    for (size_t i = 0; i < 5; ++i)
        expected[nOffset(code39) + i] = char(n[i]);
    EXPECT_EQ(dir.read(kDensityFileName), expected);

    DensityTable table;
    // Reads the saved file with the program's own table loader to confirm the layout round-trips.
    ASSERT_TRUE(table.load(dir.file(kDensityFileName)));
    EXPECT_EQ(table.W(4, 0, 6), 14);
    EXPECT_EQ(table.M(4, 0, 6), (ModuleWidths { 4, 8, 12, 16, 4, 8, 12, 16 }));
    EXPECT_EQ(table.N(2, 1, 3), (WideNarrowWidths { 3, 4, 8, 9, 5 }));
    EXPECT_EQ(table.W(2, 1, 3), 77);
    // No temporary file is left beside it.
    int files = 0;
    // Counts entries whose names contain the density file name, so a leftover temporary file named
    // after it would make the count 2.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().find(kDensityFileName) != std::string::npos)
            ++files;
    EXPECT_EQ(files, 1);
}

TEST(DensityFileEditor, FilesThatCannotBeEditedAreReportedAndNeverWritten)
{
    struct Case {
        const char* name;
        std::function<void(const test::TempProgramDir&)> prepare;
        const char* error;
    };
    // Five records are 5×882 = 4410 bytes; the minimum 9702 is 11×882, records 0 to 10. "One byte
    // short" is 9701.
    const Case cases[] = {
        { "missing", [](const auto& d) { fs::remove(d.file(kDensityFileName)); }, "does not exist" },
        { "empty", [](const auto& d) { d.write(kDensityFileName, ""); }, "too short: it holds 0 bytes" },
        { "five records",
            [](const auto& d) { d.write(kDensityFileName, d.read(kDensityFileName).substr(0, 5 * 882)); },
            "too short: it holds 4410 bytes, at least 9702" },
        { "one byte short",
            [](const auto& d) {
                d.write(kDensityFileName, d.read(kDensityFileName).substr(0, 11 * 882 - 1));
            },
            "too short" },
        { "a folder",
            [](const auto& d) {
                fs::remove(d.file(kDensityFileName));
                fs::create_directory(d.file(kDensityFileName));
            },
            "is not a file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempProgramDir dir;
        c.prepare(dir);
        // Missing and folder cases have no file to compare, so only the kind of path is checked
        // afterwards.
        const bool wasFile = fs::is_regular_file(dir.file(kDensityFileName));
        const std::string before = wasFile ? dir.read(kDensityFileName) : "";
        DensityFileEditor editor;
        const std::string error = editor.open(dir.file(kDensityFileName));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find(dir.file(kDensityFileName).string()), std::string::npos) << "names the file";
        EXPECT_FALSE(editor.isOpen());
        // An editor whose open failed must refuse both setEntry and save.
        EXPECT_NE(editor.setEntry({ 4, 0, 6 }, deriveEntry({ 4, 0, 6 }, 4, 0).entry), "");
        EXPECT_NE(editor.save(), "");
        EXPECT_EQ(fs::is_regular_file(dir.file(kDensityFileName)), wasFile);
        if (wasFile) {
            EXPECT_EQ(dir.read(kDensityFileName), before);
        }
    }
}
