/*
 * Tests dBASE import through Datactl against the in-process tddb Library. It then loads
 * libTddb32.so by ordinal to check its exports, the restoring of adapted files at exit, and its
 * table window. DbaseFixture wires one temporary program directory, a recording reporter and a
 * RecordingUi whose answer the tests set into both the library and a Datactl. The fixture holds
 * two fields: an imported text field and a serial. Tests call open() before read().
 * ModalWindowWatch closes the modal window the real library shows, so that ViewTable can return.
 */
#include "TddbTestSupport.h"

#include "model/ProgramContext.h"
#include "support/TestSupport.h"
#include "tddb32/Ordinals.h"
#include "tddb32/TddbBinding.h"
#include "vardata/Datactl.h"
#include "vardata/Serials.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace sk {
namespace {

namespace fs = std::filesystem;
using tddb::test::Row;

// Keeps only the number of each status entry and drops the detail and line. Tests expect the list
// to stay empty when an import logs nothing.
struct NullLog final : ImportLog {
    void statusAdd(int n, const std::string& detail, int line) override { logged.push_back(n); }
    std::vector<int> logged;
};

struct DbaseFixture {
    sk::test::TempProgramDir dir;
    sk::test::RecordingReporter rec;
    ProgramContext program;
    VarDataContext context;
    NullLog log;
    // Member order matters: lib is built from dir's path, api wraps lib, and datactl takes program
    // and log. Each must stay declared after what it uses.
    tddb::Library lib { dir.path() };
    tddb::test::RecordingUi ui;
    tddb::test::LibraryImportApi api { lib };
    Datactl datactl { program, log };
    ImportJob job;
    FieldList fields;

    DbaseFixture()
    {
        program.programDir = dir.path();
        program.reporter = &rec.reporter;
        context.reporter = &rec.reporter;
        lib.setUi(&ui);
        lib.UseDLL();
        add(FieldType::Text, "", true); // 1: imported
        add(FieldType::Text, "!001!", false); // 2: a serial, imported in increment-value mode
    }
    void add(FieldType type, std::string_view data, bool importAllowed)
    {
        const int n = fields.addField(type);
        fields.at(n).attr.set(NotFixed, importAllowed);
        setFieldData(fields.at(n), data, context);
    }
    fs::path labelBase(const std::vector<Row>& rows, std::vector<std::string> dataColumns = { "F1", "F2" })
    {
        // Builds labels.dbf with the control columns ahead of the data columns. Each Row lists the
        // five control values first and then one value per data column, for example
        // {"T","2","3","5","INCVAL","abc","!010!"} for F1 and F2.
        return tddb::test::makeTable(dir.file("labels.dbf"), dataColumns, rows, tddb::test::controls(false));
    }
    bool open(const fs::path& file, bool unattended = true)
    {
        datactl.connect(file.string());
        Datactl::OpenOptions o;
        o.tddb = &api;
        o.unattended = unattended;
        return datactl.open(fields, o);
    }
    // Fills the fields and the job from the current record. It returns false once no record is
    // left, as the last read of the first test shows.
    bool read() { return datactl.readRecord(fields, nullptr, false, job, context); }
};

TEST(DbaseImport, IncValLabelBaseAppliesItsIncrementColumnsToEverySerial)
{
    DbaseFixture fx;
    // The first record's "2" becomes labelsToPrint 2, and its "3" and "5" become incEvery and
    // incBy on both fields. The serial takes its value from its own column, so "!010!" gives
    // serialValue 10.
    ASSERT_TRUE(fx.open(fx.labelBase({ { "T", "2", "3", "5", "INCVAL", "abc", "!010!" },
        { "T", "-4", "1", "1", "INCVAL", "def", "!020!" } })));
    EXPECT_TRUE(fx.datactl.incValMode());
    EXPECT_EQ(fx.datactl.fieldCount(fx.fields), 2);
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "abc");
    EXPECT_EQ(fx.fields.at(2).data, "!010!");
    EXPECT_EQ(fx.fields.at(2).attr.autoInc.serialValue, 10);
    EXPECT_EQ(fx.job.labelsToPrint, 2);
    for (int n : { 1, 2 }) {
        EXPECT_EQ(fx.fields.at(n).attr.autoInc.incEvery, 3);
        EXPECT_EQ(fx.fields.at(n).attr.autoInc.incBy, 5);
    }
    // With two records read, moreRecords gives way to endOfData, a third read fails, and
    // percentRead reports 0.
    EXPECT_TRUE(fx.datactl.moreRecords());
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "def");
    EXPECT_EQ(fx.job.pageCopies, 4); // "-4": page copies
    EXPECT_TRUE(fx.job.restartDocument);
    EXPECT_TRUE(fx.datactl.endOfData());
    EXPECT_FALSE(fx.read());
    EXPECT_TRUE(fx.log.logged.empty());
    EXPECT_EQ(fx.datactl.percentRead(), 0);
}

TEST(DbaseImport, WithoutIncValTheIncrementColumnsAreComments)
{
    DbaseFixture fx;
    // Only F1 is present and the fifth control column is empty, so the 3 and 5 are ignored: incBy
    // stays 1, and field 2 keeps its "!001!".
    ASSERT_TRUE(fx.open(fx.labelBase({ { "T", "1", "3", "5", "", "abc" } }, { "F1" })));
    EXPECT_FALSE(fx.datactl.incValMode());
    ASSERT_TRUE(fx.read());
    EXPECT_EQ(fx.fields.at(1).data, "abc");
    EXPECT_EQ(fx.fields.at(1).attr.autoInc.incBy, 1);
    EXPECT_EQ(fx.fields.at(2).data, "!001!");
}

TEST(DbaseImport, EmptyTableShowsMessage242)
{
    DbaseFixture fx;
    // A table with control columns but no rows makes open() fail with the no-records message as
    // the only message.
    EXPECT_FALSE(fx.open(fx.labelBase({}, { "F1" })));
    EXPECT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgNoRecords });
}

TEST(DbaseImport, FewerColumnsThanFieldsCancelledOrPadded)
{
    {
        DbaseFixture fx; // the dialog is cancelled
        // A single column "A" with no control columns. Field 2 is now marked NotFixed too, so two
        // fields want data from one column. RecordingUi's default answer cancels the dialog.
        const fs::path file = tddb::test::makeTable(fx.dir.file("few.dbf"), { "A" }, { { "x" } });
        fx.fields.at(2).attr.set(NotFixed);
        EXPECT_FALSE(fx.open(file, true));
        EXPECT_TRUE(fx.rec.presenter.showedText("Print Cancelled"));
    }
    {
        DbaseFixture fx; // "Go!": the missing column stays blank
        // Answer 1 picks the dialog's first choice, which here goes on with the missing column
        // left blank.
        fx.ui.answer = 1;
        const fs::path file = tddb::test::makeTable(fx.dir.file("few.dbf"), { "A" }, { { "x" } });
        fx.fields.at(2).attr.set(NotFixed);
        ASSERT_TRUE(fx.open(file, true));
        ASSERT_TRUE(fx.read());
        EXPECT_EQ(fx.fields.at(1).data, "x");
        EXPECT_EQ(fx.fields.at(2).data, "");
    }
}

TEST(DbaseImport, EditShowsTheTableOrMessage66)
{
    DbaseFixture fx;
    // No labels.dbf is created in this test. The recording UI still records the view, and no
    // message is shown.
    fx.datactl.connect(fx.dir.file("labels.dbf").string());
    EXPECT_TRUE(fx.datactl.editDbase(fx.api));
    EXPECT_EQ(fx.ui.viewed.size(), 1u);
    EXPECT_TRUE(fx.rec.presenter.shown.empty());
    fx.ui.viewFailure = "Cannot open labels.dbf"; // the window cannot show the table
    EXPECT_TRUE(fx.datactl.editDbase(fx.api));
    // Each failed view adds one message. Its detail is the window's reason after a fixed prefix.
    ASSERT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgTableViewFailed });
    EXPECT_EQ(fx.rec.presenter.shown[0].detail, "The table could not be viewed: Cannot open labels.dbf");
    fx.lib.setUi(nullptr); // no window can be shown
    EXPECT_TRUE(fx.datactl.editDbase(fx.api));
    EXPECT_EQ(fx.rec.presenter.numbers(), (std::vector<int> { kMsgTableViewFailed, kMsgTableViewFailed }));
    // With data.dat connected, editDbase returns false, unlike the view failures above, which all
    // returned true.
    fx.datactl.connect(fx.dir.file("data.dat").string());
    EXPECT_FALSE(fx.datactl.editDbase(fx.api));
}

TEST(DbaseImport, MissingFileShowsMessage31)
{
    DbaseFixture fx;
    // A path in a folder that does not exist makes open() fail with the missing-file message
    // alone.
    EXPECT_FALSE(fx.open(fx.dir.file("nowhere/none.dbf")));
    EXPECT_EQ(fx.rec.presenter.numbers(), std::vector<int> { kMsgImportFileMissing });
}

TEST(TddbSharedLibrary, ExportsOnlyTheCFunctions)
{
    // RTLD_NOW resolves every reference at load time, so an unresolved symbol fails the ASSERT
    // here. RTLD_LOCAL keeps the library's symbols out of the global namespace.
    void* h = dlopen((sk::test::builtProgramDir() / "libTddb32.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(h, nullptr);
    // dlsym looks each name up exactly as written, so every entry of kExports must be exported
    // under its plain, unmangled name.
    for (const auto& e : tddb::kExports)
        EXPECT_NE(dlsym(h, std::string(e.name).c_str()), nullptr) << e.name;
    EXPECT_EQ(dlsym(h, "_ZN2sk4tddb7Library12ClearFldDataEv"), nullptr); // the C++ class stays inside
    dlclose(h);
}

// The shared library itself, bound by ordinal as the programs bind it.
TEST(TddbSharedLibrary, ExportsByOrdinalJustRightAndRestoreAtExit)
{
    tddb::TddbBinding bound;
    // load() returns false when the library or its ordinals cannot be bound, and error() gives the
    // reason.
    ASSERT_TRUE(bound.load(sk::test::builtProgramDir() / "libTddb32.so")) << bound.error();
    EXPECT_EQ(bound.UseDLL(), "");
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();

    // Entries of widths 10 and 25 give five control columns plus F1 and F2, 7 in all. F1 and F2
    // sit at indexes 5 and 6 of columns().
    bound.AddFldData(std::string(10, 'a'), "");
    bound.AddFldData(std::string(25, 'b'), "");
    bound.InitLedgra((root / "lb").string());
    EXPECT_EQ(bound.FieldCount(), 7);
    bound.AppendLBLData("");
    EXPECT_EQ(bound.RecordCount(), 1);
    dbf::DbfTable t;
    ASSERT_TRUE(t.open(root / "lb.dbf", dbf::OpenMode::Shared));
    EXPECT_EQ(t.columns()[5].length, 10);
    EXPECT_EQ(t.columns()[6].length, 25);
    t.close();

    const fs::path data
        = tddb::test::makeTable(root / "cust.dbf", { "N1", "N2" }, { { "Ann", std::string(30, 'z') } });
    // The original bytes show that InitImport rewrote the plain two-column file and that ExitDLL
    // put it back. Afterwards the binding refuses UseDLL.
    const std::string original = sk::test::readFile(data);
    bound.CloseDataBases();
    EXPECT_EQ(bound.InitImport(data.string(), 2, true), "");
    EXPECT_TRUE(bound.SeekFirst());
    // GetField counts columns from 1. After the five control columns, 6 and 7 are N1 and N2, and
    // the 30-character value comes back whole.
    EXPECT_EQ(bound.GetField("", 6), "Ann");
    EXPECT_EQ(bound.GetField("", 7), std::string(30, 'z'));
    EXPECT_FALSE(bound.EOFxBASE());
    EXPECT_TRUE(bound.SeekNext());
    EXPECT_TRUE(bound.EOFxBASE());
    EXPECT_NE(sk::test::readFile(data), original);
    bound.ExitDLL();
    EXPECT_EQ(sk::test::readFile(data), original);
    EXPECT_EQ(bound.UseDLL(), "The DLL must first be unloaded before re-use");
}

// Notes what the first modal window that opens shows, and closes it with "Finished".
struct ModalWindowWatch {
    QTimer timer;
    int windows = 0;
    QString title;
    QStringList labels;
    int rows = -1;

    ModalWindowWatch()
    {
        // Polling every 10 ms works because the modal window runs its own event loop, which still
        // fires this timer while ViewTable is blocked.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // Until the dialog is shown, there is nothing to record, and the tick waits for the
            // next one.
            if (!w || !w->isVisible())
                return;
            // The window is closed on the same tick it is found, so each window counts once.
            ++windows;
            title = w->windowTitle();
            for (const QLabel* l : w->findChildren<QLabel*>())
                labels << l->text();
            if (const QTableWidget* grid = w->findChild<QTableWidget*>())
                rows = grid->rowCount();
            // The dialog is closed through "Finished" when that button exists and rejected
            // otherwise, so the blocked call can return.
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Finished"))
                    return b->click();
            w->reject();
        });
        timer.start();
    }
};

// ViewTable of the shared library as the designer binds it, with its real window: the
// maintenance window on the table, or no window and the reason the table cannot be shown.
TEST(TddbSharedLibrary, ViewTableShowsTheMaintenanceWindowOrSaysWhyNot)
{
    tddb::TddbBinding bound;
    ASSERT_TRUE(bound.load(sk::test::builtProgramDir() / "libTddb32.so")) << bound.error();
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    // Three rows under control columns: the window should show 3 rows and, in one of its labels,
    // the full table path.
    const fs::path table = tddb::test::makeTable(
        root / "labels.dbf", { "F1" }, { { "Ann" }, { "Bob" }, { "Cy" } }, tddb::test::controls(false));
    {
        ModalWindowWatch watch;
        EXPECT_EQ(bound.ViewTable(table.string()), "");
        EXPECT_EQ(watch.windows, 1);
        EXPECT_EQ(watch.title, QStringLiteral("Ledgra Maintenance"));
        EXPECT_TRUE(watch.labels.contains(QString::fromStdString(table.string())))
            << watch.labels.join('|').toStdString();
        EXPECT_EQ(watch.rows, 3);
    }
    // A comma-separated text file under a .dbf name, and a file that does not exist. Neither opens
    // a window, and each error must carry a real reason after the prefix.
    sk::test::writeFile(root / "text.dbf", "Name,Town\r\nAnn,Lee\r\n");
    const std::vector<fs::path> unviewable = { root / "none.dbf", root / "text.dbf" };
    for (const fs::path& file : unviewable) {
        ModalWindowWatch watch;
        const std::string error = bound.ViewTable(file.string());
        EXPECT_EQ(watch.windows, 0) << file;
        // rfind(prefix, 0) == 0 holds only when the error begins with the prefix.
        EXPECT_EQ(error.rfind("The table could not be viewed: ", 0), 0u) << file << ": " << error;
        EXPECT_NE(error, "The table could not be viewed: Unknown error") << file; // the engine's reason
    }
}

} // namespace
} // namespace sk
