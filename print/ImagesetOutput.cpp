/*
 * Implements the Imagesetting Options dialog over the template's formdata.dbf record. The bar
 * growth is clamped to -25..25 and stored in the record when Save As TIF is clicked. Before
 * drawing, the printer's resolution is compared with the resolution of the template's printer
 * class. SaveAsTif then holds the working-set lock and reads the label layer from savelbl.dbf. It
 * builds a renderer and a field preparer as for printing, draws one label and writes it as a TIFF
 * file.
 */
#include "print/ImagesetOutput.h"

#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/WorkingSetLock.h"
#include "print/FieldPreparation.h"
#include "print/Imgset.h"
#include "print/SysPrint.h"
#include "render/TemplateBarcodeArtist.h"

#include <QFile>

#include <algorithm>

namespace sk {
namespace {

FormData formOf(const InteractivePrint& print)
{
    // A new record is opened on each call, so each caller reads the record as it stands at that
    // moment.
    return FormData(print.context->programDir / "formdata.dbf", print.context->reporter);
}

int detectedClassOf(TSysPrinter& printer)
{
    try {
        printer.printerIndex();
        return DetectPrinterClass(printer.driver(), printer.resolution());
    } catch (const PrinterError&) {
        // Any printer error makes detection fall back to class 4.
        return 4;
    }
}

int printerClassOf(const InteractivePrint& print)
{
    // The detected class is passed to the record's printerClass, and the record's answer is what
    // is used.
    return formOf(print).printerClass(detectedClassOf(*print.printer));
}

// The label layer as the template's table holds it (the window wrote its list back first).
FieldList labelFields(const ProgramContext& context)
{
    FieldList fields;
    dbf::DbfTable table;
    if (table.open(context.programDir / "savelbl.dbf"))
        LoadTableIntoFieldList(table, fields, context.reporter);
    return fields;
}

// TrueType mode needs the barcode font of every barcode field.
bool barcodeFontsLoad(const InteractivePrint& print, const FieldList& fields, int printerClass)
{
    // With no font loader or the flag off, fonts are not required, and the result is true.
    if (!print.services.loadFont || !print.context->flags.loadBarcodeFonts)
        return true;
    // Non-barcode fields pass; all_of stops at the first barcode font that fails to load.
    return std::all_of(fields.entries().begin(), fields.entries().end(), [&](const pFastRec& f) {
        return !isLinearBarcodeType(f.type)
            || print.services.loadFont(int(f.type), int(f.density), printerClass);
    });
}

} // namespace

ImagesetOptions::ImagesetOptions(const InteractivePrint& print)
    : print_(print)
    , barGrowth_(std::clamp(formOf(print).correction(), kMinBarGrowth, kMaxBarGrowth))
{
}

void ImagesetOptions::setBarGrowth(int pixels)
{
    barGrowth_ = std::clamp(pixels, kMinBarGrowth, kMaxBarGrowth);
}

int ImagesetOptions::drawingResolution() const
{
    // This can throw PrinterError; for example, a 2400 dpi printer draws at 1200.
    return std::min(1200, print_.printer->pageGeometry().dpiX);
}

int ImagesetOptions::classResolution() const
{
    return ClassResolution(printerClassOf(print_));
}

void ImagesetOptions::refuse(const std::string& why) const
{
    if (print_.context->reporter)
        print_.context->reporter->ShowText(why);
}

// The question has a fixed text, asked with OK and Cancel; its Cancel stops no print run.
bool ImagesetOptions::resolutionAccepted() const
{
    int drawing = 0;
    try {
        drawing = drawingResolution();
    } catch (const PrinterError&) {
        return true; // SaveAsTif says why there is nothing to draw on
    }
    Reporter* reporter = print_.context->reporter;
    if (drawing == classResolution() || !reporter)
        return true;
    // The cancel flag is saved and restored, so answering Cancel here does not stop a running
    // print.
    const bool cancelBefore = reporter->cancelRequested();
    const bool yes = reporter->ShowMessageBox(-1, kImagesetMismatchQuestion, true) == BoxResult::Ok;
    reporter->setCancelRequested(cancelBefore);
    return yes;
}

ImagesetResult ImagesetOptions::SaveAsTifClick(const FileChooser& chooseFile)
{
    FormData form = formOf(print_);
    // The bar growth is stored before the question is asked, so it stays changed even when the
    // save is declined. templateChanged_ is set only if the record accepted the new value.
    if (form.correction() != barGrowth_ && form.setCorrection(barGrowth_))
        templateChanged_ = true;
    if (!resolutionAccepted())
        return ImagesetResult::Declined;
    const std::optional<std::filesystem::path> file = chooseFile ? chooseFile() : std::nullopt;
    // Having no chooser and receiving an empty path are both treated as a cancelled dialog.
    if (!file || file->empty())
        return ImagesetResult::NoFile;
    return SaveAsTif(*file);
}

ImagesetResult ImagesetOptions::SaveAsTif(const std::filesystem::path& file)
{
    const ProgramContext& context = *print_.context;
    Reporter* reporter = context.reporter;
    // The lock is held until the function returns, which covers reading the tables and writing the
    // file.
    const WorkingSetLock lock(context.programDir, ReportedWorkingSetWait(reporter));
    if (!lock.held()) {
        refuse(lock.error());
        return ImagesetResult::NotWritten;
    }
    const FormData form = formOf(print_);
    ImagesetRequest request;
    try {
        request.printerDpi = print_.printer->pageGeometry().dpiX;
    } catch (const PrinterError& e) {
        refuse(e.what());
        return ImagesetResult::NotWritten;
    }
    request.printerClass = printerClassOf(print_);
    request.barGrowth = barGrowth_;
    request.labelWidth = form.labelWidth();

    FieldList fields = labelFields(context);
    DensityTable density;
    LoadDensityTable(density, context);
    TemplateBarcodeArtist artist(density);
    Pdf417Maker pdf417;
    DrawState state;
    state.programDir = context.programDir;
    state.reporter = reporter;
    // The scale is the drawing dpi over 96; for example, 600 dpi gives 6.25.
    state.printerScale = std::min(1200, request.printerDpi) / 96.0;
    if (print_.services.textScalePercent)
        state.printTextScale = print_.services.textScalePercent(request.printerClass) / 100.0;
    // Bitmap barcodes are drawn when the record is not in TrueType mode or when any barcode font
    // fails to load.
    state.bitmapBarcodes = !form.trueType() || !barcodeFontsLoad(print_, fields, request.printerClass);
    if (print_.files)
        state.templateVersion = print_.files->CurrentTemplateVersion();
    LabelRenderer renderer(state, &artist, &pdf417);
    VarDataContext vars;
    vars.reporter = reporter;
    vars.clock = context.clock;
    vars.formats = DateTimeFormats::fromSystem();
    TemplateFieldPreparer preparer(vars);
    // startRun prepares the serials before the single label is drawn, as the start of a print run
    // does.
    preparer.startRun(fields);

    const QImage image = RenderImagesetLabel(request, fields, renderer, preparer, {});
    // A null image returns NotWritten without calling refuse.
    if (image.isNull())
        return ImagesetResult::NotWritten;
    QString error;
    // The path is converted from its narrow-string form so that Qt receives a QString file name.
    if (!SaveImagesetTif(image, QFile::decodeName(file.string().c_str()), &error)) {
        refuse("The TIF file cannot be written: " + file.string() + " (" + error.toStdString() + ")");
        return ImagesetResult::NotWritten;
    }
    return ImagesetResult::Written;
}

} // namespace sk
