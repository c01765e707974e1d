#pragma once
// "Select Bar Code": symbology, density, size, rotation, the options of each symbology, the
// human-readable layout and font, and the PDF417 settings of a barcode field or of the Bar Code
// tool. Created once and kept for the run: while it exists the barcode fonts are registered.
// Its rules live in TBarcodeChoice; this window shows them.
#include "barcode/BarcodeFontLoading.h"
#include "barcode/BarcodePreview.h"
#include "barcode/Bcfntctl.h"

#include <QDialog>

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace sk {

class MessageCatalogue;
class TExpert_BCForm;

// What the dialog opens with (a field's values, or the Bar Code tool's).
struct BarcodeDialogInput {
    FieldType type = FieldType::Code39;
    int density = 2;
    tOptsCtl options;
    Pdf417Settings pdf;
    int pointSize = 36;
    int rotation = 0;
    FieldFont hriFont;
    std::string data; // shown in the preview (a sample when empty)
    int printerClass = 0;
};

// What OK gives back.
struct BarcodeDialogResult {
    FieldType type = FieldType::Code39;
    int density = 2;
    tOptsCtl options;
    Pdf417Settings pdf;
    FieldFont barcodeFont; // face, height, rotation applied, style plain
    FieldFont hriFont; // rotation applied
    int rotation = 0;
};

class TBARCODEFONT2 : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Select Bar Code";
    static constexpr const char* kHelpTopic = "Bar_Code_Font_Dialog";

    // Registers the barcode fonts for the template (which may go to Bitmap mode when smart
    // loading fails); the destructor removes them again.
    TBARCODEFONT2(const MessageCatalogue& catalogue, const DensityTable* densityTable, BarcodeFontHooks hooks,
        BarcodeFontTemplate& label, QWidget* parent = nullptr);
    ~TBARCODEFONT2() override;

    // Loads the values it opens with; the controls show them at once.
    void load(const BarcodeDialogInput& input);
    // The OK steps over the current choices.
    BarcodeDialogResult result() const;

    TBarcodeChoice& choice() { return choice_; }
    const QImage& previewImage() const { return preview_; }
    const BarcodeFontHooks& fontHooks() const { return hooks_; }
    BarcodeFontTemplate& label() { return label_; }

    // The font dialog of the HRI "Font" button (replaceable in tests); false when cancelled.
    std::function<bool(FieldFont& font, int& points)> chooseHriFont;

signals:
    void helpRequested(QString topic);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct HriBlock {
        QCheckBox* include = nullptr;
        QGroupBox* position = nullptr;
        QButtonGroup* positionGroup = nullptr;
        QGroupBox* alignment = nullptr;
        QButtonGroup* alignmentGroup = nullptr;
        QPushButton* font = nullptr;
        QLabel* fontLabel = nullptr;
    };

    QWidget* buildTypeAndDensity();
    QWidget* buildOptions();
    QWidget* buildCode39Page();
    QWidget* buildUpcPage();
    QWidget* buildCode128Page();
    QWidget* buildI25Page();
    QWidget* buildMsiPage();
    QWidget* buildHriOnlyPage(HriBlock& block);
    QWidget* buildPdf417Page();
    void addHriBlock(QWidget* page, QLayout* layout, HriBlock& block, const char* caption);
    HriChoice& hriOf(int page);
    void connectHri(HriBlock& block, int page);

    void showChoices();
    void showHri(const HriBlock& block, const HriChoice& hri);
    void updatePreview();
    void chooseHriFontFor(int page);

    const MessageCatalogue& catalogue_;
    const DensityTable* densityTable_;
    BarcodeFontHooks hooks_;
    BarcodeFontTemplate& label_;
    bool fontsRegistered_ = false;

    TBarcodeChoice choice_;
    tOptsCtl options_; // the option set as loaded (OK clears and sets flags over it)
    FieldFont hriFont_;
    std::string data_;
    BarcodePreviewMaker previewMaker_;
    QImage preview_;

    QButtonGroup* typeGroup_ = nullptr;
    QButtonGroup* densityGroup_ = nullptr;
    QGroupBox* densityBox_ = nullptr;
    QButtonGroup* rotationGroup_ = nullptr;
    QSpinBox* size_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QLabel* description_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    QPushButton* customDensity_ = nullptr;
    TExpert_BCForm* advisor_ = nullptr; // made on first use, kept

    std::array<HriBlock, 6> hri_ {}; // Code 39, Code 128, I25, MSI, Codabar, Code 93
    QCheckBox* mod43_ = nullptr;
    QCheckBox* fullAscii_ = nullptr;
    QButtonGroup* upcVariant_ = nullptr;
    QButtonGroup* upcSupplement_ = nullptr;
    QCheckBox* upcHri_ = nullptr;
    QButtonGroup* c128Mode_ = nullptr;
    QGroupBox* c128ModeBox_ = nullptr;
    QButtonGroup* c128Subset_ = nullptr;
    QGroupBox* c128SubsetBox_ = nullptr;
    QButtonGroup* i25Mode_ = nullptr;
    QButtonGroup* msiMode_ = nullptr;
    QSpinBox* errorValue_ = nullptr;
    QButtonGroup* errorMethod_ = nullptr;
    QSpinBox* rowHeight_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QSpinBox* columns_ = nullptr;
    QCheckBox* automatic_ = nullptr;
    QGroupBox* ratioBox_ = nullptr;
    QLabel* ratioText_ = nullptr;
};

// The one entry every caller uses (field dialogs, the Bar Code tool, the field chart, tests):
// shows the dialog modally for `field` and, on OK, stores symbology, density, options, the
// barcode and HRI fonts, rotation and the PDF417 settings into it; then, in TrueType mode with
// automatic font loading, asks for the chosen font (a failure puts the template in Bitmap mode).
// Returns whether OK was chosen.
bool ShowSelectBarCode(TBARCODEFONT2& dialog, pFastRec& field, int printerClass);

// The values a field opens the dialog with, and storing what OK gave back.
BarcodeDialogInput BarcodeDialogInputOf(const pFastRec& field, int printerClass);
void StoreBarcodeDialogResult(const BarcodeDialogResult& result, pFastRec& field);

} // namespace sk
