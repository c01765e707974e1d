// The field chart window driven through its controls: rows, "Order" through the real
// "Field Order" dialog, "Insert", "Type" through "Select Type", and closing saves the list.
#include "edit/ui/DetailForm.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace sk {
namespace {

// Finds the single widget of type W under root with this accessible name. A second match or none
// fails the current test without stopping it: with duplicates the last match is returned, with
// none nullptr.
template <typename W> W* named(QWidget* root, const QString& name)
{
    W* found = nullptr;
    for (W* w : root->findChildren<W*>())
        if (w->accessibleName() == name) {
            EXPECT_EQ(found, nullptr) << "two controls named " << name.toStdString();
            found = w;
        }
    EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
    return found;
}

void press(QWidget* root, const QString& name)
{
    // Pending events are handled first, so a button enabled by the previous step is in its final
    // state before it is checked and clicked.
    QCoreApplication::processEvents();
    if (auto* b = named<QPushButton>(root, name)) {
        EXPECT_TRUE(b->isEnabled()) << name.toStdString();
        // A real mouse click at the centre, so the button's clicked signal fires as it would for a
        // user.
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    }
}

// Runs `drive` on the next modal dialog that opens (the chart's own small dialogs), once it is up.
void onNextDialog(const std::function<void(QWidget*)>& drive, QWidget* opener)
{
    // The timer has no parent and deletes itself once it has handed one dialog to drive. It keeps
    // firing inside the dialog's own event loop, so it must be set up before the press that opens
    // the dialog.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, drive, opener] {
        QWidget* dialog = QApplication::activeModalWidget();
        // The opener may itself be the active modal window; only a different window is the dialog
        // to drive.
        if (!dialog || dialog == opener)
            return;
        // Stopped before drive runs, so a further dialog opened by drive is not taken by this
        // poll.
        poll->stop();
        poll->deleteLater();
        drive(dialog);
    });
    poll->start();
}

QString cell(QTableWidget* table, int row, int column)
{
    // Table rows start at 0 while field numbers start at 1, so row 0 shows field 1, and
    // cell(table, 0, 5) reads table column 6.
    const QTableWidgetItem* item = table->item(row, column + 1); // column 0 holds the row buttons
    return item ? item->text() : QString();
}

struct ChartFixture : ::testing::Test {
    test::RecordingReporter reporter;
    FieldList list;
    int saves = 0;

    ChartFixture()
    {
        // A text field whose data links to field 3 through @3@, a Code128 bar code and an empty
        // box. Numbers given to at() start at 1.
        const std::pair<FieldType, const char*> fields[]
            = { { FieldType::Text, "first @3@" }, { FieldType::Code128, "second" }, { FieldType::Box, "" } };
        for (const auto& [type, data] : fields)
            list.at(list.addField(type)).data = data;
        // Field 1 becomes current, which the select-by-number form must show preselected.
        list.setCurrentField(1);
    }

    DetailChartHooks hooks()
    {
        DetailChartHooks h;
        // Only the save hook is set; each call counts one save, so tests can check when the list
        // was written.
        h.saveTable = [this](const FieldList&) { ++saves; };
        return h;
    }
};

} // namespace

TEST_F(ChartFixture, ShowsTheFieldsAndSwapsThroughFieldOrder)
{
    TDetailForm form(list, reporter.catalogue, reporter.reporter, hooks());
    form.show();
    auto* table = named<QTableWidget>(&form, "Fields");
    EXPECT_EQ(form.windowTitle(), "Field Detail");
    for (const char* row : { "1", "2", "3" })
        EXPECT_TRUE(named<QPushButton>(&form, row)->isEnabled());
    EXPECT_FALSE(named<QPushButton>(&form, "Row 4")->isEnabled()) << "rows past the last field are empty";
    // Column 4 shows the field's type as catalogue text, so the expectation reads the same
    // catalogue entry.
    EXPECT_EQ(cell(table, 1, 4).toStdString(), reporter.catalogue.text(154));
    EXPECT_EQ(cell(table, 0, 5), "first @3@");
    EXPECT_EQ(cell(table, 3, 5), "");

    // Swapping field 1 with 3 moves the text field to 3 and the box to 1. The text's link @3@,
    // which pointed at the box, becomes @1@, where the box now is.
    onNextDialog(
        [](QWidget* order) {
            EXPECT_EQ(order->windowTitle(), "Field Order");
            named<QSpinBox>(order, "with Field:")->setValue(3);
            press(order, "OK");
        },
        &form);
    press(&form, "Order");
    EXPECT_EQ(list.at(1).type, FieldType::Box);
    EXPECT_EQ(list.at(3).data, "first @1@") << "the moved field's link follows its target";
    EXPECT_EQ(cell(table, 2, 5), "first @1@");
    EXPECT_EQ(saves, 1);

    // Row button 2 selects field 2, so Insert puts a new field at 2 and pushes "second" to 3 and
    // the text field to 4.
    QTest::mouseClick(named<QPushButton>(&form, "2"), Qt::LeftButton);
    press(&form, "Insert");
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(cell(table, 2, 5), "second");
    EXPECT_EQ(cell(table, 3, 5), "first @1@");
    EXPECT_TRUE(named<QPushButton>(&form, "4")->isEnabled());

    // Select Type opens for the selected field 2; row 3 of its list gives Journal, and the type
    // column of row 1 changes to match.
    onNextDialog(
        [](QWidget* select) {
            EXPECT_EQ(select->windowTitle(), "Select Type");
            auto* types = named<QListWidget>(select, "Type");
            EXPECT_EQ(types->currentItem()->text(), "Bar Code") << "the field's own type is preselected";
            types->setCurrentRow(3);
            press(select, "OK");
        },
        &form);
    press(&form, "Type");
    EXPECT_EQ(list.at(2).type, FieldType::Journal);
    EXPECT_EQ(cell(table, 1, 4).toStdString(), reporter.catalogue.text(156));

    const int before = saves;
    press(&form, "OK");
    EXPECT_EQ(saves, before + 1) << "closing the chart saves the field list";
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ChartFixture, SelectFieldByNumberOpensFieldControl)
{
    std::vector<int> opened;
    DetailChartHooks h = hooks();
    // Records each field number handed to the fieldControl hook.
    h.fieldControl = [&](int n) { opened.push_back(n); };
    TFldByNumForm form(list, h);
    form.show();
    auto* fields = named<QComboBox>(&form, "Field");
    // One entry per field, written as number and type name in field order.
    ASSERT_EQ(fields->count(), 3);
    EXPECT_EQ(fields->currentText(), "1 (Text)") << "the current field is preselected";
    EXPECT_EQ(fields->itemText(2), "3 (Box)");
    // Index 1 of the combo is field 2, so the hook gets 2, the current field becomes 2, and the
    // form closes.
    emit fields->activated(1);
    EXPECT_EQ(opened, std::vector<int> { 2 });
    EXPECT_EQ(list.currentField(), 2);
    EXPECT_FALSE(form.isVisible());
}

} // namespace sk

namespace sk {

TEST_F(ChartFixture, EveryControlHasAnAccessibleName)
{
    TDetailForm chart(list, reporter.catalogue, reporter.reporter, hooks());
    TSelectTypeForm type;
    TFieldOrderForm order(1, 3);
    TFldByNumForm byNumber(list, hooks());
    // Each of the four windows needs a name of its own, and so does every control inside it.
    for (QWidget* window : std::initializer_list<QWidget*> { &chart, &type, &order, &byNumber }) {
        EXPECT_FALSE(window->accessibleName().isEmpty());
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Only these classes count as controls; labels and plain containers need no name.
            const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QSpinBox*>(w)
                || qobject_cast<QComboBox*>(w) || qobject_cast<QListWidget*>(w)
                || qobject_cast<QTableWidget*>(w) || qobject_cast<QScrollBar*>(w);
            // Qt's own parts of a spin box, list or table (arrows, their scroll bars) are not ours.
            const bool partOfQt = qobject_cast<QSpinBox*>(w->parentWidget())
                || w->parentWidget()->objectName().startsWith("qt_")
                || QByteArray(w->metaObject()->className()) == "QTableCornerButton";
            // A failure names the window and the control's class, so the unnamed widget can be
            // found.
            if (control && !partOfQt) {
                EXPECT_FALSE(w->accessibleName().isEmpty())
                    << window->accessibleName().toStdString() << ": " << w->metaObject()->className();
            }
        }
    }
}

} // namespace sk
