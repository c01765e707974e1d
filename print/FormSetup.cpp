/*
 * Drives the Form Setup dialog's logic over two ruler axes, one across and one down. show loads
 * the axes from formdata.dbf and sets the page and its minimum margins from the printer, and it
 * sets the units. On the first showing it also captures the values and copies the record to a
 * backup file. Edit-box text is turned into inches by the unit factor and passed through the axis
 * setters. ok re-applies the rules and writes the record. cancel restores the captured values and
 * copies the backup back over the record.
 */
#include "print/FormSetup.h"

#include "model/FieldList.h"
#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "print/SysPrint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace sk {
namespace fs = std::filesystem;

namespace {

// The upper limits that setCount clamps to, for the column count and the row count.
constexpr int kMostColumns = 20;
constexpr int kMostRows = 100;
// A field that ends exactly at the label edge still fits, even if its stored decimal reads a hair
// over.
constexpr double kFitSlack = 1e-9; // stored decimals are not exact binary fractions

} // namespace

PrinterPage CurrentPrinterPage(TSysPrinter* printer)
{
    PrinterPage page;
    // With no printer the default page is kept: 8.5 by 11 with zero margins.
    if (printer == nullptr)
        return page;
    try {
        // The fields of page are only set after every printer call has succeeded, so a thrown
        // error leaves the default page whole.
        const PageGeometry geometry = printer->pageGeometry();
        const QSizeF size = PageSizeFromPaperCode(printer->paperSize(), printer->landscape(), geometry);
        page.width = size.width();
        page.height = size.height();
        page.minimum = MinimumMarginsFor(size, geometry);
    } catch (const PrinterError&) {
        // A printer without a device mode: the Letter page without an unprintable edge.
    }
    return page;
}

double ParseFormNumber(std::string_view text)
{
    // Leading blanks are skipped as a standard conversion does; the rest converts as far as it can.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return 0.0;
    text.remove_prefix(first);
    // The sign is handled here because from_chars does not accept a leading '+'.
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result
        = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

bool FormBoxAcceptsKey(char key)
{
    // Neither a minus sign nor a comma is accepted, so a typed number has no sign.
    return (key >= '0' && key <= '9') || key == '.' || key == '\b';
}

std::string FormatFormNumber(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

int FieldFitFailure(const FieldList& fields, double labelWidth, double labelHeight)
{
    for (const pFastRec& field : fields.entries()) {
        double right = field.right;
        if (field.type == FieldType::Line)
            right = field.left + field.length * std::cos(field.rotation * std::numbers::pi / 180.0);
        // For each field the width is checked before the height, and the first field that fails
        // decides the message.
        if (right > labelWidth + kFitSlack)
            return kMsgFieldTooWide;
        if (field.bottom > labelHeight + kFitSlack)
            return kMsgFieldTooHigh;
    }
    return 0;
}

FormSetup::FormSetup(FormSetupEnv& env, FormRulerAxis& across, FormRulerAxis& down)
    : env_(env)
    , across_(across)
    , down_(down)
{
}

void FormSetup::loadAxes()
{
    // Each load and save opens its own record on formdata.dbf.
    const FormData record(env_.programDir / kFormDataFile, env_.reporter);
    across_.load(record, FormRulerOrientation::Horizontal);
    down_.load(record, FormRulerOrientation::Vertical);
}

bool FormSetup::saveAxes()
{
    FormData record(env_.programDir / kFormDataFile, env_.reporter);
    // Both saves run before their results are combined, so a failure across still lets down be
    // written.
    const bool acrossSaved = across_.save(record, FormRulerOrientation::Horizontal);
    const bool downSaved = down_.save(record, FormRulerOrientation::Vertical);
    return acrossSaved && downSaved;
}

void FormSetup::show()
{
    loadAxes();
    page_ = CurrentPrinterPage(env_.printer);
    // The page lengths are set before the minimum margins because setMinimumMargin clamps to the
    // page length.
    across_.setPageLength(page_.width);
    down_.setPageLength(page_.height);
    across_.setMinimumMargin(page_.minimum.left);
    down_.setMinimumMargin(page_.minimum.top);
    if (env_.settings != nullptr)
        setAutoFitting(env_.settings->get(setting::program::formErrCtl));
    // The program-wide unit takes precedence; without it, the record's stored unit is used.
    centimetres_ = env_.centimetres != nullptr
        ? *env_.centimetres
        : FormData(env_.programDir / kFormDataFile, nullptr).unitsAreCentimetres();
    across_.setUnitFactor(factor());
    down_.setUnitFactor(factor());
    // Later showings before hidden keep the first capture and the first backup.
    if (captured_)
        return;
    const auto values = [](const FormRulerAxis& a) {
        return std::array<double, 4> { a.margin(), a.labelSize(), a.pitch(), double(a.count()) };
    };
    // The captured arrays hold margin, label size, pitch and count in that order; cancel reads
    // them back in the same order.
    Captured c { across_.autoFit(), {}, {} };
    std::ranges::copy(values(across_), c.acrossValues);
    std::ranges::copy(values(down_), c.downValues);
    captured_ = c;
    std::error_code ec;
    // A failed backup copy is ignored, since the error code is not checked.
    fs::copy_file(env_.programDir / kFormDataFile, env_.programDir / kFormBackupFile,
        fs::copy_options::overwrite_existing, ec);
}

FormRulerAxis& FormSetup::axisOf(FormBox box)
{
    // The non-const overload defers to the const one, so the box-to-axis mapping lives in one
    // switch.
    return const_cast<FormRulerAxis&>(std::as_const(*this).axisOf(box));
}

const FormRulerAxis& FormSetup::axisOf(FormBox box) const
{
    switch (box) {
    case FormBox::Columns:
    case FormBox::ColumnOffset:
    case FormBox::LabelWidth:
    case FormBox::LeftMargin:
        return across_;
    default:
        return down_;
    }
}

std::string FormSetup::text(FormBox box) const
{
    const FormRulerAxis& axis = axisOf(box);
    switch (box) {
    case FormBox::Columns:
    case FormBox::Rows:
        return std::to_string(axis.count());
    case FormBox::ColumnOffset:
    case FormBox::RowOffset:
        // With one label on the axis the pitch means nothing: the box shows the label size.
        return FormatFormNumber((axis.count() > 1 ? axis.pitch() : axis.labelSize()) * factor());
    case FormBox::LabelWidth:
    case FormBox::LabelHeight:
        return FormatFormNumber(axis.labelSize() * factor());
    case FormBox::LeftMargin:
    case FormBox::TopMargin:
        return FormatFormNumber(axis.margin() * factor());
    }
    return {};
}

bool FormSetup::enabled(FormBox box) const
{
    if (box == FormBox::ColumnOffset || box == FormBox::RowOffset)
        return axisOf(box).count() > 1;
    return true;
}

void FormSetup::setCount(FormRulerAxis& axis, int value, int most)
{
    // A count of 0 would divide the page by nothing; the record holds 1..20 columns, 1..100 rows.
    axis.setCount(std::clamp(value, 1, most));
    // A pitch that shows as 0.000, such as 0.0004 in, is replaced by the label size so that more
    // than one label does not stack in one place.
    if (axis.count() > 1 && FormatFormNumber(axis.pitch() * factor()) == FormatFormNumber(0.0))
        axis.setPitchTyped(axis.labelSize());
}

void FormSetup::setText(FormBox box, std::string_view text)
{
    const double value = ParseFormNumber(text);
    FormRulerAxis& axis = axisOf(box);
    switch (box) {
    case FormBox::Columns:
        // The parsed value is truncated, so "3.7" sets 3 columns; clamping then keeps it within
        // 1..20.
        return setCount(axis, int(value), kMostColumns);
    case FormBox::Rows:
        return setCount(axis, int(value), kMostRows);
    case FormBox::ColumnOffset:
    case FormBox::RowOffset:
        // An offset typed into a disabled box, with only one label on the axis, is dropped.
        if (!enabled(box))
            return;
        // Dividing by the factor stores inches; for example, 5.08 cm becomes 2.0.
        axis.setPitchTyped(value / factor());
        return;
    case FormBox::LabelWidth:
    case FormBox::LabelHeight:
        return axis.setLabelSize(value / factor());
    case FormBox::LeftMargin:
    case FormBox::TopMargin:
        return axis.setMargin(value / factor());
    }
}

void FormSetup::setCentimetres(bool on)
{
    centimetres_ = on;
    if (env_.centimetres != nullptr)
        *env_.centimetres = on;
    // The unit is written to the record at once as well as to the program-wide flag, so later
    // showings read it from there.
    FormData(env_.programDir / kFormDataFile, env_.reporter).setUnits(on);
    across_.setUnitFactor(factor());
    down_.setUnitFactor(factor());
}

void FormSetup::setAutoFitting(bool on)
{
    across_.setAutoFit(on);
    down_.setAutoFit(on);
}

std::string FormSetup::minimumMarginText(FormRulerOrientation axis) const
{
    const double inches = axis == FormRulerOrientation::Horizontal ? page_.minimum.left : page_.minimum.top;
    char buffer[64];
    if (centimetres_)
        std::snprintf(buffer, sizeof buffer, "%.3f", inches * 2.54);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", inches);
    return buffer;
}

void FormSetup::report(int message) const
{
    if (env_.reporter != nullptr)
        env_.reporter->ShowMessageBox(message);
}

bool FormSetup::ok()
{
    int failure = 0;
    // The fit check runs only when auto fitting is on and a label layer is given.
    if (autoFitting() && env_.labelFields != nullptr)
        failure = FieldFitFailure(*env_.labelFields, across_.labelSize(), down_.labelSize());
    if (failure != 0) {
        report(failure);
        // The record is written even when the check fails, so the typed values are kept while the
        // dialog stays open.
        saveAxes();
        return false;
    }
    // The boxes' values once more through the rules, in the order the record has always been
    // stored: counts, offsets (as typed), top margin, left margin.
    const double acrossPitch = across_.pitch();
    const double downPitch = down_.pitch();
    setCount(across_, across_.count(), kMostColumns);
    setCount(down_, down_.count(), kMostRows);
    if (across_.count() > 1)
        across_.setPitchTyped(acrossPitch);
    if (down_.count() > 1)
        down_.setPitchTyped(downPitch);
    down_.setMargin(down_.margin());
    across_.setMargin(across_.margin());
    saveAxes();
    if (env_.settings != nullptr)
        env_.settings->set(setting::program::formErrCtl, autoFitting());
    return true;
}

void FormSetup::cancel()
{
    if (captured_) {
        const Captured& c = *captured_;
        setAutoFitting(c.autoFit);
        // assign puts back all four values together, in the order the capture stored them.
        across_.assign(c.acrossValues[0], c.acrossValues[1], c.acrossValues[2], int(c.acrossValues[3]));
        down_.assign(c.downValues[0], c.downValues[1], c.downValues[2], int(c.downValues[3]));
    }
    std::error_code ec;
    const fs::path backup = env_.programDir / kFormBackupFile;
    // Without a backup, only the axes are restored and formdata.dbf stays as it is.
    if (fs::is_regular_file(backup, ec))
        fs::copy_file(backup, env_.programDir / kFormDataFile, fs::copy_options::overwrite_existing, ec);
}

void FormSetup::newLayout()
{
    const auto reset = [this](FormRulerAxis& axis) {
        axis.setCount(1);
        axis.setMargin(ParseFormNumber("0.0"));
        // The edit boxes held these as six characters with three decimals.
        const double rest = ParseFormNumber(FormatFormNumber(axis.pageLength() - axis.margin()));
        // The pitch is set before the label size; with the count at 1, the label size is capped by
        // the page length.
        axis.setPitchTyped(rest);
        axis.setLabelSize(rest);
    };
    reset(across_);
    reset(down_);
}

bool FormSetup::openLayout(const std::string& path)
{
    if (env_.files == nullptr || !env_.files->OpenFormLayout(path))
        return false;
    // show reloads the axes from the record that the opened layout wrote.
    show(); // the capture of this showing stays: Cancel still puts back what was there before
    return true;
}

bool FormSetup::saveLayout()
{
    // The file receives the layout on screen, not the one the dialog was opened with.
    saveAxes();
    // Without file commands the result is false, even though the axes were saved.
    return env_.files != nullptr && env_.files->SaveFormLayout();
}

bool FormSetup::saveLayoutAs(const std::string& path)
{
    saveAxes();
    return env_.files != nullptr && env_.files->SaveFormLayoutAs(path);
}

SheetLayout FormSetup::sheet() const
{
    // The margins are the stored ones, measured from the paper edge, with no minimum margin
    // subtracted as LabelPosition does.
    SheetLayout s;
    s.columns = across_.count();
    s.rows = down_.count();
    s.colOffset = across_.pitch();
    s.rowOffset = down_.pitch();
    s.leftMargin = across_.margin();
    s.topMargin = down_.margin();
    s.labelWidth = across_.labelSize();
    s.labelHeight = down_.labelSize();
    return s;
}

} // namespace sk
