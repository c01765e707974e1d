// The designer's edge cases and bad input, met where a user meets them: in "Field Control",
// "Select Bar Code", "Attributes" and the field chart on the main window; checked by what the
// dialogs say, what stays in the field list and what a saved template holds when opened again.
#include "DesignerDriver.h"

#include "edit/BarcodeDataCheck.h"
#include "edit/Fldctl.h"
#include "edit/Toolsdlg.h"
#include "model/MessageNumbers.h"
#include "render/LabelCanvas.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QSpinBox>

#include <string>
#include <vector>

namespace sk {
namespace {

namespace fs = std::filesystem;
using test::byName;
using test::clickButton;
using test::typeLine;
using test::typeMemo;
using test::typeSpin;

std::vector<std::string> dataOf(const FieldList& list)
{
    std::vector<std::string> out;
    for (const pFastRec& f : list.entries())
        out.push_back(f.data);
    return out;
}

// The list as a new window shows it after File Save and File Open.
std::vector<pFastRec> savedAndOpenedAgain(test::DesignerWindow& d)
{
    d.trigger("File/&Save");
    test::DesignerWindow again;
    again.templateFile = d.templateFile;
    again.trigger("File/&Open...");
    return again.fields().entries();
}

// Bar code data typed into a new bar code's "Field Control", its symbology chosen through "Font":
// what passes closes the dialog, what fails keeps it open with its message, and Cancel then
// leaves the field with its defaults.
TEST(DesignerEdgeCases, BarCodeDataIsCheckedBeforeFieldControlCloses)
{
    struct Row {
        const char* symbology;
        std::vector<const char*> choices; // buttons of the options page
        const char* data;
        int message; // 0: accepted
    };
    const std::vector<Row> rows = {
        { "UPC/EAN", { "UPC-A  (11 digits)" }, "012345678905", 0 },
        { "UPC/EAN", { "UPC-A  (11 digits)" }, "0123456789", kMsgBadLength },
        { "Code 39", {}, "Stk-1", kMsgInvalidCharacters },
        { "Code 39", { "Full ASCII" }, "Stk-2", 0 },
        { "Codabar", {}, "a0123b", 0 },
        { "Codabar", {}, "a01b23b", kMsgCodabarStartStop },
    };
    test::DesignerWindow d;
    FieldList& fields = d.fields();
    test::DialogScript script;
    double y = 0.1;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.symbology) + " " + row.data);
        d.messages.presenter.shown.clear();
        bool stayedOpen = false;
        d.trigger("Tools/Bar Code");
        script.then("Field Control", [&](QWidget* w) {
            clickButton(w, "Font");
            typeLine(w, "Data", QString::fromLatin1(row.data));
            clickButton(w, "OK");
            stayedOpen = w->isVisible();
            if (stayedOpen)
                clickButton(w, "Cancel");
        });
        script.then("Select Bar Code", [&](QWidget* w) {
            clickButton(w, QString::fromLatin1(row.symbology));
            for (const char* choice : row.choices) {
                auto* box = byName<QAbstractButton>(w, QString::fromLatin1(choice));
                ASSERT_NE(box, nullptr) << choice;
                if (!box->isChecked())
                    clickButton(w, QString::fromLatin1(choice));
            }
            clickButton(w, "OK");
        });
        d.click(0.1, y);
        y += 0.3;
        ASSERT_TRUE(script.finished());
        const pFastRec& made = fields.at(fields.count());
        if (row.message == 0) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(made.data, row.data);
            EXPECT_TRUE(d.messages.presenter.shown.empty()) << d.messages.presenter.shown.front().text;
        } else {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(d.messages.presenter.numbers(), std::vector<int> { row.message });
            EXPECT_EQ(made.data, "") << "a cancelled new field keeps its defaults";
        }
    }
    // Nothing refused reached the template.
    for (const pFastRec& f : savedAndOpenedAgain(d)) {
        for (const Row& row : rows) {
            if (row.message != 0) {
                EXPECT_NE(f.data, row.data);
            }
        }
    }
}

// 22 drags of a field on the canvas: the undo history keeps the last 21 of them, and undoing them
// all leaves the field where the first drag put it.
TEST(DesignerEdgeCases, TwentyTwoMovesKeepTwentyOneUndoSteps)
{
    test::DesignerWindow d;
    test::DialogScript script;
    d.trigger("Tools/Text");
    script.then("Field Control", [](QWidget* w) {
        typeLine(w, "Data", "Move me");
        clickButton(w, "OK");
    });
    d.click(0.1, 0.1);
    ASSERT_EQ(d.fields().count(), 1);
    const pFastRec& text = d.fields().at(1);
    double afterFirst = 0;
    for (int move = 0; move < 22; ++move) {
        // Near its top edge: the lower part of a text field is its resize handle.
        const QRectF box = FieldBox(text);
        const QPointF from(box.left() + 0.1, box.top() + 0.03);
        const double before = text.top;
        d.drag(from, from + QPointF(0.0, 0.05));
        ASSERT_GT(text.top, before + 0.03) << "move " << move;
        if (move == 0)
            afterFirst = text.top;
    }
    QAction* undo = d.window->action("Edit/&Undo");
    int undone = 0;
    while (undo->isEnabled() && undone < 30) {
        undo->trigger();
        ++undone;
    }
    EXPECT_EQ(undone, 21);
    ASSERT_EQ(d.fields().count(), 1) << "the step that made the field is gone too";
    EXPECT_NEAR(d.fields().at(1).top, afterFirst, 1e-9);
}

QPushButton* rowButton(QWidget* chart, int row)
{
    return chart->findChild<QPushButton*>(QStringLiteral("Row%1").arg(row));
}

// The field chart: "Insert" at field 2 of 4 and "Order" swapping fields 1 and 3, with the link
// markers that name them; what the chart did is what the template holds.
TEST(DesignerEdgeCases, ChartInsertsAtField2Of4AndSwapsFields1And3WithTheirLinks)
{
    test::DesignerWindow d;
    test::DialogScript script;
    const char* texts[] = { "one", "two", "@1@", "four" };
    for (int i = 0; i < 4; ++i) {
        d.trigger("Tools/Text");
        script.then("Field Control", [&, i](QWidget* w) {
            typeLine(w, "Data", QString::fromLatin1(texts[i]));
            clickButton(w, "OK");
        });
        d.click(0.1, 0.1 + 0.4 * i);
        ASSERT_TRUE(script.finished());
    }
    ASSERT_EQ(dataOf(d.fields()), (std::vector<std::string> { "one", "two", "@1@", "four" }));

    script.then("Field Detail", [&](QWidget* chart) {
        // Field 1 links to field 4, typed through the chart's "Data".
        QTest::mouseClick(rowButton(chart, 1), Qt::LeftButton);
        clickButton(chart, "Data");
        EXPECT_EQ(dataOf(d.fields()), (std::vector<std::string> { "@4@", "two", "@1@", "four" }));
        QTest::mouseClick(rowButton(chart, 2), Qt::LeftButton);
        clickButton(chart, "Insert");
        EXPECT_EQ(dataOf(d.fields()), (std::vector<std::string> { "@5@", "two", "two", "@1@", "four" }));
        EXPECT_EQ(rowButton(chart, 5)->text(), "5");
        QTest::mouseClick(rowButton(chart, 1), Qt::LeftButton);
        clickButton(chart, "Order");
        clickButton(chart, "OK");
    });
    script.then("Field Control", [](QWidget* w) {
        typeLine(w, "Data", "@4@");
        clickButton(w, "OK");
    });
    script.then("Field Order", [](QWidget* w) {
        typeSpin(w, "with Field:", "3");
        clickButton(w, "OK");
    });
    d.trigger("View/Field Chart");
    ASSERT_TRUE(script.finished());
    const std::vector<std::string> swapped = { "two", "two", "@5@", "@3@", "four" };
    EXPECT_EQ(dataOf(d.fields()), swapped);
    std::vector<int> numbers;
    for (const pFastRec& f : d.fields().entries())
        numbers.push_back(f.fieldNum);
    EXPECT_EQ(numbers, (std::vector<int> { 1, 2, 3, 4, 5 }));
    FieldList opened;
    for (const pFastRec& f : savedAndOpenedAgain(d))
        opened.appendEntry(f);
    EXPECT_EQ(dataOf(opened), swapped);
}

// What a template stores of a field is as it was.
void expectUnchanged(const pFastRec& now, const pFastRec& was)
{
    EXPECT_EQ(now.type, was.type);
    EXPECT_EQ(now.data, was.data);
    EXPECT_NEAR(now.left, was.left, 0.0011);
    EXPECT_NEAR(now.top, was.top, 0.0011);
    EXPECT_EQ(now.options, was.options);
    EXPECT_EQ(now.attr.attributes, was.attr.attributes);
    EXPECT_EQ(now.attr.width, was.attr.width);
    EXPECT_EQ(now.attr.autoInc, was.attr.autoInc);
    EXPECT_EQ(now.attr.fillColor, was.attr.fillColor);
    EXPECT_EQ(now.length, was.length);
    EXPECT_EQ(now.mainFont, was.mainFont);
}

// Values the dialogs must refuse: each keeps its dialog open with a message, Cancel takes the
// live edits back, and the saved template holds the field as it was.
TEST(DesignerEdgeCases, RefusedValuesKeepTheDialogOpenAndNeverReachTheTemplate)
{
    test::DesignerWindow d;
    test::DialogScript script;
    d.trigger("Tools/Text");
    script.then("Field Control", [](QWidget* w) {
        typeLine(w, "Data", "Kept");
        clickButton(w, "OK");
    });
    d.click(0.2, 0.2);
    d.trigger("Tools/Bar Code");
    script.then("Field Control", [](QWidget* w) {
        clickButton(w, "Font");
        typeMemo(w, "Data", "Kept too");
        clickButton(w, "OK");
    });
    script.then("Select Bar Code", [](QWidget* w) {
        clickButton(w, "PDF417");
        clickButton(w, "OK");
    });
    d.click(0.2, 1.0);
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(d.fields().count(), 2);
    const std::vector<pFastRec> before = d.fields().entries();
    d.messages.presenter.shown.clear();

    // The text field: a character the template's code page lacks, then numbers out of range in
    // its Attributes; Cancel at the end.
    const QString attributes
        = QString::fromStdString(d.messages.reporter.GetMessageText(kMsgFieldAttributes));
    // Per refusal: the messages shown, and whether the dialog stayed open.
    std::vector<std::vector<std::string>> messages;
    std::vector<bool> open;
    const auto note = [&](QWidget* w) {
        std::vector<std::string> texts;
        for (const auto& m : d.messages.presenter.shown)
            texts.push_back(m.text);
        messages.push_back(texts);
        open.push_back(w->isVisible());
        d.messages.presenter.shown.clear();
    };
    const auto says = [&d](int message) { return d.messages.reporter.GetMessageText(message); };
    script.then("Field Control", [&](QWidget* w) {
        typeLine(w, "Data", QString::fromUtf8("Kept \u2192 \u65e5\u672c"));
        clickButton(w, "OK");
        note(w);
        typeLine(w, "X", "1e999");
        typeLine(w, "Data", "Fine");
        clickButton(w, "Attributes");
        clickButton(w, "Cancel");
    });
    script.then(attributes, [&](QWidget* w) {
        typeLine(w, "increment by", "1000000");
        clickButton(w, "OK");
        note(w);
        typeLine(w, "increment by", "1");
        typeLine(w, "% default width (0=100)", "5001");
        clickButton(w, "OK");
        note(w);
        clickButton(w, "Cancel");
    });
    const QRectF text = FieldBox(d.fields().at(1));
    d.click(text.left() + 0.05, text.top() + 0.03, Qt::RightButton);
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(messages.size(), 3u);
    for (const auto& shown : messages)
        EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(messages[0].front().rfind(says(kMsgInvalidCharacters), 0), 0u) << messages[0].front();
    EXPECT_NE(messages[1].front().find("increment by"), std::string::npos) << messages[1].front();
    EXPECT_NE(messages[2].front().find("% default width"), std::string::npos) << messages[2].front();
    EXPECT_EQ(open, (std::vector<bool> { true, true, true }));
    expectUnchanged(d.fields().at(1), before[0]);

    // The PDF417: more data than its memo may hold (pasted), and numbers beyond the ranges of
    // "Select Bar Code", whose boxes do not take them.
    QGuiApplication::clipboard()->setText(QString(int(kMaxMemoData) + 10, QLatin1Char('A')));
    // Reached through the chart: on the canvas a PDF417 of this printer class has no extent to
    // click on.
    script.then("Field Detail", [](QWidget* chart) {
        QTest::mouseClick(rowButton(chart, 2), Qt::LeftButton);
        clickButton(chart, "Data");
        clickButton(chart, "OK");
    });
    script.then("Field Control", [&](QWidget* w) {
        auto* memo = byName<QPlainTextEdit>(w, "Data");
        ASSERT_NE(memo, nullptr);
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        clickButton(w, "OK");
        note(w);
        clickButton(w, "Font");
        clickButton(w, "Cancel");
    });
    script.then("Select Bar Code", [&](QWidget* w) {
        typeSpin(w, "Error Control:", "999");
        EXPECT_LE(byName<QSpinBox>(w, "Error Control:")->value(), 400);
        clickButton(w, "Level");
        EXPECT_LE(byName<QSpinBox>(w, "Error Control:")->value(), 8);
        clickButton(w, "Cancel");
    });
    d.trigger("View/Field Chart");
    ASSERT_TRUE(script.finished());
    ASSERT_EQ(messages.size(), 4u);
    ASSERT_EQ(messages[3].size(), 1u);
    EXPECT_EQ(messages[3].front().rfind(says(kMsgDataTooLong), 0), 0u) << messages[3].front();
    EXPECT_TRUE(open.back());
    expectUnchanged(d.fields().at(2), before[1]);

    const std::vector<pFastRec> opened = savedAndOpenedAgain(d);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].data, "Kept");
    expectUnchanged(opened[0], before[0]);
    EXPECT_EQ(opened[1].data, "Kept too");
    expectUnchanged(opened[1], before[1]);
}

} // namespace
} // namespace sk
