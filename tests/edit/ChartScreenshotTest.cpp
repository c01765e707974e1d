// The field chart as a user sees it, compared with a stored image square by square, so that a
// missing row, column or button fails.
//
// The stored images are rewritten only by tests/edit/update-chart-images.sh (never under CI);
// look at every image in tests/edit/data before committing it.
#include "edit/ui/DetailForm.h"
#include "support/ImageCompare.h"
#include "support/TestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

using namespace sk;

namespace {

// Squares of 20 pixels may differ in at most 6 pixels (a glyph edge hinted apart), the whole
// image in 60; one letter leaves about 40 dark pixels, a radio mark 30, the preview's bars hundreds.

void expectLooksLike(const QImage& shown, const std::string& name)
{
    test::expectLooksLike(
        shown, name, { 20, 6, 60 }, { "SK_GOLDEN_UPDATE", "tests/edit/update-chart-images.sh" });
}

} // namespace

TEST(ChartScreenshot, ThreeFieldsAndSevenEmptyRows)
{
    test::RecordingReporter reporter;
    FieldList list;
    const std::pair<FieldType, const char*> fields[]
        = { { FieldType::Text, "Asset @2@" }, { FieldType::Code39, "A-0042" }, { FieldType::Box, "" } };
    for (const auto& [type, data] : fields) {
        const int n = list.addField(type);
        list.at(n).data = data;
        list.at(n).left = 0.25 * n;
        list.at(n).top = 0.125 * n;
    }
    list.at(1).mainFont = { "Arial", 12, 0, kBlack, 0 };
    list.at(2).mainFont = { "Code 39 Medium LJ4", 36, 0, kBlack, 0 };
    list.at(2).attr.attributes.set(ConfirmDel);
    list.setCurrentField(1);
    TDetailForm form(list, reporter.catalogue, reporter.reporter, {});
    form.show();
    QApplication::processEvents();
    expectLooksLike(
        form.grab().toImage().convertToFormat(QImage::Format_RGB32), "field-chart-three-fields.png");
}
