// The tools' settings sections: which key lands in which part of a tool's attribute block.
#include "edit/Toolbar.h"
#include "model/Settings.h"

namespace sk {
namespace {

using S = ToolSlot;

// The seventeen attribute keys the text and bar code tools share.
const std::vector<ToolKey>& fieldToolFlags()
{
    // The key "DateTime" sets the Date attribute. For every other entry the key and the attribute
    // share a name.
    static const std::vector<ToolKey> keys {
        { "Center", S::Flag, Center },
        { "Just", S::Flag, Just },
        { "ZeroSup", S::Flag, ZeroSup },
        { "Mod10", S::Flag, Mod10 },
        { "Mod10_121", S::Flag, Mod10_121 },
        { "Mod10_CLSI", S::Flag, Mod10_CLSI },
        { "Mod10_UPC", S::Flag, Mod10_UPC },
        { "NotFixed", S::Flag, NotFixed },
        { "DateTime", S::Flag, Date },
        { "LongDate", S::Flag, LongDate },
        { "Time", S::Flag, Time },
        { "IncReset", S::Flag, AutoIncReset },
        { "Dummy", S::Flag, Dummy },
        { "Note", S::Flag, Note },
        { "MasterSerial", S::Flag, MasterSer },
        { "LinkChk", S::Flag, LnkChk },
        { "StartStop", S::Flag, StartStop },
    };
    return keys;
}

std::vector<ToolKey> withFlags(std::vector<ToolKey> tail)
{
    // The seventeen shared flags always come first, and the tool's own keys follow in the given
    // order.
    std::vector<ToolKey> keys = fieldToolFlags();
    keys.insert(keys.end(), tail.begin(), tail.end());
    return keys;
}

int readSlot(const tAttrCtl& a, ToolSlot slot)
{
    // Flag, SelectMode and FontName have no integer value here and fall to 0. The callers handle
    // those slots before reaching this function.
    switch (slot) {
    case S::Width:
        return a.width;
    case S::FillColor:
        return int(a.fillColor);
    case S::LineColor:
        return int(a.lineColor);
    case S::FillBrush:
        return a.fillBrush;
    case S::FontStyle:
        return a.toolFont.style;
    case S::IncBy:
        return a.autoInc.incBy;
    case S::IncEvery:
        return a.autoInc.incEvery;
    case S::TypeCode:
        return a.barcodeType;
    case S::Density:
        return a.density;
    default:
        return 0;
    }
}

void writeSlot(tAttrCtl& a, ToolSlot slot, int v)
{
    switch (slot) {
    case S::Width:
        a.width = v;
        break;
    case S::FillColor:
        // Only the low 24 bits are kept, e.g. 0x12345678 is stored as 0x345678. The line colour
        // below is masked the same way.
        a.fillColor = Rgb(v) & 0xFFFFFF;
        break;
    case S::LineColor:
        a.lineColor = Rgb(v) & 0xFFFFFF;
        break;
    case S::FillBrush:
        a.fillBrush = v;
        break;
    case S::FontStyle:
        // Only the low four bits survive, e.g. 0x1F becomes 0x0F. The remaining integer slots are
        // stored unchecked.
        a.toolFont.style = uint8_t(v & 0x0F);
        break;
    case S::IncBy:
        a.autoInc.incBy = v;
        break;
    case S::IncEvery:
        a.autoInc.incEvery = v;
        break;
    case S::TypeCode:
        a.barcodeType = v;
        break;
    case S::Density:
        a.density = v;
        break;
    default:
        break;
    }
}

} // namespace

std::string_view ToolSection(int kind)
{
    namespace t = setting::tool;
    // Kinds with no section, the help tool among them, also get no keys from ToolKeys. Reading or
    // writing their settings therefore touches nothing.
    switch (kind) {
    case toolkind::kEdit:
        return t::edit;
    case toolkind::kSelect:
        return t::select;
    case toolkind::kDelete:
        return t::erase;
    case toolkind::kZoom:
        return t::zoom;
    case toolkind::kBarCode:
        return t::barcode;
    case toolkind::kText:
        return t::text;
    case toolkind::kLine:
        return t::line;
    case toolkind::kBox:
        return t::box;
    case toolkind::kFillBox:
        return t::filledBox;
    case toolkind::kCircle:
        return t::circle;
    case toolkind::kFillCircle:
        return t::filledCircle;
    case toolkind::kPicture:
        return t::image;
    case toolkind::kJournal:
        return t::journal;
    default:
        return {};
    }
}

std::vector<ToolKey> ToolKeys(int kind)
{
    // Centre and justification come first for the line, shape, picture and journal tools. The text
    // and bar code tools get them inside their seventeen shared flags instead.
    const std::vector<ToolKey> centreJust { { "Center", S::Flag, Center }, { "Just", S::Flag, Just } };
    auto plus = [&](std::vector<ToolKey> tail) {
        std::vector<ToolKey> keys = centreJust;
        keys.insert(keys.end(), tail.begin(), tail.end());
        return keys;
    };
    switch (kind) {
    case toolkind::kEdit:
        return { { "ReturnAfterNew", S::Flag, EditAfterNew } };
    case toolkind::kSelect:
        return { { "SelectByClick", S::SelectMode, SelectClick } };
    case toolkind::kDelete:
        return { { "ConfirmDelete", S::Flag, ConfirmDel } };
    case toolkind::kZoom:
        return { { "EnableNav", S::Flag, ZoomNav } };
    case toolkind::kText:
        // The text tool's FontColor is kept in the line colour slot, which is the colour textFont
        // gives a new text field.
        return withFlags({ { "ShadeColor", S::FillColor }, { "ShadeBrush", S::FillBrush },
            { "FontName", S::FontName }, { "FontStyle", S::FontStyle }, { "FontColor", S::LineColor },
            { "IncBy", S::IncBy }, { "IncEvery", S::IncEvery }, { "Width", S::Width } });
    case toolkind::kBarCode:
        return withFlags({ { "FontName", S::FontName }, { "IncBy", S::IncBy }, { "IncEvery", S::IncEvery },
            { "TypeCode", S::TypeCode }, { "Density", S::Density } });
    case toolkind::kLine:
        return plus(
            { { "Constraint", S::Flag, Constraint }, { "Color", S::LineColor }, { "Width", S::Width } });
    case toolkind::kBox:
        return plus(
            { { "RoundCorners", S::Flag, Rounded }, { "Color", S::LineColor }, { "Width", S::Width } });
    case toolkind::kFillBox:
        return plus({ { "RoundCorners", S::Flag, Rounded }, { "Color", S::LineColor },
            { "FillColor", S::FillColor }, { "FillBrush", S::FillBrush }, { "Width", S::Width } });
    case toolkind::kCircle:
        return plus({ { "Color", S::LineColor }, { "Width", S::Width } });
    case toolkind::kFillCircle:
        return plus({ { "Color", S::LineColor }, { "FillColor", S::FillColor }, { "FillBrush", S::FillBrush },
            { "Width", S::Width } });
    case toolkind::kPicture:
        return plus(
            { { "NotFixed", S::Flag, NotFixed }, { "Dummy", S::Flag, Dummy }, { "Note", S::Flag, Note } });
    case toolkind::kJournal:
        return plus({ { "ZeroSup", S::Flag, ZeroSup }, { "NotFixed", S::Flag, NotFixed },
            { "Dummy", S::Flag, Dummy }, { "Note", S::Flag, Note }, { "FontName", S::FontName },
            { "FontStyle", S::FontStyle }, { "Width", S::Width }, { "RoundCorners", S::Flag, Rounded },
            { "Color", S::LineColor }, { "FillColor", S::FillColor }, { "FillBrush", S::FillBrush } });
    default:
        return {};
    }
}

void ReadToolSettings(const Settings& settings, int kind, tAttrCtl& a, tOptsCtl& options)
{
    const std::string_view section = ToolSection(kind);
    // Keys are applied in list order. No list maps two keys to the same slot, so the order changes
    // no result.
    for (const ToolKey& k : ToolKeys(kind)) {
        switch (k.slot) {
        case S::Flag:
            a.set(k.attribute, settings.boolean(section, k.key));
            break;
        case S::SelectMode: {
            const bool byClick = settings.boolean(section, k.key);
            // Exactly one of SelectClick and SelectDrag ends up set. The stored value means "by
            // click", and WriteToolSettings writes back SelectClick from this entry's attribute.
            a.set(SelectClick, byClick);
            a.set(SelectDrag, !byClick);
            break;
        }
        case S::FontName:
            a.toolFont.name = settings.text(section, k.key);
            break;
        default:
            writeSlot(a, k.slot, settings.integer(section, k.key));
            break;
        }
    }
    if (kind == toolkind::kBarCode) {
        // Only the bar code tool keeps options in settings. Its option block is cleared and
        // rebuilt from one named flag per option, while other tools' options are left untouched.
        options.clear();
        for (int i = 0; i < kOptionCount; ++i)
            options.set(Option(i), settings.barcodeOption(kOptionNames[size_t(i)]));
    }
}

void WriteToolSettings(const Settings& settings, int kind, const tAttrCtl& a, const tOptsCtl& options)
{
    const std::string_view section = ToolSection(kind);
    for (const ToolKey& k : ToolKeys(kind)) {
        switch (k.slot) {
        case S::Flag:
        // A SelectMode entry is written as whether its attribute (SelectClick) is set, which
        // round-trips with the read above.
        case S::SelectMode:
            settings.setBoolean(section, k.key, a.has(k.attribute));
            break;
        case S::FontName:
            settings.setText(section, k.key, a.toolFont.name);
            break;
        default:
            settings.setInteger(section, k.key, readSlot(a, k.slot));
            break;
        }
    }
    // The options written are the same kOptionCount names, in the same order, that
    // ReadToolSettings reads.
    if (kind == toolkind::kBarCode)
        for (int i = 0; i < kOptionCount; ++i)
            settings.setBarcodeOption(kOptionNames[size_t(i)], options.has(Option(i)));
}

int ToolOptionsMessage(int kind)
{
    switch (kind) {
    case toolkind::kEdit:
        return 51;
    case toolkind::kSelect:
        return 52;
    case toolkind::kDelete:
        return 53;
    case toolkind::kBarCode:
        return 54;
    case toolkind::kText:
        return 55;
    case toolkind::kZoom:
        return 73;
    default:
        // Line 56, Box 57, Filled Box 58, Circle 59, Filled Circle 60, Picture 61, Journal 62.
        return toolkind::createsByBand(kind) ? 56 + (kind - toolkind::kLine) : 0;
    }
}

int ZoomCursor(double zoom, double previousZoom)
{
    // Below 1.25 the cursor is P100, and from 1.75 upward it is M200. In between, the previous
    // zoom decides: zoom 1.5 reached from 2.0 gives M150, and reached from 1.0 it gives P150.
    if (zoom < 1.25)
        return toolcursor::kZoomP100;
    if (zoom < 1.75)
        return previousZoom > 1.5 ? toolcursor::kZoomM150 : toolcursor::kZoomP150;
    return toolcursor::kZoomM200;
}

} // namespace sk
