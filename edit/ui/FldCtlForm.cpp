/*
 * Builds the Field Control dialog's widgets and binds them to a FieldControlState, which begin()
 * creates afresh from the caller's FieldDialogContext each time the dialog is used, so begin()
 * must succeed before the dialog is shown. fill() copies the state's texts into the widgets and
 * hides the rows the state's page does not use. Edits flow the other way: each handler forwards
 * what was typed to the state unless filling_ is set, because filling_ marks the widget changes
 * that fill() itself makes. The Font, Attributes and tab buttons call the caller's callbacks or
 * the field list, apply the result to the state and refill. accept() lets the state decide whether
 * the dialog closes.
 */
#include "edit/ui/FldCtlForm.h"

#include "barcode/FieldSummary.h"
#include "edit/Grpctl.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "platform/Cp1252.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace sk {

namespace {

// Gives the widget one string as both its accessible and object name, and returns the widget so
// creating and naming fit in one expression.
template <typename W> W* named(W* widget, const QString& name)
{
    widget->setAccessibleName(name);
    widget->setObjectName(name);
    return widget;
}

// A button with a mnemonic: its accessible name is the caption without "&".
QPushButton* button(const QString& caption)
{
    // The copy is needed because remove() changes the string in place and caption is const;
    // "&Cancel" is named "Cancel".
    return named(new QPushButton(caption), QString(caption).remove(QLatin1Char('&')));
}

// The caption labels the row and also names its edit and arrow buttons, e.g. "Width", "Width up"
// and "Width down"; the empty string is reached only for a value outside the five cases.
const char* measureCaption(FieldMeasure m)
{
    switch (m) {
    case FieldMeasure::X:
        return "X";
    case FieldMeasure::Y:
        return "Y";
    case FieldMeasure::Width:
        return "Width";
    case FieldMeasure::Height:
        return "Height";
    case FieldMeasure::Length:
        return "Length";
    }
    return "";
}

// Decides which measure rows a page shows: X and Y on every page, Width and Height on box/circle,
// picture, journal and PDF417 pages, and Length only on line pages; a Line page therefore shows X,
// Y and Length.
bool pageShows(FieldControlPage page, FieldMeasure m)
{
    switch (m) {
    case FieldMeasure::X:
    case FieldMeasure::Y:
        return true;
    case FieldMeasure::Width:
    case FieldMeasure::Height:
        return page == FieldControlPage::BoxCircle || page == FieldControlPage::Picture
            || page == FieldControlPage::Journal || page == FieldControlPage::Pdf417;
    case FieldMeasure::Length:
        return page == FieldControlPage::Line;
    }
    return false;
}

} // namespace

// Every widget of every page is built here once; fill() later hides what the current page lacks.
TFldCtlForm::TFldCtlForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Field Control"));
    // Default picture chooser, which the caller may replace; an empty result means cancelled and
    // the Browse handler ignores it.
    choosePicture = [this](const QString& current) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Browse/Preview"), current);
    };
    auto* layout = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    auto addInfo = [&](const char* caption, int row) {
        head->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        auto* value = named(new QLabel, QString::fromLatin1(caption));
        head->addWidget(value, row, 1);
        return value;
    };
    number_ = addInfo("Field Number", 0);
    type_ = addInfo("Type", 1);
    font_ = addInfo("Font Description", 2);
    attributes_ = addInfo("Attribute Description", 3);
    layout->addLayout(head);

    page_ = named(new QGroupBox, QStringLiteral("Page"));
    auto* grid = new QGridLayout(page_);
    int row = 0;
    // One row per measure: a label, an edit of at most 12 characters and up/down buttons that step
    // the measure by +1 or -1; m is captured by value so each lambda keeps its own measure.
    for (FieldMeasure m : { FieldMeasure::X, FieldMeasure::Y, FieldMeasure::Width, FieldMeasure::Height,
             FieldMeasure::Length }) {
        const QString caption = QString::fromLatin1(measureCaption(m));
        auto* rowWidget = new QWidget;
        auto* h = new QHBoxLayout(rowWidget);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(caption));
        auto* edit = named(new QLineEdit, caption);
        edit->setMaxLength(12);
        connect(edit, &QLineEdit::textEdited, this, [this, m](const QString& t) { measureEdited(m, t); });
        h->addWidget(edit);
        auto* up = named(new QToolButton, caption + QStringLiteral(" up"));
        up->setArrowType(Qt::UpArrow);
        connect(up, &QToolButton::clicked, this, [this, m] { spin(m, +1); });
        auto* down = named(new QToolButton, caption + QStringLiteral(" down"));
        down->setArrowType(Qt::DownArrow);
        connect(down, &QToolButton::clicked, this, [this, m] { spin(m, -1); });
        h->addWidget(up);
        h->addWidget(down);
        grid->addWidget(rowWidget, row++, 0, 1, 2);
        measures_[m] = edit;
        measureRows_[m] = rowWidget;
    }
    // The angle row is shown only on line pages and takes at most 3 characters.
    angleRow_ = new QWidget;
    {
        auto* h = new QHBoxLayout(angleRow_);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(QStringLiteral("Angle")));
        angle_ = named(new QLineEdit, QStringLiteral("Angle"));
        angle_->setMaxLength(3);
        connect(angle_, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (!filling_ && state_)
                state_->setAngle(t.toStdString());
        });
        h->addWidget(angle_);
    }
    grid->addWidget(angleRow_, row++, 0, 1, 2);

    // Single-line data for text and bar-code pages; Return in it runs accept(), the same as OK.
    data_ = named(new QLineEdit, QStringLiteral("Data"));
    data_->setMaxLength(int(kMaxLineData));
    connect(data_, &QLineEdit::textEdited, this, &TFldCtlForm::dataEdited);
    connect(data_, &QLineEdit::returnPressed, this, &TFldCtlForm::accept);
    grid->addWidget(data_, row++, 0, 1, 2);
    // The memo shares the name "Data" with data_, and fill() shows at most one of them; unlike
    // textEdited, textChanged also fires on setPlainText, which is why dataEdited checks filling_.
    memo_ = named(new QPlainTextEdit, QStringLiteral("Data"));
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { dataEdited(memo_->toPlainText()); });
    grid->addWidget(memo_, row++, 0, 1, 2);
    // The picture's file name reaches the state through dataEdited, the same way typed data does.
    pictureFile_ = named(new QLineEdit, QStringLiteral("File Name"));
    connect(pictureFile_, &QLineEdit::textEdited, this, &TFldCtlForm::dataEdited);
    grid->addWidget(pictureFile_, row, 0);
    browse_ = button(QStringLiteral("Browse/Preview"));
    // A chosen file is forwarded by hand because setText does not emit textEdited; with no chooser
    // set, or an empty choice, nothing changes.
    connect(browse_, &QPushButton::clicked, this, [this] {
        if (!choosePicture)
            return;
        const QString file = choosePicture(pictureFile_->text());
        if (!file.isEmpty()) {
            pictureFile_->setText(file);
            dataEdited(file);
        }
    });
    grid->addWidget(browse_, row++, 1);
    status_ = named(new QLabel, QStringLiteral("Status"));
    grid->addWidget(status_, row++, 0, 1, 2);
    layout->addWidget(page_);

    auto* tabs = named(new QGroupBox(QStringLiteral("Align To Tab")), QStringLiteral("Align To Tab"));
    auto* tabRow = new QHBoxLayout(tabs);
    // Each direction travels as an int to alignClicked, which casts it back to TabDirection.
    const std::array<std::pair<const char*, TabDirection>, 4> directions
        = { { { "&Left", TabDirection::Left }, { "&Right", TabDirection::Right }, { "&Up", TabDirection::Up },
            { "&Down", TabDirection::Down } } };
    for (const auto& [caption, direction] : directions) {
        auto* b = button(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, [this, d = direction] { alignClicked(int(d)); });
        tabRow->addWidget(b);
    }
    layout->addWidget(tabs);

    live_ = named(new QCheckBox(QStringLiteral("Update display while editing")),
        QStringLiteral("Update display while editing"));
    // Besides the state, the choice is stored in the program settings so that the next begin()
    // starts with it; toggles made by fill() are ignored.
    connect(live_, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_ || !state_)
            return;
        state_->setUpdateWhileEditing(on);
        if (context_.settings)
            context_.settings->set(setting::program::updateWhileEdit, on);
    });
    layout->addWidget(live_);

    auto* buttons = new QHBoxLayout;
    auto* font = button(QStringLiteral("Font"));
    auto* attrs = button(QStringLiteral("Attributes"));
    auto* type = button(QStringLiteral("Type"));
    auto* ok = button(QStringLiteral("OK"));
    auto* cancel = button(QStringLiteral("&Cancel"));
    connect(font, &QPushButton::clicked, this, &TFldCtlForm::fontClicked);
    connect(attrs, &QPushButton::clicked, this, &TFldCtlForm::attributesClicked);
    // The Type button only shows the kTypeNotAvailable message.
    connect(type, &QPushButton::clicked, this, [this] {
        if (context_.reporter)
            context_.reporter->ShowText(kTypeNotAvailable);
    });
    connect(ok, &QPushButton::clicked, this, &TFldCtlForm::accept);
    connect(cancel, &QPushButton::clicked, this, &TFldCtlForm::reject);
    // With autoDefault off, Return in an edit does not press the first button (Font); Return in
    // data_ reaches accept() through its own connection.
    for (QPushButton* b : { font, attrs, type, ok, cancel }) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
}

// Copies the context and builds the state's environment from it; the copy in context_ is what the
// handlers later use for the reporter, settings, list and choosers.
bool TFldCtlForm::begin(const FieldDialogContext& context, int number, bool newField)
{
    context_ = context;
    FieldControlEnv env;
    env.list = context.list;
    env.undo = context.undo;
    env.reporter = context.reporter;
    // A unit factor of zero or less is replaced by 1.0, so measures are never scaled by zero or a
    // negative factor.
    env.unitFactor = context.unitFactor > 0 ? context.unitFactor : 1.0;
    env.areaWidth = context.areaWidth;
    env.areaHeight = context.areaHeight;
    env.dataRefresh = context.dataRefresh;
    env.currentFieldType = context.currentFieldType;
    env.updateCanvas = context.updateCanvas;
    env.dateText = context.dateText;
    // Without a date callback from the context, date text is produced by FieldDateText with the
    // context's clock.
    if (!env.dateText)
        env.dateText = [clock = context.clock](const pFastRec& f) { return FieldDateText(f, clock); };
    state_ = std::make_unique<FieldControlState>(std::move(env));
    // The outcome is reset first, so a dialog that closes without OK reports Cancel.
    outcome_ = FieldControlResult::Cancel;
    // When the state refuses the field, state_ is cleared; every handler checks for a null state
    // and then does nothing, and x() and y() return 0.
    if (!state_->begin(number, newField)) {
        state_.reset();
        return false;
    }
    // Without settings, updating while editing starts switched on.
    state_->setUpdateWhileEditing(
        context.settings ? context.settings->get(setting::program::updateWhileEdit) : true);
    fill();
    return true;
}

// filling_ stays set for the whole refill so that the signals raised by setText, setChecked and
// setPlainText are not written back into the state.
void TFldCtlForm::fill()
{
    filling_ = true;
    const FieldControlPage page = state_->page();
    page_->setTitle(QString::fromLatin1(fieldControlPageCaption(page).data()));
    number_->setText(QString::fromStdString(state_->numberText()));
    type_->setText(fromCp1252(state_->typeText()));
    showDescriptions();
    for (auto& [m, edit] : measures_) {
        edit->setText(QString::fromStdString(state_->measureText(m)));
        measureRows_[m]->setVisible(pageShows(page, m));
    }
    angleRow_->setVisible(page == FieldControlPage::Line);
    angle_->setText(QString::fromStdString(state_->angleText()));
    // The data text goes into whichever box the page shows: data_ for text and bar codes, the memo
    // for journal and PDF417, the file name for pictures; other pages show none of them.
    const QString typed = fromCp1252(state_->dataText());
    const bool memo = page == FieldControlPage::Journal || page == FieldControlPage::Pdf417;
    data_->setVisible(page == FieldControlPage::TextBarCode);
    memo_->setVisible(memo);
    pictureFile_->setVisible(page == FieldControlPage::Picture);
    browse_->setVisible(page == FieldControlPage::Picture);
    if (page == FieldControlPage::TextBarCode)
        data_->setText(typed);
    else if (memo)
        memo_->setPlainText(typed);
    else if (page == FieldControlPage::Picture)
        pictureFile_->setText(typed);
    live_->setChecked(state_->updateWhileEditing());
    // A status message of 0 hides the status line; message text needs the reporter's catalogue.
    const int message = state_->statusMessage();
    status_->setVisible(message != 0);
    if (message && context_.reporter)
        status_->setText(fromCp1252(context_.reporter->GetMessageText(message)));
    filling_ = false;
}

// The font summary needs the reporter's catalogue and is skipped without a reporter. For bar codes
// it describes the style of the human-readable font, and for other types the style of the main
// font.
void TFldCtlForm::showDescriptions()
{
    const pFastRec& f = state_->field();
    if (context_.reporter) {
        FieldSummaryInput in;
        in.type = f.type;
        in.fontName = f.mainFont.name;
        in.bitmapMode = context_.bitmapBars;
        in.longForm = true;
        in.options = f.options;
        in.fontStyle = isBarcodeType(f.type) ? f.hriFont.style : f.mainFont.style;
        in.rotation = f.rotation;
        font_->setText(fromCp1252(FieldSummaryText(context_.reporter->catalogue(), in)));
    }
    attributes_->setText(fromCp1252(f.attr.attributes.toStoredText()));
}

void TFldCtlForm::dataEdited(const QString& text)
{
    if (filling_ || !state_)
        return;
    bool lossless = true;
    std::string bytes = toCp1252(text, &lossless);
    std::string unmappable;
    if (!lossless)
        for (const QChar c : text)
            if (toCp1252(QString(c)) == "?" && c != QLatin1Char('?'))
                unmappable += '?';
    state_->setData(std::move(bytes), std::move(unmappable));
    // The status line is refreshed because setting the data can change the state's message.
    const int message = state_->statusMessage();
    status_->setVisible(message != 0);
    if (message && context_.reporter)
        status_->setText(fromCp1252(context_.reporter->GetMessageText(message)));
}

// The raw text goes to the state, which does the parsing.
void TFldCtlForm::measureEdited(FieldMeasure m, const QString& text)
{
    if (!filling_ && state_)
        state_->setMeasure(m, text.toStdString());
}

// Only a step that the state reports as made rewrites the edit, with the state's own text for the
// new value.
void TFldCtlForm::spin(FieldMeasure m, int direction)
{
    if (!state_ || !state_->spin(m, direction))
        return;
    filling_ = true;
    measures_[m]->setText(QString::fromStdString(state_->measureText(m)));
    filling_ = false;
}

// Bar-code fields go to the context's bar-code chooser, and text and journal fields go to
// chooseTextFont; any other type, or a missing chooser, changes nothing.
void TFldCtlForm::fontClicked()
{
    if (!state_)
        return;
    const pFastRec& f = state_->field();
    const FieldControlPage page = state_->page();
    if (isBarcodeType(f.type)) {
        if (context_.chooseBarcode)
            if (const std::optional<pFastRec> chosen = context_.chooseBarcode(f))
                state_->applyBarcode(*chosen);
    } else if ((f.type == FieldType::Text || f.type == FieldType::Journal) && chooseTextFont) {
        if (const std::optional<FieldFont> font = chooseTextFont(f.mainFont))
            state_->applyFont(*font);
    }
    // A new symbology can move the field to another page, which needs a full refill; otherwise
    // only the description labels change.
    if (state_->page() != page)
        fill(); // the boxes of the new symbology's page, with what was typed
    else
        showDescriptions();
}

// Keeps the typed data across applyAttributes and the refill: it saves the text first, puts it
// back into data_ under filling_, and sends it to the state again.
void TFldCtlForm::attributesClicked()
{
    if (!state_ || !editAttributes)
        return;
    if (const std::optional<tAttrCtl> block = editAttributes(state_->field())) {
        const std::string typed = state_->dataText();
        state_->applyAttributes(*block);
        fill();
        // The refill keeps what was typed.
        filling_ = true;
        data_->setText(fromCp1252(typed));
        filling_ = false;
        state_->setData(typed);
    }
}

void TFldCtlForm::alignClicked(int direction)
{
    if (!state_ || !context_.list)
        return;
    const TabDirection d = TabDirection(direction);
    // Left and Right align to the context's horizontal tabs, and Up and Down to the vertical ones.
    const bool horizontal = d == TabDirection::Left || d == TabDirection::Right;
    if (alignFieldsToTab(*context_.list, { state_->fieldNumber() }, contextTabs(context_, horizontal), d)) {
        // A successful alignment is committed to the state, and fill() shows the new X and Y.
        state_->commitLive(6);
        fill();
    }
}

// x() and y() read the state's field and return 0 when there is no state.
double TFldCtlForm::x() const
{
    return state_ ? state_->field().left : 0.0;
}

double TFldCtlForm::y() const
{
    return state_ ? state_->field().top : 0.0;
}

// Only a Picture field's data counts as a file name; other types give an empty string.
std::string TFldCtlForm::pictureFile() const
{
    return state_ && state_->field().type == FieldType::Picture ? state_->field().data : std::string();
}

// Without a state, the dialog closes as rejected. The state's ok() may answer StayOpen, which
// leaves the dialog open; Ok accepts, and any other answer rejects.
void TFldCtlForm::accept()
{
    if (!state_) {
        QDialog::reject();
        return;
    }
    outcome_ = state_->ok();
    if (outcome_ == FieldControlResult::StayOpen)
        return;
    if (outcome_ == FieldControlResult::Ok)
        QDialog::accept();
    else
        QDialog::reject();
}

// Reached from the Cancel button and, through QDialog, from Escape and closing the window; the
// state undoes its work through cancel() and the outcome becomes Cancel.
void TFldCtlForm::reject()
{
    if (state_)
        state_->cancel();
    outcome_ = FieldControlResult::Cancel;
    QDialog::reject();
}

} // namespace sk
