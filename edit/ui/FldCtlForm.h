#pragma once
// The "Field Control" dialog: one field's position, size, data, font and attributes, edited
// live on the canvas, bound to FieldControlState, which holds every rule.
#include "edit/FieldDialogContext.h"
#include "edit/Fldctl.h"

#include <QDialog>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace sk {

class TFldCtlForm final : public QDialog {
    Q_OBJECT
public:
    explicit TFldCtlForm(QWidget* parent = nullptr);

    // Opens on field `number` of the context's list; false without such a field.
    bool begin(const FieldDialogContext& context, int number, bool newField);
    FieldControlState* state() { return state_.get(); }
    // The outcome of the last use: OK (1) or Cancel (2).
    FieldControlResult outcome() const { return outcome_; }
    // After OK: the position in design units, and a picture's file name.
    double x() const;
    double y() const;
    std::string pictureFile() const;

    // Set by the caller: the Attributes dialog on a field's block, the Text Font dialog.
    std::function<std::optional<tAttrCtl>(const pFastRec& field)> editAttributes;
    std::function<std::optional<FieldFont>(const FieldFont& font)> chooseTextFont;
    std::function<QString(const QString& current)> choosePicture; // "Browse/Preview"

    void accept() override;
    void reject() override;

private:
    void fill();
    void showDescriptions();
    void dataEdited(const QString& text);
    void measureEdited(FieldMeasure m, const QString& text);
    void spin(FieldMeasure m, int direction);
    void fontClicked();
    void attributesClicked();
    void alignClicked(int direction);

    FieldDialogContext context_;
    std::unique_ptr<FieldControlState> state_;
    FieldControlResult outcome_ = FieldControlResult::Cancel;
    bool filling_ = false;

    QGroupBox* page_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* font_ = nullptr;
    QLabel* attributes_ = nullptr;
    QLabel* status_ = nullptr;
    QLineEdit* data_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QLineEdit* pictureFile_ = nullptr;
    QPushButton* browse_ = nullptr;
    std::map<FieldMeasure, QLineEdit*> measures_;
    std::map<FieldMeasure, QWidget*> measureRows_;
    QLineEdit* angle_ = nullptr;
    QWidget* angleRow_ = nullptr;
    QCheckBox* live_ = nullptr;
};

} // namespace sk
