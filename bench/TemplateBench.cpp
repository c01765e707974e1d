// Template storage benchmark: open a 500-field template archive into the working set, load its
// label field list, write the list back and save the template archive. Prints the time of each
// step (median, fastest and slowest of the runs) and the peak resident memory of the process.
//
//   bench_templates [runs=30] [fields=500] [copy of the archive]
#include "model/FieldList.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "platform/dbase/DbfTable.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace sk;
using BenchClock = std::chrono::steady_clock;

namespace {

// Any failed step prints its name and ends the process with status 1, so no timings are ever
// printed for a run in which a step failed.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "bench_templates: %s failed\n", what);
        std::exit(1);
    }
}

// A DbfStatus is tested through its bool conversion, and its message is appended to the report.
void check(const dbf::DbfStatus& s, const char* what)
{
    if (!s) {
        std::fprintf(stderr, "bench_templates: %s failed: %s\n", what, s.message().c_str());
        std::exit(1);
    }
}

// A plausible mix: texts, barcodes of several kinds, a few PDF417 and journal boxes, graphics.
pFastRec benchField(int i)
{
    // The kinds cycle with i modulo 12. For example, i = 13 gives index 1 (Text) and i = 9 gives
    // Pdf417.
    static const FieldType kinds[] = { FieldType::Text, FieldType::Text, FieldType::Code39,
        FieldType::Code128, FieldType::UpcEan, FieldType::Text, FieldType::Journal, FieldType::Box,
        FieldType::Line, FieldType::Pdf417, FieldType::Text, FieldType::Picture };
    pFastRec f;
    f.type = kinds[i % std::size(kinds)];
    f.density = Density::Medium;
    f.mainFont = { "Arial", 12, 0, kBlack, 0 };
    f.hriFont = { "Arial", 8, 0, kBlack, 0 };
    // The data depends on the type. Long-data types get two lines ending in 200 'J's, pictures get
    // a file name, and other types that carry data get a short text. For i = 23 that text is
    // "FIELD 23 !0003!". Types without data keep the default.
    if (usesLongData(f.type))
        f.data = "Lot " + std::to_string(i) + "\r\n" + std::string(200, 'J');
    else if (f.type == FieldType::Picture)
        f.data = "logo.bmp";
    else if (!hasNoData(f.type))
        f.data = "FIELD " + std::to_string(i) + " !000" + std::to_string(i % 10) + "!";
    // left grows by 0.01 per field, while top cycles through 50 values 0.02 apart. Rectangle types
    // get a size and then have their second corner placed from it. The other types get right and
    // bottom directly, one unit wide and 0.25 high.
    f.left = 0.01 * i;
    f.top = 0.02 * (i % 50);
    if (isRectangleType(f.type)) {
        f.width = 1.25;
        f.height = 0.5;
        f.placeSecondCorner();
    } else {
        f.right = f.left + 1;
        f.bottom = f.top + 0.25;
    }
    f.length = f.type == FieldType::Line ? 2 : 0;
    // Every seventh field (i = 0, 7, 14, ...) gets a prompt, and the rest get an empty one.
    f.prompt = i % 7 == 0 ? "Enter value " + std::to_string(i) : "";
    return f;
}

std::vector<dbf::ColumnDef> promptBaseColumns()
{
    // There are seven header columns, then F1 to F100 at 80 characters and M1 to M100 at 8
    // characters, giving 207 columns in all.
    std::vector<dbf::ColumnDef> c = { dbf::ColumnDef::character("TEMPLATE", 100),
        dbf::ColumnDef::character("LGTABLE", 100), dbf::ColumnDef::numeric("FIELDS", 3),
        dbf::ColumnDef::numeric("INDEX", 3), dbf::ColumnDef::character("OPT1", 80),
        dbf::ColumnDef::character("OPT2", 80), dbf::ColumnDef::character("OPT3", 80) };
    for (int k = 1; k <= 100; ++k)
        c.push_back(dbf::ColumnDef::character("F" + std::to_string(k), 80));
    for (int k = 1; k <= 100; ++k)
        c.push_back(dbf::ColumnDef::character("M" + std::to_string(k), 8));
    return c;
}

void writeFieldTable(const fs::path& file, FieldList& list, Reporter& reporter)
{
    // The table is created fresh each time and opened exclusively. It closes when t leaves scope
    // on return.
    check(dbf::DbfTable::create(file, fieldRecordColumns()), "creating a field table");
    dbf::DbfTable t;
    check(t.open(file, dbf::OpenMode::Exclusive), "opening a field table");
    check(SaveFieldListIntoTable(list, t, &reporter), "writing a field list");
}

// This lays out in dir every table that the first SaveTemplate packs: a label list of the
// requested size, a 10-field overlay, one blank form-data record, two tab tables of eight stops
// (0.5 to 4.0), and empty tmpldata and prompt tables.
void makeWorkingSet(const fs::path& dir, int fields, Reporter& reporter)
{
    FieldList label, overlay;
    for (int i = 0; i < fields; ++i)
        label.entries().push_back(benchField(i));
    for (int i = 0; i < 10; ++i)
        overlay.entries().push_back(benchField(i));
    // Both lists are renumbered after they are filled and before they are written.
    label.renumber();
    overlay.renumber();
    writeFieldTable(dir / "savelbl.dbf", label, reporter);
    writeFieldTable(dir / "saveovl.dbf", overlay, reporter);

    check(dbf::DbfTable::create(dir / "formdata.dbf", formDataColumns()), "creating formdata");
    {
        dbf::DbfTable t;
        check(t.open(dir / "formdata.dbf"), "opening formdata");
        check(t.append(), "adding the form-data record");
        check(t.post(), "posting the form-data record");
    }
    for (const char* tab : { "tabvert.dbf", "tabhorz.dbf" }) {
        check(dbf::DbfTable::create(dir / tab, { dbf::ColumnDef::numeric("Pos", 8, 3) }),
            "creating a tab table");
        dbf::DbfTable t;
        check(t.open(dir / tab), "opening a tab table");
        for (int i = 1; i <= 8; ++i) {
            check(t.append(), "adding a tab stop");
            check(t.setNumber(0, 0.5 * i), "setting a tab stop");
            check(t.post(), "posting a tab stop");
        }
    }
    check(dbf::DbfTable::create(dir / "tmpldata.dbf",
              { dbf::ColumnDef::character("SavedByVer", 10), dbf::ColumnDef::character("WinVersion", 10),
                  dbf::ColumnDef::character("TemplatePa", 254), dbf::ColumnDef::character("ImportFile", 254),
                  dbf::ColumnDef::logical("SetIncData"), dbf::ColumnDef::logical("SetIncParm") }),
        "creating tmpldata");
    check(dbf::DbfTable::create(dir / "ledgras.dbf", promptBaseColumns()), "creating ledgras");
    check(dbf::DbfTable::create(dir / "ledgras.new", promptBaseColumns()), "creating ledgras.new");
}

// One timed step: its label for the report and its duration in milliseconds for each run.
struct Timing {
    const char* step;
    std::vector<double> ms;
};

double elapsedMs(BenchClock::time_point since)
{
    return std::chrono::duration<double, std::milli>(BenchClock::now() - since).count();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi yields 0 for text that is not a number, and std::max then raises it to 1. A missing
    // argument takes the default instead.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int fields = argc > 2 ? std::max(1, std::atoi(argv[2])) : 500;

    // The working set and the archive live in separate temporary directories, so saving the
    // archive never writes among the tables it packs.
    QTemporaryDir programDir, templates;
    const fs::path dir = programDir.path().toStdString();
    const std::string archive = (fs::path(templates.path().toStdString()) / "bench.lbz").string();

    MessageCatalogue catalogue;
    RecordingPresenter presenter;
    Reporter reporter(catalogue, presenter);
    Settings settings(dir);
    ProgramContext ctx;
    ctx.programDir = dir;
    ctx.settings = &settings;
    ctx.reporter = &reporter;
    WorkingSetTables tables(dir);
    FilectlHost host;
    TFileCtlForm ctl(ctx, tables, host);

    makeWorkingSet(dir, fields, reporter);
    ctl.SetCurrentTemplatePath(archive);
    // The archive is saved once, untimed, so the first timed OpenTemplate has an archive to open.
    check(ctl.SaveTemplate(), "the first save");

    Timing open { "open template", {} }, load { "load field list", {} },
        writeBack { "write field list back", {} }, save { "save template", {} };
    FieldList list;
    // In each run the four steps execute in the same order, and every step works on the files the
    // previous step left behind.
    for (int r = 0; r < runs; ++r) {
        auto t0 = BenchClock::now();
        check(ctl.OpenTemplate(archive, true) == OpenResult::Opened, "opening the template");
        open.ms.push_back(elapsedMs(t0));

        t0 = BenchClock::now();
        {
            dbf::DbfTable t;
            check(t.open(dir / "savelbl.dbf"), "opening savelbl");
            LoadTableIntoFieldList(t, list, &reporter);
        }
        load.ms.push_back(elapsedMs(t0));
        // The count check catches a load that drops entries, which would otherwise make the
        // timings look better.
        check(list.count() == fields, "loading every field");

        t0 = BenchClock::now();
        {
            dbf::DbfTable t;
            check(t.open(dir / "savelbl.dbf", dbf::OpenMode::Exclusive), "opening savelbl exclusively");
            check(SaveFieldListIntoTable(list, t, &reporter), "writing the field list back");
        }
        writeBack.ms.push_back(elapsedMs(t0));

        t0 = BenchClock::now();
        check(ctl.SaveTemplate(), "saving the template");
        save.ms.push_back(elapsedMs(t0));
    }
    // Any message raised during the runs fails the benchmark, even if every step reported success.
    check(presenter.shown.empty(), "running without messages");

    std::printf("Template of %d fields, archive %lld bytes, %d runs (ms)\n", fields,
        static_cast<long long>(fs::file_size(archive)), runs);
    std::printf("%-24s %9s %9s %9s\n", "step", "median", "fastest", "slowest");
    for (Timing* t : { &open, &load, &writeBack, &save }) {
        // The median is the element at size/2, which for an even number of runs is the upper of
        // the two middle values. With 30 runs that is index 15.
        std::sort(t->ms.begin(), t->ms.end());
        std::printf(
            "%-24s %9.2f %9.2f %9.2f\n", t->step, t->ms[t->ms.size() / 2], t->ms.front(), t->ms.back());
    }
    // An optional third argument receives a copy of the archive, overwriting any existing file.
    if (argc > 3)
        fs::copy_file(archive, argv[3], fs::copy_options::overwrite_existing);
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    std::printf("peak resident memory: %.1f MB\n", usage.ru_maxrss / 1024.0);
    return 0;
}
