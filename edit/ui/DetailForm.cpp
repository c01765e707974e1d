/*
 * Qt front ends for the field chart and the small dialogs it opens. Each form only mirrors the
 * state of a rule object: TFieldOrder for the swap, ChooseFieldByNumber for the pick, and
 * TDetailChart for the chart. In the chart window every button and row click calls into chart_ and
 * then refresh, which rebuilds the table and scroll bar from chart_. Each Show function builds its
 * form on the stack and runs it modally. The chart is opened in the constructor and closed in
 * done.
 */
#include "edit/ui/DetailForm.h"

#include "model/MessageCatalogue.h"
#include "platform/Cp1252.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace sk {
namespace {

// The accessible name drops mnemonic markers, so "&Undo" would be named "Undo".
QPushButton* button(QWidget* parent, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setAccessibleName(QString(caption).remove('&'));
    return b;
}

// OK is the default button, so Return accepts the dialog.
QDialogButtonBox* okCancel(QDialog* dialog)
{
    auto* box = new QDialogButtonBox(dialog);
    QPushButton* ok = box->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* cancel = box->addButton("Cancel", QDialogButtonBox::RejectRole);
    ok->setAccessibleName("OK");
    ok->setDefault(true);
    cancel->setAccessibleName("Cancel");
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return box;
}

// Titles of table columns 1 to 6; column 0 holds the row buttons. The order must match the texts
// array in refresh.
constexpr const char* kColumnTitles[] = { "X", "Y", "Attributes", "Font", "Type", "Data" };

} // namespace

// ---- Select Type

TSelectTypeForm::TSelectTypeForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setObjectName("SelectTypeForm");
    list_ = new QListWidget(this);
    list_->setAccessibleName("Type");
    // A row's index is the choice number that TypeOfChoice and ChoiceOfType translate.
    for (const char* caption : kTypeChoiceCaptions)
        list_->addItem(caption);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(okCancel(this));
}

// A negative choice leaves no current row, and clearing the selection makes sure chosen reports
// none.
void TSelectTypeForm::preselect(FieldType type)
{
    const int choice = ChoiceOfType(type);
    list_->setCurrentRow(choice);
    if (choice < 0)
        list_->clearSelection();
}

// Accepting with nothing selected still yields none, so callers treat it like Cancel.
std::optional<FieldType> TSelectTypeForm::chosen() const
{
    const QListWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected())
        return std::nullopt;
    return TypeOfChoice(list_->row(item));
}

std::optional<FieldType> ShowSelectType(SelectTypeMode mode, FieldType current, QWidget* parent)
{
    TSelectTypeForm form(parent);
    form.preselect(mode == SelectTypeMode::ChangeCurrent ? current : FieldType::Blank);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.chosen();
}

// ---- Field Order

TFieldOrderForm::TFieldOrderForm(int field, int fieldCount, QWidget* parent)
    : QDialog(parent)
    , order_(field, fieldCount)
{
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setObjectName("FieldOrderForm");
    auto* grid = new QGridLayout(this);
    auto* shown = new QLabel(QString::number(field), this);
    shown->setAccessibleName("Swap Field:");
    with_ = new QSpinBox(this);
    with_->setAccessibleName("with Field:");
    with_->setRange(order_.minimum(), order_.maximum());
    with_->setValue(order_.with());
    // The spin box writes every change into order_, so result always reflects the value shown.
    connect(with_, &QSpinBox::valueChanged, this, [this](int m) { order_.setWith(m); });
    auto* withLabel = new QLabel("with Field:", this);
    withLabel->setBuddy(with_);
    grid->addWidget(new QLabel("Swap Field:", this), 0, 0);
    grid->addWidget(shown, 0, 1);
    grid->addWidget(withLabel, 1, 0);
    grid->addWidget(with_, 1, 1);
    grid->addWidget(okCancel(this), 2, 0, 1, 2);
}

int ShowFieldOrder(int field, int fieldCount, QWidget* parent)
{
    TFieldOrderForm form(field, fieldCount, parent);
    // The form's result is 0 when the field is swapped with itself, so a 0 return never leads to a
    // swap.
    return form.exec() == QDialog::Accepted ? form.result() : 0;
}

// ---- Select Field By Number

TFldByNumForm::TFldByNumForm(FieldList& list, DetailChartHooks hooks, QWidget* parent)
    : QDialog(parent)
    , list_(list)
    , hooks_(std::move(hooks))
{
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setObjectName("FldByNumForm");
    fields_ = new QComboBox(this);
    fields_->setAccessibleName("Field");
    for (const std::string& entry : FieldByNumberEntries(list_))
        fields_->addItem(QString::fromStdString(entry));
    // Entry i stands for field i + 1, so the current field is preselected at index currentField()
    // - 1.
    fields_->setCurrentIndex(list_.currentField() - 1);
    // activated fires only when the user picks an entry, so the preselection above does not choose
    // a field.
    connect(fields_, &QComboBox::activated, this, &TFldByNumForm::choose);
    auto* cancel = button(this, "Cancel");
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
    layout->addWidget(cancel);
}

void TFldByNumForm::choose(int index)
{
    // Turns the entry index back into a field number before choosing it.
    ChooseFieldByNumber(list_, index + 1, hooks_);
    accept();
}

void ShowSelectFieldByNumber(FieldList& list, const DetailChartHooks& hooks, QWidget* parent)
{
    // An empty list opens no dialog.
    if (list.empty())
        return;
    TFldByNumForm form(list, hooks, parent);
    form.exec();
}

// ---- Field Detail

TDetailForm::TDetailForm(FieldList& list, const MessageCatalogue& catalogue, Reporter& reporter,
    DetailChartHooks hooks, bool centimetres, QWidget* parent)
    : QDialog(parent)
    , chart_(list, catalogue, std::move(hooks), centimetres)
    , reporter_(reporter)
{
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setObjectName("DetailForm");

    // Column 0 holds the row buttons, so that each stays level with its row.
    table_ = new QTableWidget(kChartRowCount, 7, this);
    table_->setAccessibleName("Fields");
    // The table is read-only and not selectable because the row buttons in column 0 do the
    // selecting.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    table_->setHorizontalHeaderItem(0, new QTableWidgetItem(QString()));
    for (int c = 0; c < 6; ++c)
        table_->setHorizontalHeaderItem(c + 1, new QTableWidgetItem(kColumnTitles[c]));
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setColumnWidth(0, 56);
    // The table never scrolls by itself. It always shows kChartRowCount rows, and scroll_ moves
    // the chart's window over the list instead.
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < kChartRowCount; ++i) {
        auto* b = new QPushButton(table_);
        b->setObjectName(QString("Row%1").arg(i + 1));
        // The buttons are checkable and auto-exclusive, so at most one looks pressed; refresh then
        // sets the checked one from the chart's selected row.
        b->setCheckable(true);
        b->setAutoExclusive(true);
        connect(b, &QPushButton::clicked, this, [this, i] {
            chart_.selectRow(i);
            refresh();
        });
        rowButtons_[size_t(i)] = b;
        table_->setCellWidget(i, 0, b);
    }
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setAccessibleName("Scroll");
    // The value is the first list row shown, which the chart takes as its window start.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int first) {
        chart_.scrollTo(first);
        refresh();
    });

    auto* grid = new QHBoxLayout;
    grid->addWidget(table_, 1);
    grid->addWidget(scroll_);

    auto* buttons = new QHBoxLayout;
    auto addButton = [&](const char* caption, auto slot) {
        QPushButton* b = button(this, caption);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    // Adapts a TDetailChart member to a click slot. The slot ignores the bool the member returns
    // and always redraws.
    auto edit = [this](bool (TDetailChart::*op)()) {
        return [this, op] {
            (chart_.*op)();
            refresh();
        };
    };
    // "Field Coords" and "Data" both open Field Control.
    addButton("Field Coords", edit(&TDetailChart::fieldControl));
    addButton("Data", edit(&TDetailChart::fieldControl));
    addButton("Attributes", edit(&TDetailChart::attributes));
    addButton("Font", edit(&TDetailChart::font));
    addButton("Type", [this] { typeClicked(); });
    addButton("Order", [this] { orderClicked(); });
    addButton("Add", [this] { addClicked(); });
    addButton("Insert", edit(&TDetailChart::insert));
    addButton("Delete", [this] {
        chart_.remove(reporter_);
        refresh();
    });
    addButton("OK", [this] { accept(); });
    addButton("Help", [this] { emit helpRequested(kChartHelpTopic); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(820, 400);

    // The chart must be open before the first refresh can read its rows.
    chart_.open();
    refresh();
}

void TDetailForm::refresh()
{
    const auto rows = chart_.rows();
    {
        // Blocks the scroll bar's signals while the range and value are set, so valueChanged does
        // not call scrollTo and refresh again.
        const QSignalBlocker quiet(scroll_);
        scroll_->setRange(0, chart_.scrollMaximum());
        scroll_->setValue(chart_.firstRow());
    }
    for (int i = 0; i < kChartRowCount; ++i) {
        const ChartRow& r = rows[size_t(i)];
        QPushButton* b = rowButtons_[size_t(i)];
        // A row without a field (field 0) gets an empty, disabled button named "Row n" after its
        // place.
        const QString caption = r.field ? QString::number(r.field) : QString();
        b->setText(caption);
        b->setAccessibleName(r.field ? caption : QString("Row %1").arg(i + 1));
        b->setEnabled(r.field != 0);
        b->setChecked(i == chart_.selectedRow());
        const std::string* texts[] = { &r.x, &r.y, &r.attributes, &r.font, &r.type, &r.data };
        for (int c = 0; c < 6; ++c)
            table_->setItem(i, c + 1, new QTableWidgetItem(fromCp1252(*texts[c])));
    }
}

void TDetailForm::typeClicked()
{
    const pFastRec* f = chart_.list().find(chart_.selectedField());
    // Nothing happens when the list has no entry under the selected field number.
    if (!f)
        return;
    if (const auto type = ShowSelectType(SelectTypeMode::ChangeCurrent, f->type, this))
        chart_.changeType(*type);
    refresh();
}

void TDetailForm::addClicked()
{
    // The table is refreshed even when the type dialog is cancelled.
    if (const auto type = ShowSelectType(SelectTypeMode::CreateNew, FieldType::Blank, this))
        chart_.add(*type);
    refresh();
}

void TDetailForm::orderClicked()
{
    // Nothing opens when the chart forbids ordering or no field is selected.
    if (!chart_.canOrder() || !chart_.selectedField())
        return;
    // A 0 from the dialog (cancelled, or the field itself) skips the swap.
    if (const int m = ShowFieldOrder(chart_.selectedField(), chart_.list().count(), this))
        chart_.swapWith(m);
    refresh();
}

// accept and reject both end here, so the chart is closed whether the window leaves by OK, Escape
// or its close box.
void TDetailForm::done(int result)
{
    chart_.close();
    QDialog::done(result);
}

void TDetailForm::keyPressEvent(QKeyEvent* event)
{
    // F1 asks for the chart's help topic. Other keys keep the dialog's default handling, so Escape
    // still rejects.
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(kChartHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowFieldChart(FieldList& list, const MessageCatalogue& catalogue, Reporter& reporter,
    const DetailChartHooks& hooks, bool centimetres, QWidget* parent)
{
    TDetailForm form(list, catalogue, reporter, hooks, centimetres, parent);
    form.exec();
}

} // namespace sk
