// Template and form-layout archives: open, save, save as, start-up, the conversion hand-over
// and the rule for old templates, with every way an archive can be bad leaving the open
// template untouched.
#include "model/Filectl.h"
#include "model/FieldList.h"
#include "model/FieldRow.h"
#include "model/Settings.h"
#include "platform/Broadcast.h"
#include "platform/dbase/DbfTable.h"
#include "platform/zip/SafeArchiveWrite.h"
#include "platform/zip/ZipArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <zip.h>

#include <cstring>
#include <map>

namespace fs = std::filesystem;
using namespace sk;
using namespace std::chrono_literals;
using sk::dbf::ColumnDef;
using sk::dbf::DbfTable;
using sk::test::readFile;
using sk::test::writeFile;

namespace {

// What the main window would have been asked to do.
struct RecordingHost : FilectlHost {
    // These collect each host call in order. Tests check either the whole list or its last item.
    std::vector<std::string> captions, pickList, helpTopics, importFiles;
    // This is what askTemplateSavePath returns. If it is never set, the host answers with no path.
    std::optional<std::string> savePath;
    int printerChecks = 0;
    // setBusy(true) adds one and setBusy(false) takes one away, so zero after an operation means
    // every busy call was paired.
    int busyDepth = 0;
    // This stays empty until the control calls the setter, so "never called" can be told apart
    // from false.
    std::optional<bool> recordEditEnabled;

    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void setCaption(const std::string& c) override { captions.push_back(c); }
    void addToPickList(const std::string& p) override { pickList.push_back(p); }
    void openHelpTopic(const std::string& t) override { helpTopics.push_back(t); }
    void setRecordDatabaseEditEnabled(bool on) override { recordEditEnabled = on; }
    void ensureUsablePrinter() override { ++printerChecks; }
    std::optional<std::string> askTemplateSavePath() override { return savePath; }
    void setImportDataFile(const std::string& f) override { importFiles.push_back(f); }
};

// ASSERT inside a void helper returns from the helper only; the caller goes on after a failure.
void mustBeOk(const dbf::DbfStatus& s)
{
    ASSERT_TRUE(s.ok()) << s.message();
}

// The memo column gives each field table a .dbt file beside it, which is why savelbl.dbt and
// saveovl.dbt appear among the archive members.
std::vector<ColumnDef> fieldColumns()
{
    return { ColumnDef::numeric("Type", 2), ColumnDef::character("Data", 40), ColumnDef::memo("LongData") };
}

std::vector<ColumnDef> promptBaseColumns()
{
    return { ColumnDef::character("TEMPLATE", 100), ColumnDef::character("LGTABLE", 100),
        ColumnDef::numeric("FIELDS", 3) };
}

// A table of `columns` with one row of `values` (by position), or no row when values is empty.
void makeTable(
    const fs::path& file, const std::vector<ColumnDef>& columns, const std::vector<std::string>& values = {})
{
    // The tests call this on existing tables to replace their contents. Values are set by column
    // position, then the row is posted and the table closed.
    mustBeOk(DbfTable::create(file, columns));
    if (values.empty())
        return;
    DbfTable t;
    mustBeOk(t.open(file));
    mustBeOk(t.append());
    for (size_t i = 0; i < values.size(); ++i)
        mustBeOk(t.setText(int(i), values[i]));
    mustBeOk(t.post());
    mustBeOk(t.close());
}

// "<no row>" covers both a table that does not open and an empty one, which is how the empty
// template shows up.
std::string firstText(const fs::path& file, const std::string& column)
{
    DbfTable t;
    if (!t.open(file) || !t.first())
        return "<no row>";
    return t.text(std::string_view(column));
}

// Every file of the program directory with its bytes, the settings file aside.
std::map<std::string, std::string> snapshot(const fs::path& dir)
{
    // The settings file is left out, so only the working-set tables and their companions are
    // compared.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename() != "KO3_32.INI")
            files[e.path().filename().string()] = readFile(e.path());
    return files;
}

std::vector<std::string> memberNames(const fs::path& archive)
{
    ZipReader r;
    // EXPECT rather than ASSERT: an archive that does not open gives an empty list, and the name
    // comparison then fails.
    EXPECT_TRUE(r.open(archive).ok());
    std::vector<std::string> names;
    for (const auto& e : r.entries())
        names.push_back(e.name);
    return names;
}

class FilectlTest : public ::testing::Test {
protected:
    // The context points at the temporary program directory and its settings. The working set
    // there is "first template", version 3.46. ledgras.new (an empty prompt base) and null.kov
    // (the empty template) sit beside it before the control is built.
    void SetUp() override
    {
        ctx.programDir = dir.path();
        ctx.settings = &settings;
        ctx.reporter = &rec.reporter;
        makeWorkingSet("first template", "3.46");
        // The shipped companions of the working set.
        makeTable(dir.file("ledgras.new"), promptBaseColumns());
        makeEmptyTemplate(dir.file("null.kov"));
        resetControl();
    }

    void resetControl(FilectlOptions options = {})
    {
        // By default the converter directory is empty, so no conversion program is found.
        if (!options.converterDirectory)
            options.converterDirectory = [] { return std::string(); };
        // Options are read only when the control is built, so changing them means building a new
        // control.
        ctl = std::make_unique<TFileCtlForm>(ctx, tables, host, std::move(options));
    }

    // The tables of a template whose one label field holds `label`.
    void makeWorkingSet(const std::string& label, const std::string& version, const fs::path& where = {})
    {
        const fs::path d = where.empty() ? dir.path() : where;
        // The label row is Type 1, Data holding the label, and the memo LongData holding "long "
        // plus the label.
        makeTable(d / "savelbl.dbf", fieldColumns(), { "1", label, "long " + label });
        makeTable(d / "saveovl.dbf", fieldColumns());
        makeTable(d / "formdata.dbf", { ColumnDef::character("FormName", 30) }, { "form of " + label });
        makeTable(d / "tabvert.dbf", { ColumnDef::numeric("Pos", 8, 3) }, { "1.5" });
        makeTable(d / "tabhorz.dbf", { ColumnDef::numeric("Pos", 8, 3) });
        // SavedByVer carries the version that OpenTemplate reports. TemplatePa and ImportFile
        // start empty.
        makeTable(d / "tmpldata.dbf",
            { ColumnDef::character("SavedByVer", 10), ColumnDef::character("WinVersion", 10),
                ColumnDef::character("TemplatePa", 254), ColumnDef::character("ImportFile", 254),
                ColumnDef::logical("SetIncData"), ColumnDef::logical("SetIncParm") },
            { version, "4.0", "", "", "F", "F" });
        makeTable(d / "ledgras.dbf", promptBaseColumns());
    }

    // An archive of a separate working set (built away from the program directory).
    fs::path makeTemplate(const std::string& name, const std::string& label,
        const std::string& version = "3.46", bool withPromptBase = true)
    {
        // The working set is built in out/src-<name>, away from the program directory, and zipped
        // in save order. ledgras.dbf can be left out to make a template without a prompt base.
        const fs::path src = out / ("src-" + name);
        fs::create_directories(src);
        makeWorkingSet(label, version, src);
        std::vector<ArchiveItem> items;
        for (const char* f : { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf",
                 "tabvert.dbf", "tabhorz.dbf", "ledgras.dbf", "tmpldata.dbf" })
            if (withPromptBase || std::string(f) != "ledgras.dbf")
                items.push_back({ f, src / f });
        const fs::path archive = out / name;
        EXPECT_TRUE(WriteArchiveSafely(archive, items).ok());
        return archive;
    }

    // This is a working set whose label table has no rows and which has no prompt base; it is
    // archived as null.kov.
    void makeEmptyTemplate(const fs::path& archive)
    {
        const fs::path src = out / "src-null";
        fs::create_directories(src);
        makeWorkingSet("", "3.46", src);
        DbfTable t;
        // zap needs the table opened exclusively.
        mustBeOk(t.open(src / "savelbl.dbf", dbf::OpenMode::Exclusive));
        mustBeOk(t.zap());
        mustBeOk(t.close());
        std::vector<ArchiveItem> items;
        for (const char* f : { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf",
                 "tabvert.dbf", "tabhorz.dbf", "tmpldata.dbf" })
            items.push_back({ f, src / f });
        ASSERT_TRUE(WriteArchiveSafely(archive, items).ok());
    }

    std::string label() const { return firstText(dir.file("savelbl.dbf"), "Data"); }
    static std::string s(const fs::path& p) { return p.string(); }

    test::TempProgramDir dir;
    test::RecordingReporter rec;
    // These members are initialised from dir.path(), and members are built in declaration order,
    // so dir must stay declared above them.
    Settings settings { dir.path() };
    ProgramContext ctx;
    WorkingSetTables tables { dir.path() };
    RecordingHost host;
    std::unique_ptr<TFileCtlForm> ctl;
    QTemporaryDir outDir;
    // out is built from outDir, which is declared just above it.
    fs::path out { outDir.path().toStdString() };
};

} // namespace

TEST(FilectlNames, LbzExtensionReplacesOnlyTheFileNameExtension)
{
    // Only the last extension of the file name is replaced. Dots in directory names, after "/" or
    // "\\", are left alone. A name without an extension gets ".LBZ" added, and a name already
    // ending in ".LBZ" stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        { "/data/old.kov", "/data/old.LBZ" },
        { "/data/v1.2/old", "/data/v1.2/old.LBZ" },
        { "/data/v1.2/old.tpl", "/data/v1.2/old.LBZ" },
        { "old.a.b", "old.a.LBZ" },
        { "C:\\dir.x\\old", "C:\\dir.x\\old.LBZ" },
        { "/data/t.LBZ", "/data/t.LBZ" },
    };
    for (const auto& [in, outPath] : cases)
        EXPECT_EQ(WithLbzExtension(in), outPath) << in;
}

TEST(FilectlNames, EveryArchiveConditionHasItsOwnCatalogueNumber)
{
    std::set<int> numbers;
    // This walks every ZipError from NotAnArchive to Internal. Each maps to a number in 2..5 or
    // 186..205, none twice, 24 in all.
    for (int e = int(ZipError::NotAnArchive); e <= int(ZipError::Internal); ++e) {
        const int n = ArchiveMessageNumber(ZipError(e));
        EXPECT_TRUE((n >= 2 && n <= 5) || (n >= 186 && n <= 205)) << e << " -> " << n;
        EXPECT_TRUE(numbers.insert(n).second) << "number " << n << " used twice";
    }
    EXPECT_EQ(numbers.size(), 24u);

    // The shipped catalogue has a text for each of them and for the messages around them.
    test::RecordingReporter rec;
    // The six other messages the archive code shows are added, so the catalogue is checked for
    // every one of them.
    numbers.insert({ kMsgAskTemplatePath, kMsgNotA32BitTemplate, kMsgConverterNotInstalled,
        kMsgNoTemplateMembers, kMsgNoTemplateMembersHint, kMsgIoError });
    for (int n : numbers)
        EXPECT_FALSE(rec.reporter.GetMessageText(n).empty()) << "catalogue message " << n;
}

TEST_F(FilectlTest, TemplateRoundTripsThroughAnArchive)
{
    host.savePath = s(out / "first.lbz");
    // The template has never been saved, so the save shows kMsgAskTemplatePath first and then uses
    // the host's path.
    ASSERT_TRUE(ctl->SaveTemplate()); // never saved: asks for a path after message 1
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgAskTemplatePath });
    EXPECT_EQ(ctl->CurrentTemplatePath(), s(out / "first.lbz"));
    EXPECT_EQ(settings.get(setting::program::templatePath), s(out / "first.lbz"));
    // Members under bare names, in the save order.
    EXPECT_EQ(memberNames(out / "first.lbz"),
        (std::vector<std::string> { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt",
            "formdata.dbf", "tabvert.dbf", "tabhorz.dbf", "ledgras.dbf", "tmpldata.dbf" }));
    // The information record was written before zipping: the archive carries it.
    {
        ZipReader r;
        ASSERT_TRUE(r.open(out / "first.lbz").ok());
        // The last member in save order is tmpldata.dbf. It carries the version and the path of
        // the archive it was written into.
        ASSERT_TRUE(r.extract(r.entries().back().index, out / "tmpldata.dbf").ok());
        EXPECT_EQ(firstText(out / "tmpldata.dbf", "SavedByVer"), "3.46");
        EXPECT_EQ(firstText(out / "tmpldata.dbf", "TemplatePa"), s(out / "first.lbz"));
    }

    // Another template replaces the working set; the first one comes back whole.
    const fs::path second = makeTemplate("second.lbz", "second template");
    // The listener exists before the open, so the notice sent during the open cannot be missed.
    BroadcastListener loaded(broadcast::kDoneLoadingTemplate);
    ASSERT_TRUE(ctl->OpenChosenTemplate(s(second)));
    EXPECT_EQ(label(), "second template");
    EXPECT_EQ(firstText(dir.file("formdata.dbf"), "FormName"), "form of second template");
    EXPECT_TRUE(loaded.wait(5s));

    ASSERT_TRUE(ctl->OpenChosenTemplate(s(out / "first.lbz")));
    EXPECT_EQ(label(), "first template");
    {
        DbfTable t;
        ASSERT_TRUE(t.open(dir.file("savelbl.dbf")).ok() && t.first());
        EXPECT_EQ(t.text("LongData"), "long first template");
    }
    EXPECT_EQ(ctl->CurrentTemplatePath(), s(out / "first.lbz"));
    EXPECT_EQ(ctl->CurrentTemplateVersion(), "3.46");
    EXPECT_EQ(settings.get(setting::program::templatePath), s(out / "first.lbz"));
    EXPECT_EQ(settings.templateDir(), s(out));
    EXPECT_EQ(host.captions.back(), "KOV - " + s(out / "first.lbz"));
    EXPECT_EQ(host.pickList.back(), s(out / "first.lbz"));
    // The printer is checked once for each of the two opens, and every busy call was paired.
    EXPECT_EQ(host.printerChecks, 2);
    EXPECT_EQ(host.busyDepth, 0);

    // Saving again updates the same file in place.
    makeTable(dir.file("savelbl.dbf"), fieldColumns(), { "1", "edited", "" });
    ASSERT_TRUE(ctl->SaveTemplate());
    makeTable(dir.file("savelbl.dbf"), fieldColumns(), { "1", "scratch", "" });
    ASSERT_TRUE(ctl->OpenChosenTemplate(s(out / "first.lbz")));
    EXPECT_EQ(label(), "edited");
}

TEST_F(FilectlTest, ArchivesOfOtherZipToolsReadAndOursTestClean)
{
    // Info-ZIP's zip, storing a directory tree with its directory entries, as other tools do.
    const fs::path src = out / "zipped" / "TEMPLATE FILES";
    fs::create_directories(src);
    // The members sit under a directory prefix with its directory entries, and the open still
    // finds the tables by bare name without showing anything.
    makeWorkingSet("zipped by another tool", "3.46", src);
    QProcess zip;
    zip.setWorkingDirectory(QString::fromStdString(s(out / "zipped")));
    zip.start("zip", { "-q", "-r", "../other.lbz", "TEMPLATE FILES" });
    ASSERT_TRUE(zip.waitForFinished(20000));
    ASSERT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().toStdString();
    ASSERT_EQ(ctl->OpenTemplate(s(out / "other.lbz"), false), OpenResult::Opened);
    EXPECT_EQ(label(), "zipped by another tool");
    EXPECT_TRUE(rec.presenter.shown.empty());

    // What we save, Info-ZIP's unzip tests clean (structure and every CRC).
    ctl->SetCurrentTemplatePath(s(out / "ours.lbz"));
    ASSERT_TRUE(ctl->SaveTemplate());
    QProcess unzip;
    // unzip -tq exits with 0 only when every member tests without error.
    unzip.start("unzip", { "-tq", QString::fromStdString(s(out / "ours.lbz")) });
    ASSERT_TRUE(unzip.waitForFinished(20000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().toStdString();
}

TEST_F(FilectlTest, MemberNamesNeverLeaveTheProgramDirectory)
{
    // A hostile archive: directory parts, absolute paths and drive letters, and an upper-case
    // template table.
    const fs::path src = out / "src-hostile";
    fs::create_directories(src);
    makeWorkingSet("hostile", "3.46", src);
    int err = 0;
    // libzip is called directly with ZIP_FL_ENC_RAW, so the member names are stored exactly as
    // written.
    zip_t* z = zip_open(s(out / "hostile.lbz").c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    auto add = [&](const std::string& name, const fs::path& file) {
        ASSERT_GE(
            zip_file_add(z, name.c_str(), zip_source_file(z, s(file).c_str(), 0, -1), ZIP_FL_ENC_RAW), 0);
    };
    add("../../savelbl.dbf", src / "savelbl.dbf");
    add("/etc/savelbl.dbt", src / "savelbl.dbt");
    add("C:\\TEMPLATES\\SAVEOVL.DBF", src / "saveovl.dbf");
    add("templates/saveovl.dbt", src / "saveovl.dbt");
    add("..\\formdata.dbf", src / "formdata.dbf");
    add("tabvert.dbf", src / "tabvert.dbf");
    add("tabhorz.dbf", src / "tabhorz.dbf");
    add("tmpldata.dbf", src / "tmpldata.dbf");
    // This member is extracted under its bare name, tab-escape.dbf, inside the program directory.
    add("../tab-escape.dbf", src / "tabvert.dbf");
    add("/tmp/notes.txt", src / "tabvert.dbf"); // matches no pattern: never extracted
    ASSERT_EQ(zip_close(z), 0);

    const fs::path parent = dir.path().parent_path();
    const fs::path grandparent = parent.parent_path();
    // A stale memo file under another spelling, which the engine could pick up instead.
    writeFile(dir.file("SAVELBL.DBT"), "stale");
    ASSERT_EQ(ctl->OpenTemplate(s(out / "hostile.lbz"), false), OpenResult::Opened);
    EXPECT_EQ(label(), "hostile");
    EXPECT_FALSE(fs::exists(dir.file("SAVELBL.DBT")));
    EXPECT_TRUE(fs::exists(dir.file("savelbl.dbt")));
    EXPECT_TRUE(fs::exists(dir.file("saveovl.dbf"))); // lower-case in the program directory
    EXPECT_FALSE(fs::exists(dir.file("SAVEOVL.DBF")));
    EXPECT_TRUE(fs::exists(dir.file("tab-escape.dbf")));
    EXPECT_FALSE(fs::exists(dir.file("notes.txt")));
    // Nothing landed above the program directory (other tests share /tmp, so look by name).
    for (const fs::path& above : { parent, grandparent })
        for (const char* name : { "savelbl.dbf", "formdata.dbf", "tab-escape.dbf", "notes.txt" })
            EXPECT_FALSE(fs::exists(above / name)) << above / name;
    // No staging directory is left behind.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.is_directory()) << e.path();
}

TEST_F(FilectlTest, BadArchivesLeaveTheWorkingSetUntouched)
{
    const fs::path good = makeTemplate("good.lbz", "other");
    const std::string bytes = readFile(good);

    // Truncated: the end (with the central directory) is missing.
    writeFile(out / "truncated.lbz", bytes.substr(0, bytes.size() * 2 / 3));
    // Damaged data: a member whose CRC does not match (stored data flipped in place).
    const fs::path stored = out / "stored.lbz";
    {
        const fs::path src = out / "src-good.lbz";
        int err = 0;
        // The members are stored uncompressed, so "form of other" appears as plain bytes. Changing
        // one of them alters the data without changing the recorded CRC.
        zip_t* z = zip_open(s(stored).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        for (const char* f : { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf",
                 "tabvert.dbf", "tabhorz.dbf", "tmpldata.dbf" }) {
            const auto i = zip_file_add(z, f, zip_source_file(z, s(src / f).c_str(), 0, -1), 0);
            zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(z), 0);
        std::string data = readFile(stored);
        const auto at = data.find("form of other");
        ASSERT_NE(at, std::string::npos);
        data[at] = 'F';
        writeFile(stored, data);
    }
    // Missing a table a template must hold.
    {
        // The archive is copied without tabhorz.dbf, so one required table is missing.
        ZipReader r;
        ASSERT_TRUE(r.open(good).ok());
        ZipWriter w;
        ASSERT_TRUE(w.create(out / "incomplete.lbz").ok());
        for (const auto& e : r.entries())
            if (e.bareName != "tabhorz.dbf") {
                ASSERT_TRUE(w.addFromArchive(r, e.index).ok());
            }
        ASSERT_TRUE(w.close().ok());
    }
    // A template table that is not a table.
    {
        // saveovl.dbf is replaced by text that is not a dBASE table.
        writeFile(out / "garbage.dbf", "this is not a dBASE table");
        ZipReader r;
        ASSERT_TRUE(r.open(good).ok());
        ZipWriter w;
        ASSERT_TRUE(w.create(out / "garbage.lbz").ok());
        for (const auto& e : r.entries())
            if (e.bareName != "saveovl.dbf") {
                ASSERT_TRUE(w.addFromArchive(r, e.index).ok());
            }
        ASSERT_TRUE(w.addFile("saveovl.dbf", out / "garbage.dbf").ok());
        ASSERT_TRUE(w.close().ok());
    }
    // A memo file that lost its data: the label field's journal text is gone.
    {
        // The memo file is cut to its first 512 bytes, which drops the label field's long text.
        writeFile(out / "savelbl.dbt", readFile(out / "src-good.lbz" / "savelbl.dbt").substr(0, 512));
        ZipReader r;
        ASSERT_TRUE(r.open(good).ok());
        ZipWriter w;
        ASSERT_TRUE(w.create(out / "badmemo.lbz").ok());
        for (const auto& e : r.entries())
            if (e.bareName != "savelbl.dbt") {
                ASSERT_TRUE(w.addFromArchive(r, e.index).ok());
            }
        ASSERT_TRUE(w.addFile("savelbl.dbt", out / "savelbl.dbt").ok());
        ASSERT_TRUE(w.close().ok());
    }
    // Not an archive at all: an old-format template.
    writeFile(out / "old.kov", "KOV 2.0 template\r\n");

    struct Case {
        std::string file;
        std::vector<int> messages; // the conversion offer is answered with Cancel
    };
    // Truncated and old-format files go straight to the conversion offer. The other cases first
    // show the box naming the archive condition.
    const Case cases[] = {
        { "truncated.lbz", { kMsgFileNotFound } },
        { "stored.lbz", { ArchiveMessageNumber(ZipError::Crc), kMsgFileNotFound } },
        { "incomplete.lbz", { ArchiveMessageNumber(ZipError::Inconsistent), kMsgFileNotFound } },
        { "garbage.lbz", { ArchiveMessageNumber(ZipError::Inconsistent), kMsgFileNotFound } },
        { "badmemo.lbz", { ArchiveMessageNumber(ZipError::Inconsistent), kMsgFileNotFound } },
        { "old.kov", { kMsgFileNotFound } },
    };
    ctl->SetCurrentTemplatePath("/templates/current.lbz");
    const auto before = snapshot(dir.path());
    for (const auto& c : cases) {
        rec.presenter.shown.clear();
        // Answers are used in order: Ok for the condition box, then Cancel for the conversion
        // offer.
        if (c.messages.size() > 1)
            rec.presenter.script(BoxResult::Ok); // the box naming the archive condition
        rec.presenter.script(BoxResult::Cancel);
        EXPECT_FALSE(ctl->OpenChosenTemplate(s(out / c.file))) << c.file;
        EXPECT_EQ(rec.presenter.numbers(), c.messages) << c.file;
        // The offer is message 2 with the text of 182 as its detail.
        EXPECT_EQ(rec.presenter.shown.back().detail, rec.reporter.GetMessageText(kMsgNotA32BitTemplate));
        // Every failure leaves the program-directory files byte for byte as they were and keeps
        // the current template path.
        EXPECT_EQ(snapshot(dir.path()), before) << c.file;
        EXPECT_EQ(ctl->CurrentTemplatePath(), "/templates/current.lbz") << c.file;
    }
    EXPECT_EQ(label(), "first template");
    // Silent opens (start-up) make no offer.
    rec.presenter.shown.clear();
    // A silent open returns NotOpened and shows no box at all.
    EXPECT_EQ(ctl->OpenTemplate(s(out / "old.kov"), true), OpenResult::NotOpened);
    EXPECT_TRUE(rec.presenter.shown.empty());
}

TEST_F(FilectlTest, AnOversizedMemberIsRefusedBeforeAnythingIsWritten)
{
    // A template whose savelbl.dbt unpacks to 300 MB of zeros from about 1 MB.
    const fs::path src = out / "src-bomb";
    fs::create_directories(src);
    makeWorkingSet("bomb", "3.46", src);
    const fs::path bomb = out / "bomb.lbz";
    {
        // A libzip source callback supplies 300 MiB of zeros. READ hands out up to the requested
        // length until left reaches zero, and returning 0 then ends the data.
        struct Zeros {
            zip_uint64_t left = zip_uint64_t(300) << 20;
        } zeros;
        const auto produce
            = [](void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) -> zip_int64_t {
            auto* z = static_cast<Zeros*>(state);
            switch (cmd) {
            case ZIP_SOURCE_OPEN:
            case ZIP_SOURCE_CLOSE:
            case ZIP_SOURCE_FREE:
                return 0;
            case ZIP_SOURCE_READ: {
                const zip_uint64_t n = std::min(length, z->left);
                std::memset(data, 0, size_t(n));
                z->left -= n;
                return zip_int64_t(n);
            }
            case ZIP_SOURCE_STAT: {
                // zip_stat_init marks every field as unknown, so libzip learns the size by
                // reading.
                auto* st = static_cast<zip_stat_t*>(data);
                zip_stat_init(st);
                return sizeof(zip_stat_t);
            }
            case ZIP_SOURCE_SUPPORTS:
                // This bitmap lists the commands the callback handles; any other command returns
                // -1.
                return zip_source_make_command_bitmap(
                    ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_FREE, -1);
            default:
                return -1;
            }
        };
        int err = 0;
        zip_t* z = zip_open(s(bomb).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        for (const char* f : { "savelbl.dbf", "saveovl.dbf", "saveovl.dbt", "formdata.dbf", "tabvert.dbf",
                 "tabhorz.dbf", "tmpldata.dbf" })
            ASSERT_GE(zip_file_add(z, f, zip_source_file(z, s(src / f).c_str(), 0, -1), 0), 0);
        const auto i = zip_file_add(z, "savelbl.dbt", zip_source_function(z, produce, &zeros), 0);
        ASSERT_GE(i, 0);
        // Deflate at level 1 still packs the zeros to about 1 MB, which the size check below
        // confirms.
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
        ASSERT_EQ(zip_close(z), 0);
    }
    ASSERT_LT(fs::file_size(bomb), 2u << 20);

    const auto before = snapshot(dir.path());
    QElapsedTimer timer;
    timer.start();
    // Even a silent open shows the Inconsistent box, with a detail naming the member and the 256
    // MB limit. Finishing within 2 s, with the directory unchanged, shows the refusal comes before
    // unpacking.
    EXPECT_EQ(ctl->OpenTemplate(s(bomb), true), OpenResult::NotOpened);
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { ArchiveMessageNumber(ZipError::Inconsistent) });
    ASSERT_FALSE(rec.presenter.shown.empty());
    EXPECT_NE(rec.presenter.shown.front().detail.find("savelbl.dbt is larger than 256 MB"), std::string::npos)
        << rec.presenter.shown.front().detail;
    EXPECT_LT(timer.elapsed(), 2000) << "nothing was unpacked";
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_EQ(label(), "first template");
}

TEST_F(FilectlTest, FormLayoutOpenedAsTemplateChangesNothing)
{
    // A form layout of another working set.
    const fs::path src = out / "src-form";
    fs::create_directories(src);
    makeWorkingSet("form", "3.46", src);
    // A layout file holds only the form table and the two tab tables.
    ASSERT_TRUE(WriteArchiveSafely(out / "sheet.FMZ",
        { { "formdata.dbf", src / "formdata.dbf" }, { "tabvert.dbf", src / "tabvert.dbf" },
            { "tabhorz.dbf", src / "tabhorz.dbf" } })
                    .ok());
    const auto before = snapshot(dir.path());
    ctl->SetCurrentTemplatePath("/templates/current.lbz");
    // Opening it as a template shows the two no-template-members messages once, opens the help
    // topic for loading forms, and changes nothing.
    EXPECT_FALSE(ctl->OpenChosenTemplate(s(out / "sheet.FMZ")));
    // 184 and 185 once: the ".LBZ" retry has no file to try.
    EXPECT_EQ(
        rec.presenter.numbers(), (std::vector<int> { kMsgNoTemplateMembers, kMsgNoTemplateMembersHint }));
    EXPECT_EQ(host.helpTopics, std::vector<std::string> { kHelpLoadingForm });
    EXPECT_EQ(snapshot(dir.path()), before);
    EXPECT_EQ(ctl->CurrentTemplatePath(), "/templates/current.lbz");

    // Through the Form Setup commands the same file loads the form data and tab stops only.
    ASSERT_TRUE(ctl->OpenFormLayout(s(out / "sheet.FMZ")));
    EXPECT_EQ(firstText(dir.file("formdata.dbf"), "FormName"), "form of form");
    EXPECT_EQ(label(), "first template");
    EXPECT_EQ(ctl->CurrentFormLayoutPath(), s(out / "sheet.FMZ"));

    // Save writes the three tables, in order, back into the current layout file.
    makeTable(dir.file("formdata.dbf"), { ColumnDef::character("FormName", 30) }, { "changed form" });
    // SaveFormLayout writes back to sheet.FMZ, and SaveFormLayoutAs writes the same three tables,
    // in order, to the new file.
    ASSERT_TRUE(ctl->SaveFormLayout());
    ASSERT_TRUE(ctl->SaveFormLayoutAs(s(out / "copy.FMZ")));
    EXPECT_EQ(memberNames(out / "copy.FMZ"),
        (std::vector<std::string> { "formdata.dbf", "tabvert.dbf", "tabhorz.dbf" }));
    makeTable(dir.file("formdata.dbf"), { ColumnDef::character("FormName", 30) }, { "scratch" });
    // The other extensions read the same way.
    fs::copy_file(out / "sheet.FMZ", out / "sheet.TDF");
    ASSERT_TRUE(ctl->OpenFormLayout(s(out / "sheet.TDF")));
    EXPECT_EQ(firstText(dir.file("formdata.dbf"), "FormName"), "changed form");
}

TEST_F(FilectlTest, InterruptedSaveLeavesThePreviousFileIntact)
{
    host.savePath = s(out / "t.lbz");
    ASSERT_TRUE(ctl->SaveTemplate());
    const std::string before = readFile(out / "t.lbz");

    FilectlOptions interrupted;
    // Returning false stops the save just before the finished file would replace the old one. A
    // write error is shown, the old archive keeps its bytes and no dot-named temporary file is
    // left.
    interrupted.beforeArchiveReplace = [] { return false; };
    resetControl(interrupted);
    ctl->SetCurrentTemplatePath(s(out / "t.lbz"));
    makeTable(dir.file("savelbl.dbf"), fieldColumns(), { "1", "unsaved edit", "" });
    rec.presenter.shown.clear();
    EXPECT_FALSE(ctl->SaveTemplate());
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { ArchiveMessageNumber(ZipError::Write) });
    EXPECT_EQ(readFile(out / "t.lbz"), before);
    for (const auto& e : fs::directory_iterator(out))
        EXPECT_NE(e.path().filename().string().front(), '.') << "temporary file left: " << e.path();

    // A working set missing one of its tables is never zipped.
    resetControl();
    ctl->SetCurrentTemplatePath(s(out / "t.lbz"));
    // A missing table is reported as NoSuchFile before any archive is written.
    fs::remove(dir.file("tabhorz.dbf"));
    rec.presenter.shown.clear();
    EXPECT_FALSE(ctl->SaveTemplate());
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { ArchiveMessageNumber(ZipError::NoSuchFile) });
    EXPECT_EQ(readFile(out / "t.lbz"), before);
}

TEST_F(FilectlTest, OldVersionsGetThePdf417Settings)
{
    FieldList fields;
    pFastRec pdf;
    pdf.type = FieldType::Pdf417;
    pdf.attr.fillColor = 1002;
    pdf.attr.lineColor = 40;
    pdf.attr.fillBrush = 6;
    pFastRec text;
    text.type = FieldType::Text;
    fields.appendEntry(pdf);
    fields.appendEntry(text);

    struct Case {
        std::string version;
        bool changed;
    };
    // The Pdf417 settings are changed for versions 3.40, 3.0 and an empty version, and left alone
    // for 3.41 and the current version.
    for (const Case& c : { Case { "3.40", true }, Case { "3.0", true }, Case { "", true },
             Case { "3.41", false }, Case { kProgramVersion, false } }) {
        // The same v.lbz is rebuilt each time round the loop, with only the version changed.
        ASSERT_EQ(
            ctl->OpenTemplate(s(makeTemplate("v.lbz", "versioned", c.version)), true), OpenResult::Opened);
        // The reported version is at most ten characters, the width of SavedByVer.
        EXPECT_EQ(ctl->CurrentTemplateVersion(), std::string(c.version).substr(0, 10));
        FieldList list = fields;
        ctl->ApplyVersionRules(list);
        // Fields are numbered from 1: field 1 is the Pdf417 field, and field 2, the text field, is
        // never changed.
        const auto& a = list.at(1).attr;
        if (c.changed) {
            // The three attributes become 1003, 90 and 30.
            EXPECT_EQ(std::tuple(a.fillColor, a.lineColor, a.fillBrush), std::tuple(1003u, 90u, 30))
                << c.version;
        } else {
            EXPECT_EQ(list.at(1), fields.at(1)) << c.version;
        }
        EXPECT_EQ(list.at(2), fields.at(2)) << c.version;
    }
}

TEST_F(FilectlTest, TemplateWithoutPromptBaseGetsAFreshOne)
{
    // The working set's prompt base names a record table; the new template has none.
    makeTable(dir.file("ledgras.dbf"), promptBaseColumns(), { "old.lbz", "old.DBF", "3" });
    // The template has no ledgras.dbf, so the old prompt base, which names a record table, is
    // replaced by a copy of ledgras.new and record editing is turned off.
    ASSERT_EQ(
        ctl->OpenTemplate(s(makeTemplate("np.lbz", "no prompts", "3.46", false)), true), OpenResult::Opened);
    EXPECT_EQ(readFile(dir.file("ledgras.dbf")), readFile(dir.file("ledgras.new")));
    EXPECT_EQ(host.recordEditEnabled, false);
}

TEST_F(FilectlTest, SaveAsCarriesTheRecordTableAlong)
{
    host.savePath = s(out / "old.lbz");
    ASSERT_TRUE(ctl->SaveTemplate());
    writeFile(out / "old.DBF", "record table");
    writeFile(out / "old.mdx", "record index");
    // old.DBF and old.mdx next to the old archive are copied as new.DBF and new.MDX. The import
    // file and both ledgras paths are set to the new names before the archive is written.
    ASSERT_TRUE(ctl->SaveTemplateAs(s(out / "new.lbz")));
    EXPECT_EQ(readFile(out / "new.DBF"), "record table");
    EXPECT_EQ(readFile(out / "new.MDX"), "record index");
    EXPECT_EQ(host.importFiles, std::vector<std::string> { s(out / "new.DBF") });
    EXPECT_EQ(firstText(dir.file("ledgras.dbf"), "TEMPLATE"), s(out / "new.lbz"));
    EXPECT_EQ(firstText(dir.file("ledgras.dbf"), "LGTABLE"), s(out / "new.DBF"));
    EXPECT_EQ(ctl->CurrentTemplatePath(), s(out / "new.lbz"));
    EXPECT_EQ(settings.get(setting::program::templatePath), s(out / "new.lbz"));
    // The new archive carries the updated prompt base and the import file.
    ASSERT_TRUE(ctl->OpenChosenTemplate(s(out / "new.lbz")));
    EXPECT_EQ(firstText(dir.file("ledgras.dbf"), "LGTABLE"), s(out / "new.DBF"));
    EXPECT_EQ(ctl->CurrentTemplateInfo().importFile, s(out / "new.DBF"));
    EXPECT_EQ(host.recordEditEnabled, true);

    // Save As onto the same name copies nothing onto itself.
    ASSERT_TRUE(ctl->SaveTemplateAs(s(out / "new.lbz")));
    EXPECT_EQ(readFile(out / "new.DBF"), "record table");
}

TEST_F(FilectlTest, SaveAsAsksBeforeReplacingAnotherTemplatesRecordTable)
{
    host.savePath = s(out / "old.lbz");
    ASSERT_TRUE(ctl->SaveTemplate());
    writeFile(out / "old.DBF", "record table");
    writeFile(out / "old.MDX", "record index");
    // Another template's label base under the new name.
    writeFile(out / "other.dbf", "other label base");
    writeFile(out / "other.mdx", "other index");
    const auto ledgras = readFile(dir.file("ledgras.dbf"));

    // Cancel: nothing changes.
    rec.presenter.shown.clear();
    rec.presenter.script(BoxResult::Cancel);
    EXPECT_FALSE(ctl->SaveTemplateAs(s(out / "other.lbz")));
    ASSERT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgLabelBaseExists });
    EXPECT_EQ(rec.presenter.shown.front().kind, BoxKind::Confirm);
    EXPECT_EQ(rec.presenter.shown.front().detail, s(out / "other.dbf"));
    EXPECT_EQ(readFile(out / "other.dbf"), "other label base");
    EXPECT_EQ(readFile(out / "other.mdx"), "other index");
    EXPECT_FALSE(fs::exists(out / "other.lbz"));
    EXPECT_FALSE(fs::exists(out / "other.DBF"));
    EXPECT_EQ(ctl->CurrentTemplatePath(), s(out / "old.lbz"));
    EXPECT_EQ(settings.get(setting::program::templatePath), s(out / "old.lbz"));
    EXPECT_EQ(readFile(dir.file("ledgras.dbf")), ledgras);
    EXPECT_TRUE(host.importFiles.empty());

    // OK: the table is replaced under its own spelling.
    rec.presenter.shown.clear();
    // No answer is scripted, and the confirmation goes through as OK.
    ASSERT_TRUE(ctl->SaveTemplateAs(s(out / "other.lbz")));
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgLabelBaseExists });
    // The record table is written over other.dbf and other.mdx in their existing spelling, and no
    // other.DBF is created.
    EXPECT_EQ(readFile(out / "other.dbf"), "record table");
    EXPECT_EQ(readFile(out / "other.mdx"), "record index");
    EXPECT_FALSE(fs::exists(out / "other.DBF"));
    EXPECT_EQ(host.importFiles, std::vector<std::string> { s(out / "other.dbf") });
}

TEST_F(FilectlTest, MembersDifferingOnlyInCaseAreReplacedOnSave)
{
    // A template written on a system that ignores case, with upper-case member names.
    const fs::path src = out / "src-upper";
    fs::create_directories(src);
    makeWorkingSet("upper", "3.46", src);
    {
        ZipWriter w;
        ASSERT_TRUE(w.create(out / "upper.lbz").ok());
        for (const char* f : { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt", "formdata.dbf",
                 "tabvert.dbf", "tabhorz.dbf", "tmpldata.dbf" }) {
            std::string upper = f;
            for (auto& c : upper)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            ASSERT_TRUE(w.addFile(upper, src / f).ok());
        }
        writeFile(out / "readme.txt", "kept");
        // A member that is not a template table is kept and listed first after the save. The
        // upper-case members are replaced by lower-case ones in save order.
        ASSERT_TRUE(w.addFile("readme.txt", out / "readme.txt").ok());
        ASSERT_TRUE(w.close().ok());
    }
    ASSERT_TRUE(ctl->OpenChosenTemplate(s(out / "upper.lbz")));
    EXPECT_EQ(label(), "upper");
    makeTable(dir.file("savelbl.dbf"), fieldColumns(), { "1", "edited", "" });
    ASSERT_TRUE(ctl->SaveTemplate());
    EXPECT_EQ(memberNames(out / "upper.lbz"),
        (std::vector<std::string> { "readme.txt", "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt",
            "formdata.dbf", "tabvert.dbf", "tabhorz.dbf", "ledgras.dbf", "tmpldata.dbf" }));
    makeTable(dir.file("savelbl.dbf"), fieldColumns(), { "1", "scratch", "" });
    ASSERT_TRUE(ctl->OpenChosenTemplate(s(out / "upper.lbz")));
    EXPECT_EQ(label(), "edited");
}

TEST_F(FilectlTest, StartupOpensTheTemplateOrTheEmptyOne)
{
    const fs::path t = makeTemplate("start.lbz", "start template");
    ctl->LoadStartupTemplate(s(t));
    EXPECT_EQ(label(), "start template");
    EXPECT_EQ(ctl->CurrentTemplatePath(), s(t));
    EXPECT_EQ(host.captions.back(), "KOV - " + s(t));

    // A template that does not open: the empty template, named "noname".
    writeFile(out / "broken.lbz", "broken");
    // A template that does not open brings in the empty template, named kNoName, without any box.
    ctl->LoadStartupTemplate(s(out / "broken.lbz"));
    EXPECT_EQ(label(), "<no row>");
    EXPECT_EQ(ctl->CurrentTemplatePath(), kNoName);
    EXPECT_EQ(host.captions.back(), "KOV - noname");
    EXPECT_TRUE(rec.presenter.shown.empty()); // silent

    // No template: the empty one, and the setting cleared.
    settings.set(setting::program::templatePath, s(t));
    // An empty path also loads the empty template and clears the stored path. ledgras.dbf still
    // exists even though null.kov carries none.
    ctl->LoadStartupTemplate("");
    EXPECT_EQ(ctl->CurrentTemplatePath(), kNoName);
    EXPECT_EQ(settings.get(setting::program::templatePath), "");
    EXPECT_TRUE(fs::exists(dir.file("ledgras.dbf")));
}

class ConversionTest : public FilectlTest {
protected:
    // A stand-in conversion program: writes the converted template (the prepared archive) under
    // the old file's name with ".LBZ", then sends the completion notice, unless told to hang.
    void installConverter(const std::string& behaviour)
    {
        // The blank in the directory name checks that the program path survives quoting.
        converterDir = out / "converter dir";
        fs::create_directories(converterDir);
        // The script writes its arguments to args.txt in its working directory and runs the
        // behaviour line. It then copies the prepared archive to the first argument with its last
        // extension replaced by ".LBZ" and sends the completion notice with dbus-send.
        const fs::path converted = makeTemplate("converted-source.lbz", "converted template");
        const std::string script = "#!/bin/sh\n"
                                   "echo \"$@\" > \"$PWD/args.txt\"\n"
            + behaviour + "\n"
            + "base=$(basename \"$1\")\n"
              "name=\"$(dirname \"$1\")/${base%.*}\"\n"
              "cp '"
            + s(converted)
            + "' \"$name.LBZ\"\n"
              "dbus-send --session --type=signal /org/stikora/Broadcast "
              "org.stikora.Broadcast.KOV2_Done_Converting\n";
        writeFile(converterDir / kConverterProgram, script);
        // owner_all makes the script executable.
        fs::permissions(converterDir / kConverterProgram, fs::perms::owner_all);
        FilectlOptions options;
        options.converterDirectory = [d = s(converterDir)] { return d; };
        options.conversionTimeLimit = 20s;
        resetControl(options);
    }
    fs::path converterDir;
};

TEST_F(ConversionTest, ConvertedTemplateOpensUnderTheLbzName)
{
    installConverter("");
    fs::create_directories(out / "v2.1 templates");
    const fs::path old = out / "v2.1 templates" / "labels";
    // The old file has no extension and sits in a directory whose name has a blank and a dot. The
    // script's ${base%.*} therefore gives labels.LBZ.
    writeFile(old, "KOV 2.1 template");
    // Ok accepts the conversion offer.
    rec.presenter.script(BoxResult::Ok);
    ASSERT_TRUE(ctl->OpenChosenTemplate(s(old))) << ::testing::PrintToString(rec.presenter.numbers());
    EXPECT_EQ(label(), "converted template");
    EXPECT_EQ(ctl->CurrentTemplatePath(), s(out / "v2.1 templates" / "labels.LBZ"));
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgFileNotFound });
    // One argument (the path, blanks and all), started in the program's own directory.
    EXPECT_EQ(readFile(converterDir / "args.txt"), s(old) + "\n");
}

TEST_F(ConversionTest, WaitForTheConverterHasATimeLimit)
{
    // The script stays alive about 3 s. With a 500 ms limit the open gives up first, well inside 5
    // s, and the working set is unchanged.
    installConverter("sleep 3 &\nwait");
    FilectlOptions options;
    options.converterDirectory = [d = s(converterDir)] { return d; };
    options.conversionTimeLimit = 500ms;
    resetControl(options);
    writeFile(out / "old.kov", "KOV 2.1 template");
    rec.presenter.script(BoxResult::Ok);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ctl->OpenChosenTemplate(s(out / "old.kov")));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(label(), "first template");
}

TEST_F(ConversionTest, ConverterThatEndsWithoutNoticeEndsTheWait)
{
    // The script exits before copying or sending a notice. Its end stops the wait long before the
    // 20 s limit, and only the offer was shown.
    installConverter("exit 0");
    writeFile(out / "old.kov", "KOV 2.1 template");
    rec.presenter.script(BoxResult::Ok);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(ctl->OpenChosenTemplate(s(out / "old.kov")));
    EXPECT_LT(clock.elapsed(), 10000); // the limit is 20 s
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgFileNotFound });
}

TEST_F(ConversionTest, MissingConverterShowsHowToInstallIt)
{
    writeFile(out / "old.kov", "KOV 2.1 template");
    ctl->SetCurrentTemplatePath("/templates/current.lbz");
    // Ok accepts the offer. With no converter directory the control shows how to install it, opens
    // that help topic and keeps the current path.
    rec.presenter.script(BoxResult::Ok);
    EXPECT_FALSE(ctl->OpenChosenTemplate(s(out / "old.kov")));
    EXPECT_EQ(rec.presenter.numbers(), (std::vector<int> { kMsgFileNotFound, kMsgConverterNotInstalled }));
    EXPECT_EQ(host.helpTopics, std::vector<std::string> { kHelpConverterInstall });
    EXPECT_EQ(ctl->CurrentTemplatePath(), "/templates/current.lbz");

    // A chosen file that does not exist: message 2 and nothing else.
    rec.presenter.shown.clear();
    EXPECT_FALSE(ctl->OpenChosenTemplate(s(out / "nothing.lbz")));
    EXPECT_EQ(rec.presenter.numbers(), std::vector<int> { kMsgFileNotFound });
}

TEST_F(FilectlTest, EveryFieldTypeRoundTripsThroughTheArchive)
{
    // One field of every type on the label and, in reverse order, on the overlay, in tables of
    // the full field layout.
    FieldList label, overlay;
    for (int t = 0; t < kFieldTypeCount; ++t) {
        pFastRec f;
        f.type = FieldType(t);
        // Each field gets non-default density, options, attributes and fonts, so those values must
        // survive the tables.
        f.density = Density::B3;
        f.options.set(SUP2);
        f.attr.attributes.set(NotFixed);
        f.mainFont = { "Arial", 12 + t, 0, kBlack, 0 };
        f.hriFont = { "Courier New", 8, 0, kBlack, 0 };
        if (!hasNoData(f.type))
            f.data = usesLongData(f.type) ? "long line\r\nsecond \xe9 line " + std::string(400, 'L')
                                          : "DATA-" + std::to_string(t);
        f.left = 0.125 * t;
        f.top = 0.25;
        f.width = isRectangleType(f.type) ? 1.5 : 0;
        f.height = isRectangleType(f.type) ? 0.5 : 0;
        // The second corner is placed after width and height are set.
        if (isRectangleType(f.type))
            f.placeSecondCorner();
        f.length = f.type == FieldType::Line ? 2.25 : 0;
        f.prompt = "Prompt " + std::to_string(t);
        f.attr.fillColor = 0x123456;
        label.entries().push_back(f);
        // Inserting each field at the front puts the overlay in reverse order.
        overlay.entries().insert(overlay.entries().begin(), f);
    }
    label.renumber();
    overlay.renumber();
    auto writeList = [&](const char* table, FieldList& list) {
        ASSERT_TRUE(DbfTable::create(dir.file(table), fieldRecordColumns()).ok());
        DbfTable t;
        ASSERT_TRUE(t.open(dir.file(table)).ok());
        ASSERT_TRUE(SaveFieldListIntoTable(list, t, &rec.reporter));
    };
    auto readList = [&](const char* table) {
        FieldList list;
        DbfTable t;
        EXPECT_TRUE(t.open(dir.file(table)).ok());
        LoadTableIntoFieldList(t, list, &rec.reporter);
        return list;
    };
    writeList("savelbl.dbf", label);
    writeList("saveovl.dbf", overlay);
    // The archive round trip is compared with what the tables gave back before it, so only what
    // the archive changes is checked.
    const FieldList labelRead = readList("savelbl.dbf");
    const FieldList overlayRead = readList("saveovl.dbf");
    ASSERT_EQ(labelRead.count(), kFieldTypeCount);

    host.savePath = s(out / "types.lbz");
    ASSERT_TRUE(ctl->SaveTemplate());
    // This clears the file-name request shown by the first save.
    rec.presenter.shown.clear(); // the request for a file name
    // Opening another template first replaces the working set, so the reopened tables really come
    // from types.lbz.
    ASSERT_EQ(ctl->OpenTemplate(s(makeTemplate("other.lbz", "other")), true), OpenResult::Opened);
    ASSERT_EQ(ctl->OpenTemplate(s(out / "types.lbz"), true), OpenResult::Opened);
    EXPECT_TRUE(rec.presenter.shown.empty());
    const FieldList labelBack = readList("savelbl.dbf");
    const FieldList overlayBack = readList("saveovl.dbf");
    ASSERT_EQ(labelBack.count(), kFieldTypeCount);
    for (int n = 1; n <= kFieldTypeCount; ++n) {
        EXPECT_EQ(labelBack.at(n), labelRead.at(n)) << "label field " << n;
        EXPECT_EQ(overlayBack.at(n), overlayRead.at(n)) << "overlay field " << n;
        // Field n holds type n - 1, and its data is unchanged from the list it was built from.
        EXPECT_EQ(labelBack.at(n).type, FieldType(n - 1));
        EXPECT_EQ(labelBack.at(n).data, label.at(n).data);
    }
}
