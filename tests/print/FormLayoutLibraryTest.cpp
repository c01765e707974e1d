// The shipped form layouts of real label stock: each opens through the form-layout command and
// shows in Form Setup with the published count, size, pitch and margins, and every layout of
// the folder fits its paper.
#include "FormSetupRig.h"
#include "WindowDriving.h"
#include "model/Filectl.h"
#include "model/ProgramContext.h"
#include "print/ui/FormSetupDlg.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace sk {
namespace {

namespace fs = std::filesystem;

// The library is read from the built program directory, where the build places it.
fs::path libraryFolder()
{
    return test::builtProgramDir() / "samples" / "form layouts";
}

// Opens `file` into the rig's program directory as the Form Setup Open command does.
bool openLayout(test::FormSetupRig& rig, const fs::path& file)
{
    // Only the rig's directory, settings and reporter are supplied; the other context members stay
    // null. A message raised while opening therefore reaches the rig's recorder.
    ProgramContext context { rig.dir.path(), &rig.settings, nullptr, &rig.rec.reporter, nullptr, nullptr,
        {} };
    WorkingSetTables tables(rig.dir.path());
    FilectlHost host;
    TFileCtlForm files(context, tables, host);
    // On success, the layout's record is now in the rig directory's formdata, where Form Setup and
    // `rig.record()` read it.
    return files.OpenFormLayout(file.string());
}

// Inches per millimetre. Metric stocks are listed in millimetres and converted, because the axes
// report inches; for example, 63.5 mm × kMm = 2.5 in.
constexpr double kMm = 1 / 25.4;

TEST(FormLayoutLibrary, PublishedStockOpensInFormSetup)
{
    // The published geometry of each stock in inches: columns and rows across and down, label
    // size, pitch, and left and top margins.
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
        { "8660 Address 2.625 x 1 in (30 per sheet).FMZ", 3, 10, 2.625, 1, 2.75, 1, 0.1875, 0.5 },
        { "18662 Address 4 x 1.3333 in (14 per sheet).FMZ", 2, 7, 4, 1.333333, 4.1875, 1.333333, 0.15625,
            0.833333 },
        { "5663 Address 4.25 x 2 in (10 per sheet).FMZ", 2, 5, 4.25, 2, 4.25, 2, 0, 0.5 },
        { "5026 File folder 3.4375 x 0.9375 in (18 per sheet).FMZ", 2, 9, 3.4375, 0.9375, 4.0674, 1.13,
            0.49755, 0.51125 },
        { "5966 File folder 3.4375 x 0.6667 in (30 per sheet).FMZ", 2, 15, 3.4375, 0.666667, 4, 0.666667,
            0.53125, 0.5 },
        { "8931 CD 4.625 x 4.625 in (2 per sheet).FMZ", 1, 2, 4.625, 4.625, 4.625, 5, 1.9375, 0.6875 },
        { "5195 Round 3.3125 x 3.3125 in (6 per sheet).FMZ", 2, 3, 3.3125, 3.3125, 3.9063, 3.3594, 0.6406,
            0.4844 },
        { "5293 Round 1.625 x 1.625 in (24 per sheet).FMZ", 4, 6, 1.625, 1.625, 2.0145, 1.6554, 0.4157,
            0.549 },
        { "L7676 CD 117 x 117 mm (2 per sheet).FMZ", 1, 2, 117 * kMm, 117 * kMm, 117 * kMm, 137 * kMm,
            46.5 * kMm, 22 * kMm },
        { "J8157 Address 64 x 24.3 mm (33 per sheet).FMZ", 3, 11, 64 * kMm, 24.3 * kMm, 66.5 * kMm,
            24.3 * kMm, 6 * kMm, 14 * kMm },
        { "L7654 Mini address 45.7 x 25.4 mm (40 per sheet).FMZ", 4, 10, 45.7 * kMm, 25.4 * kMm, 48.5 * kMm,
            25.4 * kMm, 10 * kMm, 22 * kMm },
        { "4x8 Thermal shipping 4 x 8 in (roll).FMZ", 1, 1, 4, 8, 4, 8, 0, 0 },
        { "100x150 Thermal shipping 100 x 150 mm (roll).FMZ", 1, 1, 100 * kMm, 150 * kMm, 100 * kMm,
            150 * kMm, 0, 0 },
    };
    // Each stock gets a fresh rig, so no record or message from the previous layout can carry
    // over.
    for (const auto& s : stocks) {
        test::FormSetupRig rig;
        ASSERT_TRUE(openLayout(rig, libraryFolder() / s.file)) << s.file;
        FormRulerAxis across, down;
        // The rulers take their values from the record when the form is shown, so the axes are
        // read only after `show()`.
        FormSetup form(rig.env, across, down);
        form.show();
        EXPECT_EQ(across.count(), s.columns) << s.file;
        EXPECT_EQ(down.count(), s.rows) << s.file;
        // A tolerance of 1e-6 covers the six-digit thirds in the table, such as 1.333333 for 4 /
        // 3.
        EXPECT_NEAR(across.labelSize(), s.width, 1e-6) << s.file;
        EXPECT_NEAR(down.labelSize(), s.height, 1e-6) << s.file;
        EXPECT_NEAR(across.pitch(), s.columnPitch, 1e-6) << s.file;
        EXPECT_NEAR(down.pitch(), s.rowPitch, 1e-6) << s.file;
        EXPECT_NEAR(across.margin(), s.left, 1e-6) << s.file;
        EXPECT_NEAR(down.margin(), s.top, 1e-6) << s.file;
        // Opening and showing a good layout must put no message in front of the user.
        EXPECT_TRUE(rig.rec.presenter.shown.empty()) << s.file;
    }
}

TEST(FormLayoutLibrary, EveryLayoutFitsItsPaper)
{
    int layouts = 0;
    int sheets = 0;
    // Every directory entry is counted and must be an .FMZ layout, so any stray file in the folder
    // fails both the extension check and the total.
    for (const auto& entry : fs::directory_iterator(libraryFolder())) {
        ++layouts;
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(entry.path().extension(), ".FMZ") << name;
        test::FormSetupRig rig;
        ASSERT_TRUE(openLayout(rig, entry.path())) << name;
        const FormData r = rig.record();
        // Paper sizes are stored in tenths of a millimetre; dividing by 254 gives inches, so 2159
        // becomes 8.5.
        const double paperWidth = r.paperWidth() / 254.0;
        const double paperHeight = r.paperLength() / 254.0;
        const int labels = r.columns() * r.rows();
        // Paper code 256 marks roll stock, which does not count as a sheet.
        sheets += r.paperSize() == 256 ? 0 : 1;
        // The name must state the label count: 3 columns × 10 rows needs " (30 per sheet)". A roll
        // needs " (roll)".
        EXPECT_TRUE(name.find(" (" + std::to_string(labels) + " per sheet)") != std::string::npos
            || name.find(" (roll)") != std::string::npos)
            << name;
        // The far edge of the last column must fit the paper, with 0.01 in of slack. For 5160 that
        // is 0.1875 + 2 × 2.75 + 2.625 = 8.3125 ≤ 8.5.
        EXPECT_LE(r.leftMargin() + (r.columns() - 1) * r.columnOffset() + r.labelWidth(), paperWidth + 0.01)
            << name;
        EXPECT_LE(r.topMargin() + (r.rows() - 1) * r.rowOffset() + r.labelHeight(), paperHeight + 0.01)
            << name;
        // A label never reaches into the next one.
        EXPECT_TRUE(r.columns() == 1 || r.labelWidth() <= r.columnOffset()) << name;
        EXPECT_TRUE(r.rows() == 1 || r.labelHeight() <= r.rowOffset()) << name;
    }
    // 159 layouts with 141 sheets leaves 18 rolls.
    EXPECT_EQ(layouts, 159);
    EXPECT_EQ(sheets, 141) << "Letter and A4 sheets; the rest are thermal rolls";
}

// The product numbers of the stock table, each with the file it gives.
std::vector<std::string> productNumbers()
{
    // The stock table is read from the source tree through SK_SOURCE_DIR, not from the built
    // program directory.
    std::ifstream table(fs::path(SK_SOURCE_DIR) / "tools" / "formlayouts" / "label-stocks.txt");
    std::vector<std::string> numbers;
    for (std::string line; std::getline(table, line);) {
        // Blank lines and lines starting with '#' carry no numbers.
        if (line.empty() || line[0] == '#')
            continue;
        // Only the text before the first ';' holds numbers, and it may hold several separated by
        // blanks. With no ';', `find` returns npos and the whole line is taken.
        std::istringstream list(line.substr(0, line.find(';')));
        for (std::string number; list >> number;)
            numbers.push_back(number);
    }
    return numbers;
}

// A user looks a stock up by the number printed on its box: exactly one file of the folder
// starts with that number and a blank, so the number typed in the Open dialog lands on it.
TEST(FormLayoutLibrary, EveryProductNumberLeadsTheNameOfOneFile)
{
    const std::vector<std::string> numbers = productNumbers();
    // One product number per layout file: 159 of each.
    ASSERT_EQ(numbers.size(), 159u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(libraryFolder()))
        names.push_back(entry.path().filename().string());
    for (const std::string& number : numbers) {
        const auto count = std::count_if(
            names.begin(), names.end(), [&](const std::string& n) { return n.rfind(number + " ", 0) == 0; });
        EXPECT_EQ(count, 1) << number;
    }
}

// In Form Setup's Open dialog the user types the product number on the box into the file list
// and opens what it lands on: the stock of that number shows in the dialog.
TEST(FormLayoutLibrary, OpenDialogFindsAStockByItsProductNumber)
{
    test::FormSetupRig rig;
    // Mirrors the library under the rig's directory. The later path check expects the opened file
    // to come from this copy.
    const fs::path folder = rig.dir.path() / "samples" / "form layouts";
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(libraryFolder()))
        fs::copy_file(entry.path(), folder / entry.path().filename());
    ProgramContext context { rig.dir.path(), &rig.settings, nullptr, &rig.rec.reporter, nullptr, nullptr,
        {} };
    WorkingSetTables tables(rig.dir.path());
    FilectlHost host;
    TFileCtlForm files(context, tables, host);
    // The dialog's Open command goes through this controller, so `CurrentFormLayoutPath()` shows
    // which file it took.
    rig.env.files = &files;

    QString landedOn;
    test::WindowScript script;
    // The step is queued before the dialog exists. It drives the file dialog that the Open...
    // action brings up further down.
    script.then(QStringLiteral("Open"), [&landedOn](QWidget* window) {
        auto* dialog = qobject_cast<QFileDialog*>(window);
        ASSERT_NE(dialog, nullptr);
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        // The folder is read in the background.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 159; }, 10000));
        list->setFocus();
        // Typing into the list jumps to the first entry that starts with those characters. The
        // number is unique as a prefix, so the entry found is the 8931 file.
        QTest::keyClicks(list, QStringLiteral("8931"));
        landedOn = list->currentIndex().data().toString();
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    TFormSetupDlg dialog(rig.env);
    dialog.show();
    dialog.findChild<QAction*>(QStringLiteral("Open..."))->trigger();
    // Confirms the scripted step actually ran, rather than the dialog closing some other way.
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(landedOn, QStringLiteral("8931 CD 4.625 x 4.625 in (2 per sheet).FMZ"));
    EXPECT_EQ(files.CurrentFormLayoutPath(), (folder / landedOn.toStdString()).string());
    const auto box = [&](const char* name) {
        for (auto* edit : dialog.findChildren<QLineEdit*>())
            if (edit->accessibleName() == QLatin1String(name))
                return edit->text();
        return QStringLiteral("<none>");
    };
    EXPECT_EQ(box("Columns"), QStringLiteral("1"));
    EXPECT_EQ(box("Rows"), QStringLiteral("2"));
    EXPECT_EQ(box("Label Width"), QStringLiteral("4.625"));
    // Row offsets are shown with three decimals, so a 5-inch pitch reads "5.000".
    EXPECT_EQ(box("Row Offset"), QStringLiteral("5.000"));
    EXPECT_TRUE(rig.rec.presenter.shown.empty());
}

} // namespace
} // namespace sk
