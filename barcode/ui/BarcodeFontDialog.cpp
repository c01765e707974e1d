/*
 * Builds and runs the barcode font dialog. It has a column for type, density, rotation and size, a
 * stack with one option page per symbology, a description, a preview and the buttons. All state
 * lives in choice_. Each control's handler writes one change into choice_, either directly or
 * through a Choose/Set method, and then calls showChoices. showChoices blocks every child's
 * signals, pushes the whole of choice_ back into the controls, and renders a preview from
 * result(). ShowSelectBarCode converts a field with BarcodeDialogInputOf, loads it, runs the
 * dialog and, on accept, writes result() back with StoreBarcodeDialogResult.
 */
#include "barcode/ui/BarcodeFontDialog.h"

#include "barcode/ui/BarcodeAdvisor.h"
#include "model/MessageCatalogue.h"
#include "platform/Cp1252.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace sk {
namespace {

// Captions follow FieldType order starting at Code39. A radio id plus Code39 gives the type, and
// the type minus Code39 gives the page, so this order, kPageNames and the pages added in
// buildOptions must agree.
constexpr const char* kTypeCaptions[] = { "Code 39", "UPC/EAN", "Code 128", "Interleaved 2 of 5", "MSI",
    "Codabar", "Code 93", "Zip (PostNet)", "PDF417" };
// Object and accessible names for the stacked pages, indexed in the order buildOptions adds them.
constexpr const char* kPageNames[]
    = { "Code 39", "UPC", "Code 128", "I25", "MSI", "Codabar", "Code 93", "Postnet", "PDF417" };
constexpr const char* kRotationCaptions[] = { "0°", "90°", "180°", "270°" };
// Maps a rotation radio id to degrees. showChoices maps back with rotation / 90, so 270 becomes id
// 3.
constexpr int kRotations[] = { 0, 90, 180, 270 };
// Radio ids index these arrays. showChoices maps back by subtracting UPCA, NOSUP and M0, so each
// array must hold consecutive Option values in this order.
constexpr Option kUpcVariants[] = { UPCA, UPCE, UPCE1, EAN8, EAN13 };
constexpr Option kUpcSupplements[] = { NOSUP, SUP2, SUP5 };
constexpr Option kMsiModes[] = { M0, M10, M11 };
constexpr const char* kNote
    = "If using an HP compatible laser printer, set printer driver to \"Print TrueType as Graphics\"";

// Indexes of the HRI blocks and of the option pages.
enum HriPage { Hri39, Hri128, HriI25, HriMsi, HriCodabar, Hri93 };

// Drops mnemonic markers so screen readers hear "OK" rather than "&OK".
QString stripAmpersand(QString caption)
{
    return caption.remove('&');
}

// Returns its argument so a widget can be created, named and stored in one expression.
template <typename W> W* named(W* widget, const QString& caption)
{
    widget->setAccessibleName(stripAmpersand(caption));
    return widget;
}

// A titled group of radio buttons with ids 0..n-1 in `columns` columns.
QGroupBox* radioGroup(
    QWidget* parent, const QString& title, const QStringList& captions, QButtonGroup*& group, int columns = 1)
{
    auto* box = named(new QGroupBox(title, parent), title);
    auto* grid = new QGridLayout(box);
    group = new QButtonGroup(box);
    // Ceiling division. For example, 5 captions in 2 columns gives 3 per column: ids 0..2 fill
    // column 0 and ids 3..4 fill column 1.
    const int perColumn = (int(captions.size()) + columns - 1) / columns;
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = named(new QRadioButton(captions[i], box), captions[i]);
        group->addButton(radio, i);
        grid->addWidget(radio, i % perColumn, i / perColumn);
    }
    return box;
}

// An id with no button leaves the group's current checked button as it was.
void check(QButtonGroup* group, int id)
{
    if (QAbstractButton* b = group->button(id))
        b->setChecked(true);
}

QString catalogueText(const MessageCatalogue& catalogue, int n)
{
    return fromCp1252(catalogue.text(n));
}

QSpinBox* spin(QWidget* parent, int low, int high)
{
    auto* box = new QSpinBox(parent);
    box->setRange(low, high);
    return box;
}

} // namespace

// The flags give a title bar without the usual window buttons and keep the dialog above other
// windows.
TBARCODEFONT2::TBARCODEFONT2(const MessageCatalogue& catalogue, const DensityTable* densityTable,
    BarcodeFontHooks hooks, BarcodeFontTemplate& label, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , catalogue_(catalogue)
    , densityTable_(densityTable)
    , hooks_(std::move(hooks))
    , label_(label)
{
    setWindowTitle(kCaption);
    setAccessibleName(kCaption);
    setObjectName("BARCODEFONT2");
    setModal(true);

    auto* top = new QHBoxLayout;
    top->addWidget(buildTypeAndDensity());
    top->addWidget(buildOptions(), 1);

    description_ = named(new QLabel(this), "Description");
    description_->setObjectName("DescriptionLabel");
    description_->setWordWrap(true);
    auto* note = named(new QLabel(kNote, this), kNote);
    note->setWordWrap(true);
    previewLabel_ = named(new QLabel(this), "Preview");
    previewLabel_->setObjectName("Preview");
    previewLabel_->setMinimumSize(320, 120);
    previewLabel_->setAlignment(Qt::AlignCenter);
    previewLabel_->setStyleSheet("background: white");

    auto* buttons = new QHBoxLayout;
    auto* ok = named(new QPushButton("&OK", this), "&OK");
    auto* cancel = named(new QPushButton("&Cancel", this), "&Cancel");
    auto* help = named(new QPushButton("Help", this), "Help");
    auto* advice = named(new QPushButton("&Advice", this), "&Advice");
    customDensity_ = named(new QPushButton("Custom Density", this), "Custom Density");
    customDensity_->setVisible(false); // the installer runs from the main menu
    ok->setDefault(true);
    buttons->addStretch();
    for (QPushButton* b : { ok, cancel, help, advice, customDensity_ })
        buttons->addWidget(b);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // F1 emits the same help signal through keyPressEvent.
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(kHelpTopic); });
    connect(advice, &QPushButton::clicked, this, [this] {
        // The advisor is created on first use and owned by this dialog, so later openings reuse it
        // with its last answers.
        if (!advisor_)
            advisor_ = new TExpert_BCForm(catalogue_, this);
        advisor_->exec();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(description_);
    layout->addWidget(note);
    layout->addWidget(previewLabel_);
    layout->addLayout(buttons);

    // Default font chooser. It is a member so it can be replaced, and chooseHriFontFor skips a
    // null one. The field height is converted to dialog points and kept at least 1. Cancel returns
    // false and leaves font and points untouched. Underline and strike-out picked in the dialog
    // are kept in style, although the initial font does not set them.
    chooseHriFont = [this](FieldFont& font, int& points) {
        QFont initial(QString::fromStdString(font.name));
        initial.setPointSize(std::max(1, HriFontDialogSize(font.height)));
        initial.setBold(font.style & StyleBold);
        initial.setItalic(font.style & StyleItalic);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, this, "Font", QFontDialog::ScalableFonts);
        if (!ok)
            return false;
        font.name = chosen.family().toStdString();
        font.style = uint8_t((chosen.bold() ? StyleBold : 0) | (chosen.italic() ? StyleItalic : 0)
            | (chosen.underline() ? StyleUnderline : 0) | (chosen.strikeOut() ? StyleStrikeOut : 0));
        points = chosen.pointSize();
        return true;
    };

    // Registered before the first load, so the first preview can use the fonts. The destructor
    // unregisters only when this succeeded.
    fontsRegistered_ = RegisterBarcodeFonts(hooks_, label_);
    // Loads a default input so every control shows a consistent state before the real load. A
    // non-barcode default type falls back to Code39.
    load({});
}

TBARCODEFONT2::~TBARCODEFONT2()
{
    // A missing printMode hook counts as not being in print mode.
    const bool printMode = hooks_.printMode && hooks_.printMode();
    if (fontsRegistered_ && !printMode)
        UnregisterBarcodeFonts(hooks_, label_.printerClass);
}

QWidget* TBARCODEFONT2::buildTypeAndDensity()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    QStringList types;
    for (const char* t : kTypeCaptions)
        types << t;
    QGroupBox* typeBox = radioGroup(column, "Bar Code Type", types, typeGroup_);
    typeBox->setObjectName("BarCodeRadioGroup");
    densityBox_
        = radioGroup(column, "Density", { "High", "Medium", "Low", "Alt 1", "Alt 2" }, densityGroup_, 2);
    densityBox_->setObjectName("DensityRadioGroup");
    QStringList rotations;
    for (const char* r : kRotationCaptions)
        rotations << QString::fromUtf8(r);
    QGroupBox* rotationBox = radioGroup(column, "Rotation", rotations, rotationGroup_, 2);
    rotationBox->setObjectName("RotationRadioGroup");
    sizeLabel_ = new QLabel("&Size (pts):", column);
    size_ = named(spin(column, 6, 200), "&Size (pts):");
    size_->setObjectName("PtSizeSpinEdit");
    sizeLabel_->setBuddy(size_);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeLabel_);
    sizeRow->addWidget(size_);
    layout->addWidget(typeBox);
    layout->addWidget(densityBox_);
    layout->addWidget(rotationBox);
    layout->addLayout(sizeRow);
    layout->addStretch();

    // idClicked fires only for user clicks, not for the setChecked calls in showChoices.
    connect(typeGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.ChooseType(FieldType(id + int(FieldType::Code39)));
        showChoices();
    });
    connect(densityGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.ChooseDensityItem(id);
        showChoices();
    });
    connect(rotationGroup_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.choices().rotation = kRotations[id];
        showChoices();
    });
    // valueChanged fires on every step or keystroke, and each one rebuilds the whole display and
    // the preview.
    connect(size_, &QSpinBox::valueChanged, this, [this](int v) {
        choice_.choices().pointSize = v;
        showChoices();
    });
    return column;
}

QWidget* TBARCODEFONT2::buildOptions()
{
    auto* box = named(new QGroupBox("Options", this), "Options");
    auto* layout = new QVBoxLayout(box);
    // Page order must follow FieldType from Code39, because showChoices selects page symbology −
    // Code39. Postnet therefore still needs an empty page at index 7.
    pages_ = new QStackedWidget(box);
    pages_->setObjectName("OptionsNotebook");
    pages_->addWidget(buildCode39Page());
    pages_->addWidget(buildUpcPage());
    pages_->addWidget(buildCode128Page());
    pages_->addWidget(buildI25Page());
    pages_->addWidget(buildMsiPage());
    pages_->addWidget(buildHriOnlyPage(hri_[HriCodabar]));
    pages_->addWidget(buildHriOnlyPage(hri_[Hri93]));
    pages_->addWidget(new QWidget(pages_)); // Postnet: nothing to choose
    pages_->addWidget(buildPdf417Page());
    for (int i = 0; i < pages_->count(); ++i) {
        pages_->widget(i)->setObjectName(kPageNames[i]);
        pages_->widget(i)->setAccessibleName(kPageNames[i]);
    }
    // buildHriOnlyPage connects nothing, so the Codabar and Code 93 blocks are wired here. The
    // other blocks are wired in their own page builders.
    connectHri(hri_[HriCodabar], HriCodabar);
    connectHri(hri_[Hri93], Hri93);
    layout->addWidget(pages_);
    return box;
}

void TBARCODEFONT2::addHriBlock(QWidget* page, QLayout* layout, HriBlock& block, const char* caption)
{
    block.include = named(new QCheckBox(caption, page), caption);
    // Position ids are 0 for Top and 1 for Bottom. Alignment ids are cast straight to
    // HriAlignment, so Left, Center, Right must match that enum's values.
    block.position = radioGroup(page, "Position", { "Top", "Bottom" }, block.positionGroup);
    block.alignment = radioGroup(page, "Alignment", { "Left", "Center", "Right" }, block.alignmentGroup);
    block.font = named(new QPushButton("Font", page), "Font");
    block.fontLabel = named(new QLabel(page), "HRI Font");
    layout->addWidget(block.include);
    layout->addWidget(block.position);
    layout->addWidget(block.alignment);
    layout->addWidget(block.font);
    layout->addWidget(block.fontLabel);
}

// Returns a reference into choice_, so handlers write the live choice. page must be an HriPage
// index, 0..5.
HriChoice& TBARCODEFONT2::hriOf(int page)
{
    BarcodeChoices& c = choice_.choices();
    HriChoice* blocks[] = { &c.hri39, &c.hri128, &c.hriI25, &c.hriMsi, &c.hriCodabar, &c.hri93 };
    return *blocks[page];
}

void TBARCODEFONT2::connectHri(HriBlock& block, int page)
{
    // page is captured by value, so each block's handlers update only its own symbology's
    // HriChoice.
    connect(block.include, &QCheckBox::toggled, this, [this, page](bool on) {
        hriOf(page).included = on;
        showChoices();
    });
    connect(block.positionGroup, &QButtonGroup::idClicked, this, [this, page](int id) {
        hriOf(page).position = id == 0 ? HriPosition::Top : HriPosition::Bottom;
        showChoices();
    });
    connect(block.alignmentGroup, &QButtonGroup::idClicked, this, [this, page](int id) {
        hriOf(page).alignment = HriAlignment(id);
        showChoices();
    });
    connect(block.font, &QPushButton::clicked, this, [this, page] { chooseHriFontFor(page); });
}

QWidget* TBARCODEFONT2::buildCode39Page()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    mod43_ = named(new QCheckBox("Add Mod 43", page), "Add Mod 43");
    fullAscii_ = named(new QCheckBox("Full ASCII", page), "Full ASCII");
    layout->addWidget(mod43_);
    layout->addWidget(fullAscii_);
    addHriBlock(page, layout, hri_[Hri39], "&Include Human Readable");
    connectHri(hri_[Hri39], Hri39);
    connect(mod43_, &QCheckBox::toggled, this, [this](bool on) {
        choice_.choices().mod43 = on;
        showChoices();
    });
    connect(fullAscii_, &QCheckBox::toggled, this, [this](bool on) {
        choice_.choices().fullAscii = on;
        showChoices();
    });
    return page;
}

QWidget* TBARCODEFONT2::buildUpcPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(radioGroup(page, "Variant",
        { "UPC-A  (11 digits)", "UPC-E  (6 digits)", "UPC-E1  (6 digits)", "EAN-8  (8 digits)",
            "EAN-13  (12 digits)" },
        upcVariant_));
    layout->addWidget(radioGroup(
        page, "Supplement", { "No Supplement", "2 Digit Supplement", "5 Digit Supplement" }, upcSupplement_));
    upcHri_ = named(new QCheckBox("&Include Human Readable", page), "&Include Human Readable");
    layout->addWidget(upcHri_);
    connect(upcVariant_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.choices().upcVariant = kUpcVariants[id];
        showChoices();
    });
    connect(upcSupplement_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.choices().upcSupplement = kUpcSupplements[id];
        showChoices();
    });
    connect(upcHri_, &QCheckBox::toggled, this, [this](bool on) {
        choice_.choices().hriUpc = on;
        showChoices();
    });
    return page;
}

QWidget* TBARCODEFONT2::buildCode128Page()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    QStringList modes, subsets;
    // The four mode captions come from catalogue entries 208..211 and the two subset captions from
    // 212..213. Mode ids are cast to Code128Choice, so the entries must be in that enum's order.
    for (int n = 208; n <= 211; ++n)
        modes << catalogueText(catalogue_, n);
    for (int n = 212; n <= 213; ++n)
        subsets << catalogueText(catalogue_, n);
    c128ModeBox_ = radioGroup(page, "Mode", modes, c128Mode_);
    c128ModeBox_->setObjectName("c128RadioGroup");
    c128SubsetBox_ = radioGroup(page, "Subset", subsets, c128Subset_, 2);
    c128SubsetBox_->setObjectName("c128RadioGroup2");
    layout->addWidget(c128ModeBox_);
    layout->addWidget(c128SubsetBox_);
    addHriBlock(page, layout, hri_[Hri128], "&Include Human Readable");
    connectHri(hri_[Hri128], Hri128);
    connect(c128Mode_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.ChooseCode128Mode(Code128Choice(id));
        showChoices();
    });
    connect(c128Subset_, &QButtonGroup::idClicked, this, [this](int id) {
        // Id 1, the second subset caption, selects subset B only.
        choice_.ChooseSubsetBOnly(id == 1);
        showChoices();
    });
    return page;
}

QWidget* TBARCODEFONT2::buildI25Page()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(radioGroup(page, "Mode", { "Standard I 2 of 5", "UPC Shipping Container" }, i25Mode_));
    addHriBlock(page, layout, hri_[HriI25], "Include Human Readable");
    connectHri(hri_[HriI25], HriI25);
    connect(i25Mode_, &QButtonGroup::idClicked, this, [this](int id) {
        // Id 1 is "UPC Shipping Container".
        choice_.ChooseI25Shipping(id == 1);
        showChoices();
    });
    return page;
}

QWidget* TBARCODEFONT2::buildMsiPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(radioGroup(
        page, "Mode", { "Standard MSI/Plessey", "w/extra Mod 10", "w/extra Mod 10 and Mod 11" }, msiMode_));
    addHriBlock(page, layout, hri_[HriMsi], "&Include Human Readable");
    connectHri(hri_[HriMsi], HriMsi);
    connect(msiMode_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.choices().msiMode = kMsiModes[id];
        showChoices();
    });
    return page;
}

QWidget* TBARCODEFONT2::buildHriOnlyPage(HriBlock& block)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    addHriBlock(page, layout, block, "&Include Human Readable");
    layout->addStretch();
    return page;
}

QWidget* TBARCODEFONT2::buildPdf417Page()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    // The label's buddy gives its mnemonic focus to the field, and the field's accessible name
    // copies the caption. after goes in a third column, as with ":1".
    auto addRow = [&](int row, const char* caption, QWidget* field, QWidget* after = nullptr) {
        auto* label = new QLabel(caption, page);
        label->setBuddy(field);
        named(field, caption);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        if (after)
            grid->addWidget(after, row, 2);
    };
    // Starts at the percent range. showChoices switches the maximum to kMaxPdf417Level when Level
    // is chosen.
    errorValue_ = spin(page, 0, kMaxPdf417Percent);
    addRow(0, "Error Control:", errorValue_);
    grid->addWidget(
        radioGroup(page, "Error Control Method", { "Percent", "Level" }, errorMethod_), 1, 0, 1, 3);
    rowHeight_ = spin(page, 1, 5);
    addRow(2, "Row Height Ratio (default=3:1):", rowHeight_, new QLabel(":1", page));
    rows_ = spin(page, 0, 400);
    addRow(3, "Row Count:", rows_);
    columns_ = spin(page, 0, 400);
    addRow(4, "Column Count:", columns_);
    automatic_ = named(new QCheckBox("Automatic", page), "Automatic");
    grid->addWidget(automatic_, 5, 0, 1, 3);
    ratioBox_ = named(new QGroupBox("Overall Width/Height Ratio:", page), "Overall Width/Height Ratio:");
    auto* ratioRow = new QHBoxLayout(ratioBox_);
    ratioText_ = named(new QLabel(ratioBox_), "Ratio");
    auto* taller = named(new QToolButton(ratioBox_), "taller");
    taller->setText("taller");
    taller->setArrowType(Qt::DownArrow);
    auto* wider = named(new QToolButton(ratioBox_), "wider");
    wider->setText("wider");
    wider->setArrowType(Qt::UpArrow);
    ratioRow->addWidget(ratioText_);
    ratioRow->addWidget(taller);
    ratioRow->addWidget(wider);
    grid->addWidget(ratioBox_, 6, 0, 1, 3);

    // showChoices sets these spin boxes with signals blocked, so its writes do not call back into
    // these handlers.
    connect(errorValue_, &QSpinBox::valueChanged, this, [this](int v) {
        choice_.SetErrorValue(v);
        showChoices();
    });
    connect(errorMethod_, &QButtonGroup::idClicked, this, [this](int id) {
        choice_.ChooseErrorLevel(id == 1);
        showChoices();
    });
    connect(rowHeight_, &QSpinBox::valueChanged, this, [this](int v) {
        choice_.choices().rowHeight = v;
        showChoices();
    });
    connect(rows_, &QSpinBox::valueChanged, this, [this](int v) {
        choice_.SetRows(v);
        showChoices();
    });
    connect(columns_, &QSpinBox::valueChanged, this, [this](int v) {
        choice_.SetColumns(v);
        showChoices();
    });
    connect(automatic_, &QCheckBox::toggled, this, [this](bool on) {
        choice_.SetAutomatic(on);
        showChoices();
    });
    connect(taller, &QToolButton::clicked, this, [this] {
        choice_.RatioTaller();
        showChoices();
    });
    connect(wider, &QToolButton::clicked, this, [this] {
        choice_.RatioWider();
        showChoices();
    });
    return page;
}

void TBARCODEFONT2::load(const BarcodeDialogInput& in)
{
    // options_, hriFont_ and data_ feed result() and the preview. printerClass is written into the
    // template held by reference, so the caller's template changes too.
    options_ = in.options;
    hriFont_ = in.hriFont;
    data_ = in.data;
    label_.printerClass = in.printerClass;
    // The fallback keeps the page and type-radio index in range for non-barcode field types.
    const FieldType type = isBarcodeType(in.type) ? in.type : FieldType::Code39;
    choice_.Load(type, in.density, options_, in.pointSize, in.rotation);
    choice_.LoadPdf(in.pdf);
    const QString fontText = QString::fromStdString(
        HriFontLabel(hriFont_.name, HriFontDialogSize(hriFont_.height), hriFont_.style, catalogue_));
    // One hriFont_ serves every symbology, so every HRI block starts with the same label.
    for (HriBlock& block : hri_)
        block.fontLabel->setText(fontText);
    showChoices();
}

void TBARCODEFONT2::showHri(const HriBlock& block, const HriChoice& hri)
{
    block.include->setChecked(hri.included);
    check(block.positionGroup, hri.position == HriPosition::Top ? 0 : 1);
    check(block.alignmentGroup, int(hri.alignment));
    for (QWidget* w : { static_cast<QWidget*>(block.position), static_cast<QWidget*>(block.alignment),
             static_cast<QWidget*>(block.font), static_cast<QWidget*>(block.fontLabel) })
        w->setVisible(hri.included);
}

void TBARCODEFONT2::showChoices()
{
    // Each child's signals are blocked until the vector is destroyed on return. Without this, the
    // setChecked and setValue calls below would fire handlers that call showChoices again.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (QObject* o : findChildren<QObject*>())
        quiet.push_back(std::make_unique<QSignalBlocker>(o));
    const BarcodeChoices& c = choice_.choices();
    const BarcodeControlState controls = choice_.controls();
    // Page and type-radio index. For example, Code39 gives 0.
    const int page = int(c.symbology) - int(FieldType::Code39);

    check(typeGroup_, page);
    pages_->setCurrentIndex(page);
    description_->setText(catalogueText(catalogue_, SymbologyDescriptionMessage(c.symbology)));
    const auto densityCaptions = DensityCaptions(c.symbology);
    // Exactly five density buttons exist, and DensityCaptions is read at indexes 0..4.
    for (int i = 0; i < 5; ++i) {
        QAbstractButton* b = densityGroup_->button(i);
        b->setText(QString::fromStdString(densityCaptions[size_t(i)]));
        b->setAccessibleName(b->text());
    }
    check(densityGroup_, DensityItemOfCode(c.density));
    densityBox_->setVisible(controls.densityVisible);
    check(rotationGroup_, c.rotation / 90);
    size_->setValue(c.pointSize);
    size_->setVisible(controls.sizeVisible);
    sizeLabel_->setVisible(controls.sizeVisible);

    showHri(hri_[Hri39], c.hri39);
    showHri(hri_[Hri128], c.hri128);
    showHri(hri_[HriI25], c.hriI25);
    showHri(hri_[HriMsi], c.hriMsi);
    showHri(hri_[HriCodabar], c.hriCodabar);
    showHri(hri_[Hri93], c.hri93);
    mod43_->setChecked(c.mod43);
    fullAscii_->setChecked(c.fullAscii);
    check(upcVariant_, int(c.upcVariant) - int(UPCA));
    check(upcSupplement_, int(c.upcSupplement) - int(NOSUP));
    upcHri_->setChecked(c.hriUpc);
    check(c128Mode_, int(c.code128Mode));
    check(c128Subset_, c.subsetBOnly ? 1 : 0);
    c128ModeBox_->setEnabled(controls.code128ModeEnabled);
    c128SubsetBox_->setEnabled(controls.code128SubsetEnabled);
    check(i25Mode_, c.upsShipping ? 1 : 0);
    check(msiMode_, int(c.msiMode) - int(M0));

    check(errorMethod_, c.errorLevel ? 1 : 0);
    // The maximum is set before the value, so setValue clamps to the current method's range rather
    // than the previous one's.
    errorValue_->setMaximum(c.errorLevel ? kMaxPdf417Level : kMaxPdf417Percent);
    errorValue_->setValue(c.errorValue);
    rowHeight_->setValue(c.rowHeight);
    automatic_->setChecked(c.automatic);
    rows_->setValue(c.rows);
    columns_->setValue(c.columns);
    rows_->setEnabled(controls.pdfDimensionsEnabled);
    columns_->setEnabled(controls.pdfDimensionsEnabled);
    ratioBox_->setVisible(controls.ratioGroupVisible);
    // The ratio is kept in tenths and rendered as text by RatioText.
    ratioText_->setText(QString::fromStdString(RatioText(c.ratioTenths)));
    updatePreview();
}

void TBARCODEFONT2::updatePreview()
{
    // The preview uses result(), so it reflects the options as Save would rewrite them.
    BarcodeDialogResult r = result();
    preview_ = previewMaker_.make(choice_, r.options, data_, densityTable_, label_.printerClass);
    // With no image the old pixmap is removed rather than left stale.
    if (preview_.isNull()) {
        previewLabel_->clear();
        return;
    }
    // Before the label is laid out its size can be below the 320×120 minimum, so the target is at
    // least that large. Scaling keeps the aspect ratio.
    const QSize box = previewLabel_->size().expandedTo(previewLabel_->minimumSize());
    previewLabel_->setPixmap(
        QPixmap::fromImage(preview_.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TBARCODEFONT2::chooseHriFontFor(int page)
{
    // Works on a copy, so a cancelled or missing chooser leaves hriFont_ unchanged.
    FieldFont font = hriFont_;
    int points = 0;
    if (!chooseHriFont || !chooseHriFont(font, points))
        return;
    hriFont_.name = font.name;
    hriFont_.style = font.style;
    // The dialog's point size becomes the stored height, and the HRI font follows the barcode's
    // current rotation. The label below shows the chosen points directly.
    hriFont_.height = HriHeightFromDialogSize(points);
    hriFont_.rotation = choice_.choices().rotation;
    // Only the block whose Font button was pressed gets its label updated here.
    hri_[size_t(page)].fontLabel->setText(
        QString::fromStdString(HriFontLabel(hriFont_.name, points, hriFont_.style, catalogue_)));
}

// Starts from the loaded options. Save rewrites them and fills in the font name, and may adjust
// height and rotation for the printer class. The HRI font and the field take that final rotation.
BarcodeDialogResult TBARCODEFONT2::result() const
{
    BarcodeDialogResult r;
    const BarcodeChoices& c = choice_.choices();
    r.options = options_;
    int height = c.pointSize;
    int rotation = c.rotation;
    choice_.Save(r.options, r.barcodeFont.name, height, rotation, label_.printerClass);
    r.type = c.symbology;
    r.density = c.density;
    r.barcodeFont.height = height;
    r.barcodeFont.rotation = rotation;
    r.barcodeFont.style = 0;
    r.hriFont = hriFont_;
    r.hriFont.rotation = rotation;
    r.rotation = rotation;
    r.pdf = choice_.SavePdf();
    return r;
}

// Other keys keep QDialog handling, such as Escape to reject and Enter for the default button.
void TBARCODEFONT2::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        emit helpRequested(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}

BarcodeDialogInput BarcodeDialogInputOf(const pFastRec& f, int printerClass)
{
    BarcodeDialogInput in;
    in.type = f.type;
    in.density = int(f.density);
    in.options = f.options;
    if (f.type == FieldType::Pdf417) // other types use these columns for their own values
        in.pdf = FieldPdf417Settings(f);
    // The absolute stored height is clamped to the spin box range 6..200, and a height of 0 gives
    // 36. For example, −12 becomes 12, 3 becomes 6 and 300 becomes 200.
    in.pointSize = f.mainFont.height != 0 ? std::clamp(std::abs(f.mainFont.height), 6, 200) : 36;
    in.rotation = f.rotation;
    in.hriFont = f.hriFont;
    in.data = f.data;
    in.printerClass = printerClass;
    return in;
}

void StoreBarcodeDialogResult(const BarcodeDialogResult& r, pFastRec& f)
{
    f.type = r.type;
    f.density = Density(r.density);
    f.options = r.options;
    f.mainFont.name = r.barcodeFont.name;
    // PDF417 keeps its stored main-font height, and its settings are written by
    // StoreFieldPdf417Settings below.
    if (r.type != FieldType::Pdf417)
        f.mainFont.height = r.barcodeFont.height;
    f.mainFont.rotation = r.barcodeFont.rotation;
    // The barcode font never carries a style.
    f.mainFont.style = 0;
    f.hriFont = r.hriFont;
    f.rotation = r.rotation;
    if (r.type == FieldType::Pdf417)
        StoreFieldPdf417Settings(f, r.pdf);
}

bool ShowSelectBarCode(TBARCODEFONT2& dialog, pFastRec& field, int printerClass)
{
    dialog.load(BarcodeDialogInputOf(field, printerClass));
    // Centres the dialog on its screen's available area. A null screen leaves the position as it
    // is.
    if (const QScreen* screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    // A cancel leaves the field unchanged and loads no font.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const BarcodeDialogResult r = dialog.result();
    StoreBarcodeDialogResult(r, field);
    // The chosen font is loaded for the stored type and density only after the field is updated.
    LoadChosenFont(dialog.fontHooks(), dialog.label(), int(r.type), r.density);
    return true;
}

} // namespace sk
