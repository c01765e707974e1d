/*
 * Keeps the print preview's state outside any window. prepare() stores the request and, when a
 * data file is connected, proves it can be opened. begin() measures the printer page, decides
 * whether the surface shows labels, backs up the template's field tables and marks the preview
 * active. draw() paints the page outline and hands one sheet to the print engine, and end() copies
 * the backups back over the tables. LayOutPreview sizes the window's rulers and surface from the
 * screen and the page's proportions.
 */
#include "print/PrintPreview.h"

#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/MessageNumbers.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "platform/FilePath.h"
#include "print/ImportRun.h"
#include "vardata/Datactl.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace sk {
namespace {

// The template's field tables and the backups a preview keeps of them while it is shown.
constexpr std::array<std::pair<const char*, const char*>, 4> kBackups { {
    { "savelbl.dbf", "prevlbl.dbf" },
    { "savelbl.dbt", "prevlbl.dbt" },
    { "saveovl.dbf", "prevovl.dbf" },
    { "saveovl.dbt", "prevovl.dbt" },
} };

int iround(double v)
{
    // Rounds half away from zero, so 508.5 becomes 509 and -0.5 becomes -1.
    return int(std::lround(v));
}

// A data file being proved readable logs nothing.
class SilentLog final : public ImportLog {
public:
    // Discards every status line, so opening the file only reports success or failure.
    void statusAdd(int, const std::string&, int) override { }
};

// `from` copied over `to` through a file beside it renamed into place, so `to` is never left
// half written.
bool replaceWithCopy(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::path part = to;
    part += ".part";
    // The copy goes to `to` plus ".part", so a failed copy leaves `to` as it was.
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec))
        return false;
    fs::rename(part, to, ec);
    if (ec) {
        // A rename that fails removes the part file; `to` keeps its old contents.
        fs::remove(part, ec);
        return false;
    }
    return true;
}

} // namespace

// Example for a 1024x768 screen, an 8.5x11 page and rulers 20 deep. The window is 1014x738, the
// frame is (5,5,894,688) and buttons start at 899. Width limit 864, height limit 658. The page is
// taller than wide, so down = 658 and across = round(8.5/11*658) = 508. Horizontal ruler
// (30,10,508,20), vertical ruler (10,30,20,658), surface (30,30,508,658).
PreviewLayout LayOutPreview(QSize screen, QSizeF page, int rulerDepth)
{
    PreviewLayout l;
    l.window = QRect(0, 0, screen.width() - 10, screen.height() - 30);
    l.frame = QRect(5, 5, l.window.width() - 120, l.window.height() - 50);
    l.buttonsLeft = l.window.width() - 115;
    const QRect& f = l.frame;
    const int hLeft = f.left() + 5 + rulerDepth;
    const int hTop = f.top() + 5;
    const int vLeft = f.left() + 5;
    const int vTop = f.top() + 5 + rulerDepth;
    // A page of zero or negative size is laid out as 8.5 by 11.
    const double pw = page.width() > 0 ? page.width() : 8.5;
    const double ph = page.height() > 0 ? page.height() : 11.0;
    const int widthLimit = f.width() - (hLeft - f.left()) - 5;
    const int heightLimit = f.height() - (vTop - f.top()) - 5;
    int across = 0;
    int down = 0;
    if (ph >= pw) {
        down = heightLimit;
        across = iround(pw / ph * down);
        if (across > widthLimit) {
            across = widthLimit;
            down = iround(ph / pw * across);
        }
    } else {
        // A landscape page fills the width first and shrinks only when the height would overflow.
        across = widthLimit;
        down = iround(ph / pw * across);
        if (down > heightLimit) {
            down = heightLimit;
            across = iround(pw / ph * down);
        }
    }
    // Both sides are at least 1 pixel, even on a screen too small for the frame.
    across = std::max(1, across);
    down = std::max(1, down);
    l.horizontalRuler = QRect(hLeft, hTop, across, rulerDepth);
    l.verticalRuler = QRect(vLeft, vTop, rulerDepth, down);
    l.surface = QRect(vLeft + rulerDepth, hTop + rulerDepth, across, down);
    return l;
}

PrintPreview::PrintPreview(const InteractivePrint& print)
    : print_(print)
{
    measurePage();
}

PrintPreview::~PrintPreview()
{
    // A preview still active when destroyed puts the field tables back.
    if (active_)
        end();
}

const fs::path& PrintPreview::programDir() const
{
    return print_.context->programDir;
}

fs::path PrintPreview::file(const char* name) const
{
    return print_.context->programDir / name;
}

void PrintPreview::measurePage()
{
    page_ = CurrentPrinterPage(print_.printer);
}

bool PrintPreview::prepare(const PreviewRequest& request)
{
    // The request is stored before any early return, so begin() and draw() use it.
    request_ = request;
    // With no data file, or for an automation client, nothing is opened and the window may show.
    if (request.importFile.empty() || request.automation)
        return true;
    Reporter* reporter = print_.context->reporter;
    if (reporter)
        reporter->ShowStatusBox(0, kPreparingToPreview);
    const bool readable = importReadable();
    if (reporter)
        reporter->HideStatusBox();
    return readable;
}

// The connected data file is opened and closed again; a name that is not found says so itself.
bool PrintPreview::importReadable()
{
    const ProgramContext& context = *print_.context;
    // The connection's file name and open mode come from the data file and the current template
    // path.
    const ImportConnection c
        = PrintModeImport(context, request_.importFile, print_.files->CurrentTemplatePath());
    SilentLog log;
    Datactl data(context, log);
    data.connect(c.fileName);
    if (!data.resolveFileName())
        return false;
    const FieldList labels = savedLabels();
    Datactl::OpenOptions options;
    options.mode = c.mode;
    options.tddb = print_.services.tddb;
    if (data.open(labels, options)) {
        data.close();
        return true;
    }
    // The missing-file message is shown only when the file has records and either is not a dBase
    // table or is one opened without the tddb service.
    const bool tableWithoutLibrary = data.isDbase() && !options.tddb;
    if (!data.noRecords() && (tableWithoutLibrary || !data.isDbase()) && context.reporter)
        context.reporter->ShowMessageBox(kMsgImportFileMissing, tableTextFromPath(c.fileName));
    return false;
}

FieldList PrintPreview::savedLabels() const
{
    dbf::DbfTable table;
    FieldList labels;
    // A missing or unopenable label table gives an empty list.
    if (table.open(file("savelbl.dbf")))
        LoadTableIntoFieldList(table, labels, nullptr);
    return labels;
}

bool PrintPreview::labelFieldsTakeData()
{
    // A dBase file name counts as taking data on its own; any other name needs at least one
    // importable label field.
    return isDbaseImportName(request_.importFile) || importableFieldCount(savedLabels(), false) > 0;
}

void PrintPreview::begin()
{
    measurePage();
    draw_ = true;
    // Automation previews and previews without a data file skip the field check.
    const bool withData = !request_.importFile.empty() && !request_.automation;
    if (withData && !labelFieldsTakeData()) {
        if (print_.context->reporter)
            print_.context->reporter->ShowMessageBox(kMsgNoImportableField);
        draw_ = false;
    }
    if (draw_)
        draw_ = savedLabels().count() > 0;
    // Whole-file copies; a backup left by an earlier showing of a table that is gone now must not
    // come back as that table.
    backedUp_ = true;
    // If any copy fails, backedUp_ turns false and end() restores nothing.
    for (const auto& [table, backup] : kBackups) {
        std::error_code ec;
        if (!fs::exists(file(table), ec))
            fs::remove(file(backup), ec);
        else if (!fs::copy_file(file(table), file(backup), fs::copy_options::overwrite_existing, ec))
            backedUp_ = false;
    }
    active_ = true;
    // Set only after the backups, so the flag covers the whole time the tables may change.
    print_.context->flags.buildingPreview = true;
}

RunResult PrintPreview::draw(QImage& surface)
{
    surface.fill(Qt::white);
    // The surface is whitened even when no sheet is drawn.
    if (!draw_ || surface.isNull())
        return {};
    {
        QPainter p(&surface);
        p.setPen(QPen(Qt::black, 0));
        const auto px = [](double inches, double length, int pixels) {
            // A zero page length puts the line at pixel 0.
            return length > 0 ? iround(inches / length * pixels) : 0;
        };
        const int w = surface.width();
        const int h = surface.height();
        const int left = px(page_.minimum.left, page_.width, w);
        // The right and bottom lines mirror the left and top minimum margins. Example: an 8.5 inch
        // page, a 0.25 inch margin and 850 pixels give lines at 25 and 825.
        const int right = px(page_.width - page_.minimum.left, page_.width, w);
        const int top = px(page_.minimum.top, page_.height, h);
        const int bottom = px(page_.height - page_.minimum.top, page_.height, h);
        p.drawLine(left, 0, left, h - 1);
        p.drawLine(right, 0, right, h - 1);
        p.drawLine(0, top, w - 1, top);
        p.drawLine(0, bottom, w - 1, bottom);
    }
    PreviewSheet sheet;
    sheet.job = request_.job;
    if (request_.automation)
        sheet.job.startLabel = 1;
    sheet.importFile = request_.importFile;
    sheet.pageWidthInches = page_.width;
    sheet.minimum = page_.minimum;
    sheet.automation = request_.automation;
    return RunPreviewSheet(print_, sheet, surface);
}

bool PrintPreview::end()
{
    bool restored = true;
    if (backedUp_) {
        for (const auto& [table, backup] : kBackups) {
            std::error_code ec;
            // A table that was absent at begin() has no backup and is left as it is.
            if (!fs::exists(file(backup), ec))
                continue;
            // Each table is replaced through a part file, so a failed restore leaves it whole.
            if (!replaceWithCopy(file(backup), file(table)))
                restored = false;
        }
    }
    backedUp_ = false;
    active_ = false;
    // Cleared even when a restore failed, so the preview is never left marked active.
    print_.context->flags.buildingPreview = false;
    return restored;
}

} // namespace sk
