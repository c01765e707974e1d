/*
 * Builds the summary window's pages as plain text. Field pages take up to kSummaryFieldsPerPage
 * entries, each formatted by SummaryOf from one field record. One miscellaneous page is assembled
 * from SummaryState and the form-data record. Lengths arrive in inches and are converted only when
 * formatted, so the centimetre flag is passed down to every length.
 */
#include "shell/TemplateSummary.h"

#include "edit/Detail.h"
#include "model/FormData.h"
#include "vardata/Datactl.h"

#include <algorithm>
#include <cstdio>

namespace sk {
namespace {

constexpr double kCmPerInch = 2.54;

// Three decimals in the chosen unit: 1.5 inches gives "1.500", or "3.810" in centimetres.
std::string length(double inches, bool centimetres)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", centimetres ? inches * kCmPerInch : inches);
    return text;
}

// Paper sizes are kept in tenths of a millimetre.
std::string paperLength(int tenthsMm, bool centimetres)
{
    // Tenths of a millimetre to inches: 2159 / 254 = 8.5, shown as "8.500" or "21.590".
    return length(tenthsMm / 254.0, centimetres);
}

// One line of the summary: journal text and line breaks in data read as blanks.
std::string oneLine(std::string text)
{
    // Each CR and LF is replaced on its own, so a CRLF pair becomes two spaces.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string fontPrefix(FieldType type)
{
    if (type == FieldType::Picture)
        return "PICTURE ";
    if (type == FieldType::Journal)
        return "JRNL ";
    return {};
}

} // namespace

SummaryField SummaryOf(int number, const pFastRec& field, bool centimetres)
{
    SummaryField s;
    s.number = std::to_string(number);
    s.font = fontPrefix(field.type) + FieldFontDescription(field);
    s.data = oneLine(field.data);
    s.attributes = AttributeDescription(field);
    s.position = length(field.left, centimetres) + "  " + length(field.top, centimetres);
    return s;
}

std::vector<SummaryPage> FieldSummaryPages(
    const std::string& title, const FieldList& fields, bool centimetres)
{
    std::vector<SummaryPage> pages;
    // Numbers are 1-based and go to fields.at as they are. A new page starts at 1, 21, 41 and so
    // on, so 45 fields give pages of 20, 20 and 5.
    for (int number = 1; number <= fields.count(); ++number) {
        if ((number - 1) % kSummaryFieldsPerPage == 0)
            pages.push_back({ title, {}, {} });
        pages.back().fields.push_back(SummaryOf(number, fields.at(number), centimetres));
    }
    // With no fields the loop adds nothing, so a page with the title alone is added here.
    if (pages.empty())
        pages.push_back({ title, {}, {} });
    return pages;
}

std::string BarCodeClassName(int printerClass)
{
    static constexpr const char* kNames[] = { "600dpi Laser", "300dpi Laser", "300dpi InkJet",
        "9-pin Dot Matrix", "24-pin Dot Matrix", "1200dpi Laser" };
    // Codes 0 to 5 index the table; any other code, negatives included, gives "Unknown".
    if (printerClass < 0 || printerClass >= int(std::size(kNames)))
        return "Unknown";
    return kNames[printerClass];
}

std::string ImportKindText(const std::string& importFile)
{
    if (importFile.empty())
        return "   No Import";
    // The kind is judged from the file name alone. The three leading spaces indent the text under
    // "Data Source:".
    return isDbaseImportName(importFile) ? "   xBASE Import" : "   ASCII Import";
}

SummaryPage MiscellaneousPage(const SummaryState& state, const FormData& form)
{
    const bool cm = state.centimetres;
    const auto onOff = [](bool on) { return std::string(on ? "ON" : "OFF"); };
    SummaryPage page;
    page.title = kMiscellaneousTitle;
    // The zoom is rounded to whole percent by adding 0.5 before the cast: 1.25 gives 125.5 and
    // shows "125%".
    page.lines = {
        "Template Name: " + state.templatePath,
        "Version Information:",
        "   " + state.version,
        "Data Source:",
        ImportKindText(state.importFile),
        "   Data File: " + state.importFile,
        "View Information:",
        std::string("   ") + (state.view == ViewMode::Overlay ? "Overlay View" : "Label View"),
        "   Zoom: " + std::to_string(int(state.zoom * 100 + 0.5)) + "%",
        std::string("   Units: ") + (cm ? "centimeters" : "inches"),
        "Printer Information:",
        "   Bar Code Class: " + BarCodeClassName(form.printerClass(state.detectedClass)),
        "   Bar Code Class Override is " + onOff(form.classOverride()),
        "   Printer Override is " + onOff(form.printerOverride()),
        "   Printer Driver: " + state.printerDriver,
        "   Printer Device: " + state.printerDevice,
        "   Printer Port: " + state.printerPort,
        "   Printer Orientation: " + state.printerOrientation,
        "Form Setup:",
        "   Columns:       " + std::to_string(form.columns()),
        "   Column Offset: " + length(form.columnOffset(), cm),
        "   Rows:          " + std::to_string(form.rows()),
        "   Row Offset:    " + length(form.rowOffset(), cm),
        "   Label Width:  " + length(form.labelWidth(), cm),
        "   Label Height: " + length(form.labelHeight(), cm),
        "   Top Margin:  " + length(form.topMargin(), cm),
        "   Left Margin: " + length(form.leftMargin(), cm),
        "   Paper Size Code: " + std::to_string(form.paperSize()),
        "   Paper Width: " + paperLength(form.paperWidth(), cm),
        "   Paper Height: " + paperLength(form.paperLength(), cm),
        "   Page Copies: " + std::to_string(form.pageCopies()),
        "   Label Copies: " + std::to_string(form.labelCount()),
    };
    return page;
}

} // namespace sk
