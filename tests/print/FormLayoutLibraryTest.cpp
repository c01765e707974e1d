// The shipped form layouts of real label stock: each opens through the form-layout command and
// shows in Form Setup with the published count, size, pitch and margins, and every layout of
// the folder fits its paper.
#include "FormSetupRig.h"
#include "model/Filectl.h"
#include "model/ProgramContext.h"

#include <filesystem>

namespace sk {
namespace {

namespace fs = std::filesystem;

fs::path libraryFolder()
{
    return test::builtProgramDir() / "samples" / "form layouts";
}

// Opens `file` into the rig's program directory as the Form Setup Open command does.
bool openLayout(test::FormSetupRig& rig, const fs::path& file)
{
    ProgramContext context { rig.dir.path(), &rig.settings, nullptr, &rig.rec.reporter, nullptr, nullptr,
        {} };
    WorkingSetTables tables(rig.dir.path());
    FilectlHost host;
    TFileCtlForm files(context, tables, host);
    return files.OpenFormLayout(file.string());
}

constexpr double kMm = 1 / 25.4;

TEST(FormLayoutLibrary, PublishedStockOpensInFormSetup)
{
    const struct {
        const char* file;
        int columns, rows;
        double width, height, columnPitch, rowPitch, left, top;
    } stocks[] = {
        { "5160 Address 2.625 x 1 in (30 per sheet).FMZ", 3, 10, 2.625, 1, 2.75, 1, 0.1875, 0.5 },
        { "8160 Address 2.625 x 1 in (30 per sheet).FMZ", 3, 10, 2.625, 1, 2.75, 1, 0.1875, 0.5 },
        { "5161 Address 4 x 1 in (20 per sheet).FMZ", 2, 10, 4, 1, 4.1875, 1, 0.15625, 0.5 },
        { "5162 Address 4 x 1.3333 in (14 per sheet).FMZ", 2, 7, 4, 1.333333, 4.1875, 1.333333, 0.15625,
            0.833333 },
        { "5163 Shipping 4 x 2 in (10 per sheet).FMZ", 2, 5, 4, 2, 4.1875, 2, 0.15625, 0.5 },
        { "5164 Shipping 4 x 3.3333 in (6 per sheet).FMZ", 2, 3, 4, 3.333333, 4.1875, 3.333333, 0.15625,
            0.5 },
        { "5167 Return address 1.75 x 0.5 in (80 per sheet).FMZ", 4, 20, 1.75, 0.5, 2.0625, 0.5, 0.28125,
            0.5 },
        { "5126 Shipping half sheet 8.5 x 5.5 in (2 per sheet).FMZ", 1, 2, 8.5, 5.5, 8.5, 5.5, 0, 0 },
        { "5366 File folder 3.4375 x 0.6667 in (30 per sheet).FMZ", 2, 15, 3.4375, 0.666667, 4, 0.666667,
            0.53125, 0.5 },
        { "8293 Round 1.5 x 1.5 in (20 per sheet).FMZ", 4, 5, 1.5, 1.5, 2, 2, 0.5, 0.75 },
        { "L7160 Address 63.5 x 38.1 mm (21 per sheet).FMZ", 3, 7, 63.5 * kMm, 38.1 * kMm, 66.04 * kMm,
            38.1 * kMm, 7.21 * kMm, 15.15 * kMm },
        { "L7163 Address 99.1 x 38.1 mm (14 per sheet).FMZ", 2, 7, 99.1 * kMm, 38.1 * kMm, 101.6 * kMm,
            38.1 * kMm, 4.65 * kMm, 15.15 * kMm },
        { "L7651 Mini address 38.1 x 21.2 mm (65 per sheet).FMZ", 5, 13, 38.1 * kMm, 21.2 * kMm, 40.6 * kMm,
            21.2 * kMm, 4.75 * kMm, 10.7 * kMm },
        { "4x6 Thermal shipping 4 x 6 in (roll).FMZ", 1, 1, 4, 6, 4, 6, 0, 0 },
        { "4x3 Thermal shipping 4 x 3 in (roll).FMZ", 1, 1, 4, 3, 4, 3, 0, 0 },
        { "2.25x1.25 Thermal product 2.25 x 1.25 in (roll).FMZ", 1, 1, 2.25, 1.25, 2.25, 1.25, 0, 0 },
        { "2x1 Thermal product 2 x 1 in (roll).FMZ", 1, 1, 2, 1, 2, 1, 0, 0 },
    };
    for (const auto& s : stocks) {
        test::FormSetupRig rig;
        ASSERT_TRUE(openLayout(rig, libraryFolder() / s.file)) << s.file;
        FormRulerAxis across, down;
        FormSetup form(rig.env, across, down);
        form.show();
        EXPECT_EQ(across.count(), s.columns) << s.file;
        EXPECT_EQ(down.count(), s.rows) << s.file;
        EXPECT_NEAR(across.labelSize(), s.width, 1e-6) << s.file;
        EXPECT_NEAR(down.labelSize(), s.height, 1e-6) << s.file;
        EXPECT_NEAR(across.pitch(), s.columnPitch, 1e-6) << s.file;
        EXPECT_NEAR(down.pitch(), s.rowPitch, 1e-6) << s.file;
        EXPECT_NEAR(across.margin(), s.left, 1e-6) << s.file;
        EXPECT_NEAR(down.margin(), s.top, 1e-6) << s.file;
        EXPECT_TRUE(rig.rec.presenter.shown.empty()) << s.file;
    }
}

TEST(FormLayoutLibrary, EveryLayoutFitsItsPaper)
{
    int layouts = 0;
    for (const auto& entry : fs::directory_iterator(libraryFolder())) {
        ++layouts;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(entry.path().extension(), ".FMZ") << name;
        test::FormSetupRig rig;
        ASSERT_TRUE(openLayout(rig, entry.path())) << name;
        const FormData r = rig.record();
        const double paperWidth = r.paperWidth() / 254.0;
        const double paperHeight = r.paperLength() / 254.0;
        const int labels = r.columns() * r.rows();
        EXPECT_TRUE(name.find(" (" + std::to_string(labels) + " per sheet)") != std::string::npos
            || name.find(" (roll)") != std::string::npos)
            << name;
        EXPECT_LE(r.leftMargin() + (r.columns() - 1) * r.columnOffset() + r.labelWidth(), paperWidth + 0.01)
            << name;
        EXPECT_LE(r.topMargin() + (r.rows() - 1) * r.rowOffset() + r.labelHeight(), paperHeight + 0.01)
            << name;
        // A label never reaches into the next one.
        EXPECT_TRUE(r.columns() == 1 || r.labelWidth() <= r.columnOffset()) << name;
        EXPECT_TRUE(r.rows() == 1 || r.labelHeight() <= r.rowOffset()) << name;
    }
    EXPECT_GE(layouts, 40);
}

} // namespace
} // namespace sk
