#pragma once
// The "Form Setup" dialog: the label stock on two form rulers, a sheet diagram and edit boxes
// in inches or centimetres, bound to the rules of FormSetup.
#include "print/FormSetup.h"

#include <QDialog>

#include <map>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace sk {

class tFormRulerBar;
class FormSheetDiagram;

class TFormSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit TFormSetupDlg(FormSetupEnv& env, QWidget* parent = nullptr);

    FormSetup& rules() { return *rules_; }
    tFormRulerBar* ruler(Qt::Orientation orientation) const;
    QLineEdit* box(FormBox box) const { return boxes_.at(box); }

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    QWidget* buildRulers();
    QWidget* buildBoxes();
    void boxEdited(FormBox box);
    void markerDragged(Qt::Orientation orientation, FormRulerAxis::Marker marker, double inches);
    void refresh();
    void layoutRulers();
    void openLayout();
    void saveLayout();
    void saveLayoutAs();
    std::optional<std::string> askPath(bool save);

    FormSetupEnv& env_;
    tFormRulerBar* across_ = nullptr;
    tFormRulerBar* down_ = nullptr;
    std::unique_ptr<FormSetup> rules_;
    FormSheetDiagram* diagram_ = nullptr;
    QWidget* rulerFrame_ = nullptr;
    std::map<FormBox, QLineEdit*> boxes_;
    QLabel* minLeft_ = nullptr;
    QLabel* minTop_ = nullptr;
    QCheckBox* autoFit_ = nullptr;
    QAction* inches_ = nullptr;
    QAction* centimetres_ = nullptr;
};

// Shows the Form Setup dialog modally over `parent`; true when it was closed with OK (the
// label stock in formdata.dbf may have changed). Cancel leaves formdata.dbf as it was.
bool ShowFormSetup(FormSetupEnv& env, QWidget* parent);

} // namespace sk
