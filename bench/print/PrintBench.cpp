// Printing speed and memory: a 30-up address sheet (2.625 x 1 in labels, 3 x 10 on US Letter),
// each label with a merged name, a Code 128 of a merged 12-character value and a serial, printed
// to PDF. One run per process, so the peak resident size belongs to that run alone.
//
//   bench_print printmode <threads> <program dir> <template.lbz> <data file> <out.pdf>
//                                                      print mode's own entry, as kov3_32 runs
//                                                      `<template>/<data file>`; threads 1 or 2
//   bench_print engine <labels> <data.csv> <out.pdf>   the print engine onto the PDF printer
//   bench_print writer <labels> <data.csv> <out.pdf>   the same page content recorded and
//                                                      written by Qt's PDF writer and by ours
//                                                      (<out.pdf>.own.pdf), CPU seconds of each
//   bench_print cairo <labels> <data.csv> <qt.pdf> <cairo.pdf> <cairo-one-path.pdf>
//                                                      the writer's pages recorded, each played
//                                                      onto Qt's PDF writer and onto cairo's PDF
//                                                      surface (call by call, and with a label's
//                                                      bars as one path): CPU seconds of each
//   SK_BENCH_PDF_WRITER=qt                             print mode writes with Qt's PDF writer
//
// The data file has one record per line: name,value,serial (the serial column is for peers
// that cannot count; the engine's serial field counts by itself). Records are read one at a
// time as labels need them, as a merge from a file does.
#include "CairoPdf.h"
#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "model/FieldList.h"
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "platform/print/PageRecording.h"
#include "platform/print/PdfDocument.h"
#include "print/FieldPreparation.h"
#include "print/PrintMode.h"
#include "print/Prtctl.h"
#include "print/SysPrint.h"
#include "render/Fldsbox.h"
#include "render/TemplateBarcodeArtist.h"
#include "vardata/Serials.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

using namespace sk;

namespace {

const SheetLayout kSheet { 3, 10, 2.75, 1.0, 0.1875, 0.5, 2.625, 1.0 };

struct Record {
    std::string name;
    std::string value;
    std::string serial;
};

// The data file, one record per call; wraps around at its end.
class RecordReader {
public:
    explicit RecordReader(const std::string& path)
        : path_(path)
        , in_(path)
    {
    }
    bool ok() const { return bool(in_); }
    const Record& next()
    {
        if (!std::getline(in_, line_)) {
            in_.clear();
            in_.seekg(0);
            std::getline(in_, line_);
        }
        const size_t a = line_.find(',');
        const size_t b = line_.find(',', a + 1);
        record_.name.assign(line_, 0, a);
        record_.value.assign(line_, a + 1, b - a - 1);
        record_.serial.assign(line_, b + 1);
        return record_;
    }

private:
    std::string path_;
    std::ifstream in_;
    std::string line_;
    Record record_;
};

long peakResidentKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

pFastRec textField(double left, double top, std::string_view data, int points)
{
    pFastRec f;
    f.type = FieldType::Text;
    f.left = left;
    f.top = top;
    setFieldData(f, data, VarDataContext {});
    f.mainFont = { "DejaVu Sans", points, 0, kBlack, 0 };
    f.hriFont = f.mainFont;
    f.attr.width = 0;
    return f;
}

// The template of the run, held in memory: no tables to copy, nothing to save.
class SheetTemplate final : public PrintTemplate {
public:
    SheetTemplate()
    {
        labels_.appendEntry(textField(0.12, 0.06, "", 10)); // merged name
        pFastRec code;
        code.type = FieldType::Code128;
        code.density = Density::Medium;
        code.left = 0.12;
        code.top = 0.34;
        code.mainFont = { "", 30, 0, kBlack, 0 };
        code.hriFont = { "DejaVu Sans Mono", 7, 0, kBlack, 0 };
        code.options.set(std128);
        code.options.set(SubSetABC);
        code.options.set(hri128bot);
        labels_.appendEntry(code); // merged value
        labels_.appendEntry(textField(1.9, 0.06, "!000001!", 8)); // serial
        int n = 0;
        for (pFastRec& f : labels_.entries())
            f.fieldNum = ++n;
    }
    SheetLayout sheet() override { return kSheet; }
    int printerClass() override { return 0; }
    void prepareWorkTables() override { }
    FieldList loadLabelFields() override { return labels_; }
    FieldList loadOverlayFields() override { return {}; }
    void storeWorkFields(const FieldList&, const FieldList&) override { }
    void keepSerials(const FieldList&, const FieldList&) override { }
    bool setAutoFitting(bool) override { return false; }

private:
    FieldList labels_;
};

// The merge: each label takes the next record's name and value into its first two fields, then
// the program's own preparation runs (serials, check characters, font strings).
class MergingPreparer final : public FieldPreparer {
public:
    MergingPreparer(FieldPreparer& inner, RecordReader& records, const VarDataContext& vars)
        : inner_(inner)
        , records_(records)
        , vars_(vars)
    {
    }
    void startRun(FieldList& fields) override { inner_.startRun(fields); }
    std::optional<std::string> takeSerials(FieldList& fields) override { return inner_.takeSerials(fields); }
    void refresh(FieldList& fields) override
    {
        if (fields.entries().size() >= 2) {
            if (needRecord_) {
                const Record& r = records_.next();
                setFieldData(fields.entries()[0], r.name, vars_);
                setFieldData(fields.entries()[1], r.value, vars_);
                needRecord_ = false;
            }
        }
        inner_.refresh(fields);
    }
    void advance(FieldList& fields) override
    {
        inner_.advance(fields);
        if (!fields.entries().empty())
            needRecord_ = true;
    }

private:
    FieldPreparer& inner_;
    RecordReader& records_;
    const VarDataContext& vars_;
    bool needRecord_ = true;
};

int runEngine(int labels, RecordReader& records, const QString& out)
{
    ProgramContext context;
    context.programDir = QCoreApplication::applicationDirPath().toStdString();
    DensityTable density;
    if (!LoadDensityTable(density, context)) {
        std::fprintf(stderr, "no density table beside the program\n");
        return 1;
    }
    DrawState state;
    state.programDir = context.programDir;
    state.bitmapBarcodes = true;
    TemplateBarcodeArtist artist(density);
    Pdf417Maker pdf417(nullptr);
    LabelRenderer renderer(state, &artist, &pdf417);

    VarDataContext vars;
    TemplateFieldPreparer program(vars);
    MergingPreparer preparer(program, records, vars);
    SheetTemplate tmpl;
    PrintEngine engine(tmpl, preparer, renderer, nullptr);
    EngineOptions options;
    options.sendNotice = false;
    options.statusLog = false;
    engine.setOptions(options);

    TSysPrinter printer(nullptr);
    printer.pdf().setOutputFile(out);
    printer.printerIndex();
    PrintJob job;
    job.labelsToPrint = labels;
    const RunResult run = engine.Print(printer, job);
    if (run.failed || run.labelsPrinted != labels) {
        std::fprintf(stderr, "run failed: %s (%d labels)\n", run.error.c_str(), run.labelsPrinted);
        return 1;
    }
    return 0;
}

// The floor's page content: each label gets its name and serial as text and 46 bars (a
// 12-character Code 128: 15 symbols of 3 bars, plus the stop's extra bar) from the value's bytes.
class WriterContent {
public:
    static constexpr int kDpi = 600;

    WriterContent()
    {
        nameFont_.setPointSizeF(10);
        serialFont_.setPointSizeF(8);
    }

    // The label at position `onSheet` of its sheet.
    void draw(QPainter& p, const Record& r, int onSheet) const
    {
        constexpr double dpi = kDpi;
        const double x = (kSheet.leftMargin + (onSheet % kSheet.columns) * kSheet.colOffset) * dpi;
        const double y = (kSheet.topMargin + (onSheet / kSheet.columns) * kSheet.rowOffset) * dpi;
        p.setFont(nameFont_);
        p.drawText(QPointF(x + 0.12 * dpi, y + 0.2 * dpi), QString::fromLatin1(r.name.c_str()));
        p.setFont(serialFont_);
        p.drawText(QPointF(x + 1.9 * dpi, y + 0.2 * dpi), QString::fromLatin1(r.serial.c_str()));
        const double module = 0.01 * dpi; // 10 mil
        double bx = x + 0.12 * dpi;
        for (int bar = 0; bar < 46; ++bar) {
            const int b = static_cast<unsigned char>(r.value[size_t(bar) % r.value.size()]);
            const double w = (1 + b % 4) * module;
            p.fillRect(QRectF(bx, y + 0.34 * dpi, w, 0.42 * dpi), Qt::black);
            bx += w + (1 + (b / 4) % 4) * module;
        }
    }

private:
    QFont nameFont_ { QStringLiteral("DejaVu Sans") };
    QFont serialFont_ { QStringLiteral("DejaVu Sans") };
};

const int kLabelsPerSheet = kSheet.columns * kSheet.rows;

// Thread CPU seconds, so that each writer's share of one run can be told apart.
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Thread CPU seconds charged to whoever ran since the last charge.
class CpuLedger {
public:
    void charge(double& to)
    {
        const double now = threadCpuSeconds();
        to += now - last_;
        last_ = now;
    }

private:
    double last_ = threadCpuSeconds();
};

// The content's labels drawn a sheet at a time into page recordings, as the PDF printer records
// its pages, each handed to `write(page, index)`; the drawing is charged to `recordCpu`.
template <typename Write>
int recordSheets(int labels, RecordReader& records, const PageFormat& format, CpuLedger& ledger,
    double& recordCpu, Write write)
{
    const WriterContent content;
    int pages = 0;
    for (int first = 0; first < labels; first += kLabelsPerSheet) {
        PageRecording page(format);
        {
            QPainter p(&page);
            for (int i = first; i < std::min(labels, first + kLabelsPerSheet); ++i)
                content.draw(p, records.next(), i - first);
        }
        ledger.charge(recordCpu);
        write(page, pages++);
    }
    return pages;
}

// The floor: the same page content with nothing but the painter's calls, recorded a page at a
// time as the PDF printer records it and written by both PDF writers (Qt's through a painter,
// ours from the recorded calls) in one run.
int runWriter(int labels, RecordReader& records, const QString& out)
{
    constexpr int dpi = WriterContent::kDpi;
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    QPdfWriter writer(out);
    writer.setResolution(dpi);
    writer.setPageLayout(layout);
    QPainter qtPainter(&writer);
    QFile ownFile(out + QStringLiteral(".own.pdf"));
    if (!ownFile.open(QIODevice::WriteOnly))
        return 1;
    PdfDocumentWriter own(ownFile, QSizeF(layout.fullRectPoints().size()), dpi, QStringLiteral("bench"));
    // SK_BENCH_ZLIB_LEVEL tries another compression level for our writer.
    if (const int level = qEnvironmentVariableIntValue("SK_BENCH_ZLIB_LEVEL"); level > 0)
        own.setCompressionLevel(level);
    const PageFormat format { dpi, int(8.5 * dpi), 11 * dpi };
    // SK_BENCH_WRITER=own leaves Qt's writer out (an empty document), for profiling ours alone.
    const bool qtToo = qgetenv("SK_BENCH_WRITER") != "own";
    double recordCpu = 0, qtCpu = 0, ownCpu = 0;
    CpuLedger ledger;
    const int pages
        = recordSheets(labels, records, format, ledger, recordCpu, [&](const PageRecording& page, int index) {
              if (qtToo) {
                  if (index > 0)
                      writer.newPage();
                  page.play(qtPainter);
              }
              ledger.charge(qtCpu);
              own.writePage(page.calls());
              ledger.charge(ownCpu);
          });
    const bool qtOk = qtPainter.end();
    ledger.charge(qtCpu);
    const bool ownOk = own.finish();
    ledger.charge(ownCpu);
    ownFile.close();
    std::printf(
        "writer   pages=%d record_cpu_s=%.3f qt_writer_cpu_s=%.3f own_writer_cpu_s=%.3f qt_bytes=%lld "
        "own_bytes=%lld\n",
        pages, recordCpu, qtCpu, ownCpu, static_cast<long long>(QFileInfo(out).size()),
        static_cast<long long>(ownFile.size()));
    return qtOk && ownOk ? 0 : 1;
}

// The same content's pages drawn into recordings (as the print engine's pages are), each played
// onto Qt's PDF writer (as the PDF printer does), onto cairo's PDF surface call by call, and onto
// cairo's again with the bars of a label filled as one path; one after the other on this one
// thread: the CPU seconds of each writer on the same recorded pages.
int runCairo(int labels, RecordReader& records, const QString& qtOut, const std::string& cairoOut,
    const std::string& mergedOut)
{
    if (!bench::CairoPdf::available()) {
        std::printf("cairo    skipped: the build has no cairo (install libcairo2-dev and configure again)\n");
        return 0;
    }
    const QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
    const QRectF points = layout.fullRect(QPageLayout::Point);
    const PageFormat format { WriterContent::kDpi,
        int(std::lround(points.width() * WriterContent::kDpi / 72)),
        int(std::lround(points.height() * WriterContent::kDpi / 72)) };
    std::unique_ptr<bench::CairoPdf> cairo
        = bench::CairoPdf::open(cairoOut, points.width(), points.height(), format.dpi, false);
    std::unique_ptr<bench::CairoPdf> merged
        = bench::CairoPdf::open(mergedOut, points.width(), points.height(), format.dpi, true);
    if (!cairo || !merged) {
        std::fprintf(stderr, "cannot write %s or %s\n", cairoOut.c_str(), mergedOut.c_str());
        return 1;
    }
    QPdfWriter writer(qtOut);
    writer.setResolution(format.dpi);
    writer.setPageLayout(layout);
    QPainter qt(&writer);
    double recordCpu = 0, qtCpu = 0, cairoCpu = 0, mergedCpu = 0;
    CpuLedger ledger;
    const int pages
        = recordSheets(labels, records, format, ledger, recordCpu, [&](const PageRecording& page, int index) {
              if (index > 0)
                  writer.newPage();
              page.play(qt);
              ledger.charge(qtCpu);
              cairo->play(page);
              ledger.charge(cairoCpu);
              merged->play(page);
              ledger.charge(mergedCpu);
          });
    const bool qtEnded = qt.end();
    ledger.charge(qtCpu);
    const bool cairoEnded = cairo->finish();
    ledger.charge(cairoCpu);
    const bool mergedEnded = merged->finish();
    ledger.charge(mergedCpu);
    std::printf("cairo    labels=%d pages=%d cpu_seconds: recording=%.2f qt_writer=%.2f cairo=%.2f "
                "cairo_bars_as_one_path=%.2f (cairo/qt %.2f and %.2f)\n",
        labels, pages, recordCpu, qtCpu, cairoCpu, mergedCpu, cairoCpu / qtCpu, mergedCpu / qtCpu);
    return qtEnded && cairoEnded && mergedEnded ? 0 : 1;
}

// Print mode as `kov3_32 <template>/<data file>` starts it: the template opened into the working
// set of `programDir`, the data file read with its scan pass, the serials kept and the template
// saved, the document written by the PDF printer.
int runPrintMode(int threads, const char* programDir, const char* templateFile, const char* dataFile,
    const char* out, int& labels)
{
    MessageCatalogue catalogue;
    catalogue.loadFile(std::filesystem::path(programDir) / "KOV3.MSG");
    UnattendedPresenter presenter;
    Reporter reporter(catalogue, presenter);
    Settings settings(programDir);
    settings.set(setting::program::templatePath, templateFile);
    settings.ini().writeString("PROGRAM", "PdfOutput", out);
    ProgramContext context;
    context.programDir = programDir;
    context.settings = &settings;
    context.reporter = &reporter;
    context.flags.printMode = true;
    context.flags.templateName = templateFile;
    context.flags.importFileOverride = dataFile;
    PrintModeServices services;
    services.printThreads = threads;
    // SK_BENCH_PDF_WRITER=qt writes with Qt's PDF writer, to compare it with ours.
    services.qtPdfWriter = qgetenv("SK_BENCH_PDF_WRITER") == "qt";
    const PrintModeResult result = RunPrintMode(context, services);
    labels = result.labelsPrinted;
    if (result.exitStatus != 0)
        std::fprintf(stderr, "print mode ended with %d: %s\n", result.exitStatus, result.message.c_str());
    return result.exitStatus;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 7 && std::string(argv[1]) == "printmode") {
        QElapsedTimer timer;
        timer.start();
        int labels = 0;
        const int status = runPrintMode(std::atoi(argv[2]), argv[3], argv[4], argv[5], argv[6], labels);
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("printmode threads=%s labels=%d seconds=%.2f labels_per_second=%.0f peak_rss_mb=%.1f\n",
            argv[2], labels, seconds, labels / seconds, peakResidentKb() / 1024.0);
        return status;
    }
    const bool cairoMode = argc == 7 && std::string(argv[1]) == "cairo";
    if (argc != 5 && !cairoMode) {
        std::fprintf(stderr,
            "usage: bench_print engine|writer <labels> <data.csv> <out.pdf>\n"
            "       bench_print cairo <labels> <data.csv> <qt.pdf> <cairo.pdf> <cairo-one-path.pdf>\n"
            "       bench_print printmode <threads> <program dir> <template.lbz> <data file> <out.pdf>\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int labels = std::atoi(argv[2]);
    RecordReader records(argv[3]);
    if (!records.ok() || labels <= 0) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[4]);
    if (cairoMode)
        return runCairo(labels, records, out, argv[5], argv[6]);
    QElapsedTimer timer;
    timer.start();
    const int status = mode == "writer" ? runWriter(labels, records, out) : runEngine(labels, records, out);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-8s labels=%d seconds=%.2f labels_per_second=%.0f peak_rss_mb=%.1f\n", mode.c_str(), labels,
        seconds, labels / seconds, peakResidentKb() / 1024.0);
    return status;
}
