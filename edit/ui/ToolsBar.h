#pragma once
// The tool bar: one button per tool and per shortcut, shown by their TOOLBAR keys, in one or
// two rows across or down, docked in the main window or floating with its "KOV" caption strip,
// and its pop-up menu. The rules live in ToolsBarModel (edit/ToolBarLayout.h).
#include "edit/ToolBarLayout.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <string_view>

class QAction;
class QButtonGroup;
class QMenu;
class QToolButton;

namespace sk {

class Reporter;
class Settings;
class ToolBox;

class TToolsBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kButtonSize = 25;

    // Reads float, rows, horz and the buttons' keys of TOOLBAR now.
    explicit TToolsBar(
        const Settings* settings, const Reporter* reporter = nullptr, QWidget* parent = nullptr);
    ~TToolsBar() override;

    ToolsBarModel& model() { return model_; }
    // Tool buttons choose tools in `tools`; a choice made elsewhere presses the tool's button;
    // the pop-up's "Tool Options" follows the running tool and opens its options.
    void attach(ToolBox& tools);

    QToolButton* button(int index) const { return buttons_[size_t(index)]; }
    // The button of a shortcut by its key ("EditImport", ...); null for an unknown key.
    QToolButton* shortcutButton(std::string_view key) const;
    void setShortcutEnabled(std::string_view key, bool on);
    QToolButton* orientationButton() const { return orientation_; }
    QMenu* popupMenu() const { return menu_; }
    QAction* menuAction(const QString& caption) const;
    // Presses the button of a tool kind (none for tools without a button).
    void pressToolButton(int kind);
    void setToolOptionsCaption(int message);
    // Takes the TOOLBAR keys again and lays the buttons out (after "Configure Tool Bar").
    void reload();
    void setFloating(bool on);
    void setRows(int rows);
    void setHorizontal(bool on);

signals:
    void toolChosen(int kind);
    void shortcutChosen(QString key); // "SaveAs", "Save", "Open", "New", "FormSetup", ...
    void toolOptionsRequested();
    void customizeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildButtons();
    void buildMenu();
    void layoutButtons();
    void refreshMenuChecks();
    void applicationStateChanged(Qt::ApplicationState state);

    ToolsBarModel model_;
    const Reporter* reporter_;
    std::array<QToolButton*, kToolBarButtonCount> buttons_ {};
    QButtonGroup* toolGroup_ = nullptr;
    QToolButton* orientation_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* oneRow_ = nullptr;
    QAction* twoRows_ = nullptr;
    QAction* horizontal_ = nullptr;
    QAction* vertical_ = nullptr;
    QAction* floating_ = nullptr;
    QAction* toolOptions_ = nullptr;
    QAction* customize_ = nullptr;
    bool dragging_ = false;
    QPoint dragOffset_;
};

} // namespace sk
