/*
 * Describes the tool bar's buttons and works out where they sit. A fixed table holds 22 buttons:
 * the first twelve are tools and the rest are commands with kind -1. LayoutToolBar packs the shown
 * buttons into one or two lines and sizes the whole bar. ToolsBarModel keeps the live bar's state,
 * writes each pop-up toggle straight to Settings, and passes that state to LayoutToolBar through
 * geometry(). ToolBarConfig copies rows, orientation and inclusion for the configuration dialog
 * and writes them all back on save.
 */
#include "edit/ToolBarLayout.h"

#include "model/Settings.h"
#include "render/CanvasTool.h"

#include <algorithm>

namespace sk {

const std::array<ToolBarButton, kToolBarButtonCount>& ToolBarButtons()
{
    namespace k = toolkind;
    // Built once on first call. The string_views point at string literals, which have static
    // storage, so the returned references stay valid. The index in this table is the button index
    // used by the shown/include arrays and by ToolBarGeometry::buttons.
    static const std::array<ToolBarButton, kToolBarButtonCount> buttons { {
        { "Edit", "Edit", "Edit", k::kEdit },
        { "Text", "Text", "Text", k::kText },
        { "BarCode", "Bar Code", "Bar Code", k::kBarCode },
        { "Journal", "Journal", "Wrapping Text (Journal)", k::kJournal },
        { "Picture", "Image", "Picture", k::kPicture },
        { "Line", "Line", "Line", k::kLine },
        { "Box", "Box", "Box", k::kBox },
        { "FillBox", "Filled Box", "Filled Box", k::kFillBox },
        { "Circle", "Circle", "Circle", k::kCircle },
        { "FillCircle", "Filled Circle", "Filled Circle", k::kFillCircle },
        { "Delete", "Delete", "Delete", k::kDelete },
        { "Zoom", "Zoom", "Zoom", k::kZoom },
        { "SaveAs", "Save As", "Save As", -1 },
        { "Save", "Save", "Save (update)", -1 },
        { "Open", "Open", "Open", -1 },
        { "New", "New", "New Template", -1 },
        { "FormSetup", "Form Setup", "Form Setup", -1 },
        { "Print", "Print", "Print", -1 },
        { "PrintSetup", "Printer Setup", "Printer Setup", -1 },
        { "Preview", "Print Preview", "Print Preview", -1 },
        { "EditPrompt", "Edit Prompts", "Edit Prompts", -1 },
        { "EditImport", "Edit Import Data", "Edit Import Data", -1 },
    } };
    return buttons;
}

int ToolBarButtonOfKind(int kind)
{
    const auto& buttons = ToolBarButtons();
    // Only the first kToolBarToolCount entries are searched, so the command buttons (kind -1)
    // never match and a kind of -1 also gives -1.
    for (int i = 0; i < kToolBarToolCount; ++i)
        if (buttons[size_t(i)].toolKind == kind)
            return i;
    return -1;
}

ToolBarGeometry LayoutToolBar(const std::array<bool, kToolBarButtonCount>& shown, int rows, bool horizontal,
    bool floating, int buttonSize)
{
    ToolBarGeometry g;
    for (int i = 0; i < kToolBarButtonCount; ++i)
        if (shown[size_t(i)])
            g.buttons.push_back(i);
    // Any other row count becomes 1 or 2, e.g. 0 gives 1 and 3 gives 2.
    rows = std::clamp(rows, 1, 2);
    const int n = int(g.buttons.size());
    // With two lines an odd count puts the extra button in the first line: 7 shown buttons split 4
    // and 3.
    const int perLine = rows == 2 ? (n + 1) / 2 : n;
    const int strip = floating ? kToolBarCaptionHeight : 0;
    const int step = buttonSize + 1;
    for (int i = 0; i < n; ++i) {
        const int line = perLine > 0 ? i / perLine : 0; // 0: first column (or row), 1: second
        const int along = (perLine > 0 ? i % perLine : 0) * step;
        const int across = line * (buttonSize + 2);
        const QPoint at = horizontal ? QPoint(along, strip + across) : QPoint(across, strip + along);
        g.rects.emplace_back(at, QSize(buttonSize, buttonSize));
    }
    // Each dimension adds one pixel past the last step. For the same example the thickness is 25 *
    // 2 + 1 = 51 and the length is 25 * 4 + 1 = 101, so the vertical bar is 51 by 113 with the
    // strip included. With no shown buttons the length still counts one slot.
    const int thickness = step * rows + 1;
    const int length = step * std::max(1, perLine) + 1;
    g.size = horizontal ? QSize(length, thickness + strip) : QSize(thickness, length + strip);
    return g;
}

// ---- the bar's state ------------------------------------------------------------------------------

ToolsBarModel::ToolsBarModel(const Settings* settings)
    : settings_(settings)
{
    // Every button is marked shown before reload so that, without Settings, the bar shows all of
    // them. In that case reload returns at once and the member defaults stand.
    shown_.fill(true);
    reload();
}

void ToolsBarModel::reload()
{
    if (!settings_)
        return;
    namespace t = setting::toolbar;
    floating_ = settings_->get(t::floating);
    // Stored row counts outside 1..2 are clamped on the way in, as setRows and LayoutToolBar also
    // do.
    rows_ = std::clamp(settings_->get(t::rows), 1, 2);
    horizontal_ = settings_->get(t::horz);
    for (int i = 0; i < kToolBarButtonCount; ++i)
        shown_[size_t(i)] = settings_->toolbarButton(ToolBarButtons()[size_t(i)].key);
}

void ToolsBarModel::setFloating(bool on)
{
    // The member changes even without Settings. The bar then keeps the choice only in memory, and
    // each setter below follows this same pattern.
    floating_ = on;
    if (settings_)
        settings_->set(setting::toolbar::floating, on);
}

void ToolsBarModel::setRows(int rows)
{
    rows_ = std::clamp(rows, 1, 2);
    if (settings_)
        settings_->set(setting::toolbar::rows, rows_);
}

void ToolsBarModel::setHorizontal(bool on)
{
    horizontal_ = on;
    if (settings_)
        settings_->set(setting::toolbar::horz, on);
}

// ---- "Configure Tool Bar" -----------------------------------------------------------------------------

ToolBarConfig::ToolBarConfig(const Settings& settings)
    : settings_(settings)
{
    namespace t = setting::toolbar;
    // Floating is not part of this dialog's state. Only rows, orientation and the per-button
    // include flags are copied and saved.
    rows = std::clamp(settings.get(t::rows), 1, 2);
    horizontal = settings.get(t::horz);
    for (int i = 0; i < kToolBarButtonCount; ++i)
        include[size_t(i)] = settings.toolbarButton(ToolBarButtons()[size_t(i)].key);
}

void ToolBarConfig::save() const
{
    namespace t = setting::toolbar;
    // rows is a public field the dialog can set to anything, so it is clamped again here before it
    // is stored.
    settings_.set(t::rows, std::clamp(rows, 1, 2));
    settings_.set(t::horz, horizontal);
    for (int i = 0; i < kToolBarButtonCount; ++i)
        settings_.setToolbarButton(ToolBarButtons()[size_t(i)].key, include[size_t(i)]);
}

} // namespace sk
