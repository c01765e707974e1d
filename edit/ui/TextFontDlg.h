#pragma once
// The "Text Font" dialog: a face from the list (barcode faces left out), size, style, colour and
// a rotation in degrees.
#include "edit/TextFont.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace sk {

class TTextFontDlg final : public QDialog {
    Q_OBJECT
public:
    explicit TTextFontDlg(QWidget* parent = nullptr);

    // Opens on `font`; on OK returns the font chosen with its rotation.
    std::optional<FieldFont> Execute(const FieldFont& font);
    // Fills the controls from `font` without showing the dialog (Execute does it first).
    void load(const FieldFont& font);
    // The font the controls describe.
    FieldFont chosen() const;
    int rotation() const { return rotation_; }

    std::function<std::optional<Rgb>(Rgb current)> chooseColor;

private:
    QListWidget* faces_ = nullptr;
    QSpinBox* size_ = nullptr;
    QCheckBox* bold_ = nullptr;
    QCheckBox* italic_ = nullptr;
    QCheckBox* underline_ = nullptr;
    QCheckBox* strikeOut_ = nullptr;
    QLineEdit* rotationBox_ = nullptr;
    Rgb color_ = kBlack;
    int rotation_ = 0;
};

} // namespace sk
