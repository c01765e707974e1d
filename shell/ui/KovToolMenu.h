#pragma once
// The Tools menu's tool entries: caption and tool kind in menu order, and the Attributes page a
// tool's "Active Tool Options" opens on.
#include "edit/Toolsdlg.h"
#include "render/CanvasTool.h"

#include <array>

namespace sk {

struct ToolMenuEntry {
    const char* caption;
    int kind;
};

inline constexpr std::array<ToolMenuEntry, 13> kToolMenuEntries { {
    { "Text", toolkind::kText },
    { "Bar Code", toolkind::kBarCode },
    { "Journal", toolkind::kJournal },
    { "Picture", toolkind::kPicture },
    { "Line", toolkind::kLine },
    { "Box", toolkind::kBox },
    { "Filled Box", toolkind::kFillBox },
    { "Circle", toolkind::kCircle },
    { "Filled Circle", toolkind::kFillCircle },
    { "Edit", toolkind::kEdit },
    { "Select", toolkind::kSelect },
    { "Delete", toolkind::kDelete },
    { "Zoom", toolkind::kZoom },
} };

// The menu caption of a tool kind; null for a kind without an entry (Help).
inline const char* ToolMenuCaption(int kind)
{
    for (const ToolMenuEntry& e : kToolMenuEntries)
        if (e.kind == kind)
            return e.caption;
    return nullptr;
}

// The Attributes page of a tool kind's defaults.
inline AttributesPage ToolAttributesPage(int kind)
{
    switch (kind) {
    case toolkind::kText:
        return AttributesPage::Text;
    case toolkind::kBarCode:
        return AttributesPage::BarCode;
    case toolkind::kDelete:
        return AttributesPage::Delete;
    case toolkind::kSelect:
        return AttributesPage::Select;
    case toolkind::kLine:
        return AttributesPage::Line;
    case toolkind::kBox:
        return AttributesPage::Box;
    case toolkind::kFillBox:
        return AttributesPage::FilledBox;
    case toolkind::kCircle:
        return AttributesPage::Circle;
    case toolkind::kFillCircle:
        return AttributesPage::FilledCircle;
    case toolkind::kJournal:
        return AttributesPage::JournalBox;
    case toolkind::kPicture:
        return AttributesPage::Image;
    case toolkind::kZoom:
        return AttributesPage::Zoom;
    default:
        return AttributesPage::Edit;
    }
}

} // namespace sk
