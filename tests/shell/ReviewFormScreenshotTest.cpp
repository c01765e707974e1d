// The "Print Template Summary" window as the printer gets it: the first page of the product
// label's field summary, compared with a stored image square by square so that a missing title,
// column or field fails.
//
// The stored image is rewritten only by tests/shell/update-summary-image.sh (never under CI);
// look at it in tests/shell/data before committing it.
#include "model/BDEDataUnit.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "shell/TemplateSummary.h"
#include "shell/ui/ReviewForm.h"
#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QFont>

#include <gtest/gtest.h>

namespace sk {
namespace {

namespace fs = std::filesystem;

// One font for the window, whatever the desktop says: sized in points, as the page's title is
// the body's size and four points more.
class FixedFont {
public:
    FixedFont()
        : old_(QApplication::font())
    {
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }
    ~FixedFont() { QApplication::setFont(old_); }
    FixedFont(const FixedFont&) = delete;
    FixedFont& operator=(const FixedFont&) = delete;

private:
    QFont old_;
};

// The label fields of a bundled sample, opened into a fresh program directory.
FieldList sampleLabelFields(const test::TempProgramDir& dir, const char* sample, test::RecordingReporter& rec)
{
    fs::create_directories(dir.path() / "samples");
    for (const char* name : { sample, "stikora-logo.png" })
        fs::copy_file(test::builtProgramDir() / "samples" / name, dir.path() / "samples" / name);
    Settings settings { dir.path() };
    ProgramContext context;
    context.programDir = dir.path();
    context.settings = &settings;
    context.reporter = &rec.reporter;
    WorkingSetTables tables { dir.path() };
    FilectlHost host;
    TFileCtlForm files { context, tables, host };
    FieldList fields;
    if (files.OpenTemplate((dir.path() / "samples" / sample).string(), true) != OpenResult::Opened)
        return fields;
    dbf::DbfTable table;
    if (table.open(dir.path() / "savelbl.dbf"))
        LoadTableIntoFieldList(table, fields, &rec.reporter);
    return fields;
}

TEST(SummaryScreenshot, FirstPageOfTheProductLabel)
{
    FixedFont font;
    test::TempProgramDir dir;
    test::RecordingReporter rec;
    const FieldList fields = sampleLabelFields(dir, "product-label.lbz", rec);
    ASSERT_FALSE(fields.entries().empty());
    const std::vector<SummaryPage> pages = FieldSummaryPages(kLabelSummaryTitle, fields, false);
    ASSERT_FALSE(pages.empty());
    TReviewForm form;
    form.showPage(pages.front());
    form.show();
    QApplication::processEvents();
    test::expectLooksLike(form.grab().toImage().convertToFormat(QImage::Format_RGB32),
        "summary-product-label.png", { 20, 6, 60 },
        { "SK_GOLDEN_UPDATE", "tests/shell/update-summary-image.sh" });
    EXPECT_TRUE(rec.presenter.shown.empty());
}

} // namespace
} // namespace sk
