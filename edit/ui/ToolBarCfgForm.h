#pragma once
// "Configure Tool Bar": rows, orientation and which tools and shortcuts the bar shows. The
// dialog binds its controls to ToolBarConfig (edit/ToolBarLayout.h); OK writes TOOLBAR.
#include "edit/ToolBarLayout.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QRadioButton;

namespace sk {

class Settings;
class TToolsBar;

class TToolBarCfgForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Configure Tool Bar";

    explicit TToolBarCfgForm(const Settings& settings, QWidget* parent = nullptr);

    ToolBarConfig& config() { return config_; }
    QCheckBox* includeBox(int button) const { return include_[size_t(button)]; }

    void accept() override; // OK: the controls into the settings

private:
    void takeControls();

    ToolBarConfig config_;
    QRadioButton* oneRow_ = nullptr;
    QRadioButton* twoRows_ = nullptr;
    QRadioButton* vertical_ = nullptr;
    QRadioButton* horizontal_ = nullptr;
    std::array<QCheckBox*, kToolBarButtonCount> include_ {};
};

// The tool bar pop-up's "Customize": runs the dialog and, on OK, lays the bar out again from the
// settings. Returns whether OK was chosen.
bool ShowToolBarConfig(const Settings& settings, TToolsBar* bar, QWidget* parent = nullptr);

} // namespace sk
