#pragma once
// The tool bar without its widgets: which buttons it holds and shows, how they are laid out in
// one or two rows across or down, the caption strip of the floating bar, and the settings of
// "Configure Tool Bar".
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

class Settings;

// One button of the bar: a tool (its kind) or a shortcut to a command (kind -1).
struct ToolBarButton {
    std::string_view key; // its TOOLBAR visibility key
    std::string_view caption; // tooltip and accessible name
    std::string_view configCaption; // its check box in "Configure Tool Bar"
    int toolKind = -1;
};
inline constexpr int kToolBarButtonCount = 22;
inline constexpr int kToolBarToolCount = 12; // the first twelve buttons are tools
const std::array<ToolBarButton, kToolBarButtonCount>& ToolBarButtons();
// Index of the button of a tool kind, or -1 when the tool has none.
int ToolBarButtonOfKind(int kind);

inline constexpr int kToolBarCaptionHeight = 12; // the floating bar's strip
inline constexpr int kToolBarDockInset = 4; // the docked bar's offset in the main window
inline constexpr const char* kToolBarCaption = "KOV";

// Pop-up menu captions of the bar.
namespace toolbarmenu {
inline constexpr const char* kOneRow = "1 Row";
inline constexpr const char* kTwoRows = "2 Rows";
inline constexpr const char* kHorizontal = "Horizontal";
inline constexpr const char* kVertical = "Vertical";
inline constexpr const char* kFloating = "Floating";
inline constexpr const char* kToolOptions = "Tool Options";
inline constexpr const char* kCustomize = "Customize";
} // namespace toolbarmenu

// Where each shown button goes (in bar pixels, below the caption strip).
struct ToolBarGeometry {
    std::vector<int> buttons; // indices into ToolBarButtons(), shown ones in bar order
    std::vector<QRect> rects; // one per shown button
    QSize size; // the whole bar, caption strip included
};

// The layout rules: vertical puts the shown buttons in one column (with two rows, the first
// half in the first column and the rest in a second one at left = button size + 2), each one
// button size + 1 below the previous; horizontal is the same across.
ToolBarGeometry LayoutToolBar(const std::array<bool, kToolBarButtonCount>& shown, int rows, bool horizontal,
    bool floating, int buttonSize);

// The bar's state: read from TOOLBAR when the bar is created; the pop-up menu's toggles write
// their key at once.
class ToolsBarModel {
public:
    explicit ToolsBarModel(const Settings* settings);

    bool floating() const { return floating_; }
    int rows() const { return rows_; }
    bool horizontal() const { return horizontal_; }
    bool shown(int button) const { return shown_[size_t(button)]; }
    const std::array<bool, kToolBarButtonCount>& shownButtons() const { return shown_; }

    void setFloating(bool on);
    void setRows(int rows); // 1 or 2
    void setHorizontal(bool on);
    void toggleOrientation() { setHorizontal(!horizontal_); }
    // Takes the visibility keys, rows and orientation again (after "Configure Tool Bar").
    void reload();

    ToolBarGeometry geometry(int buttonSize) const
    {
        return LayoutToolBar(shown_, rows_, horizontal_, floating_, buttonSize);
    }
    int captionHeight() const { return floating_ ? kToolBarCaptionHeight : 0; }

    // The "Tool Options" entry: its caption follows the active tool.
    int toolOptionsMessage() const { return toolOptionsMessage_; }
    void setToolOptionsMessage(int message) { toolOptionsMessage_ = message; }

    // The application lost or got focus: the strip turns inactive and the bar is disabled.
    bool active() const { return active_; }
    void setApplicationActive(bool on) { active_ = on; }

private:
    const Settings* settings_;
    bool floating_ = false;
    int rows_ = 2;
    bool horizontal_ = false;
    std::array<bool, kToolBarButtonCount> shown_ {};
    int toolOptionsMessage_ = 51;
    bool active_ = true;
};

// "Configure Tool Bar": rows, orientation and one include box per button, from TOOLBAR; OK
// writes them all back.
class ToolBarConfig {
public:
    explicit ToolBarConfig(const Settings& settings);

    int rows = 2;
    bool horizontal = false;
    std::array<bool, kToolBarButtonCount> include {};

    void save() const; // OK

private:
    const Settings& settings_;
};

} // namespace sk
