/*
 * Loads and saves templates and form layouts as zip archives of dBase tables kept in a shared
 * working set in the program directory. Opening reads matching members into a staging directory
 * and checks every staged table and memo file. Only then does it rename them over the working set.
 * Saving expands file patterns over that directory and hands the list to a safe archive writer.
 * TFileCtlForm holds the current template and form-layout paths, the template info last read, and
 * whether a converter was started; it takes the working-set lock around template opens and saves.
 * WorkingSetTables reads and writes the template-info and prompt-base tables by column position or
 * name.
 */
#include "model/Filectl.h"

#include "model/BDEDataUnit.h"
#include "model/FieldList.h"
#include "model/Pdf417Settings.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "model/WorkingSetLock.h"
#include "platform/Broadcast.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "platform/dbase/DbfTable.h"
#include "platform/zip/SafeArchiveWrite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>

namespace fs = std::filesystem;

namespace sk {

namespace {

// Paths are the file system's own bytes inside the model too.
fs::path toFs(const std::string& path)
{
    return fs::path(path);
}
std::string fromFs(const fs::path& path)
{
    return path.string();
}

std::string lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative
    // values, for which its behaviour is undefined; bytes are folded one at a time.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string upper(std::string s)
{
    // Used only to look for SAVELBL inside a member name, whatever its case.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

bool matchesAny(const std::string& name, const std::vector<std::string>& patterns)
{
    // True when any pattern accepts the name; an empty pattern list matches nothing.
    return std::any_of(
        patterns.begin(), patterns.end(), [&](const std::string& p) { return MatchesPattern(name, p); });
}

// Files of `dir` whose names equal `name` without regard to case.
std::vector<fs::path> caseVariants(const fs::path& dir, const std::string& name)
{
    std::vector<fs::path> found;
    std::error_code ec;
    // Iteration stops at the first directory error and returns what was found so far, so a missing
    // directory gives an empty list. Both sides are lowered, so "LEDGRAS.DBF" and "ledgras.dbf"
    // are both returned for the name "ledgras.dbf".
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (lower(it->path().filename().string()) == lower(name))
            found.push_back(it->path());
    return found;
}

void removeAllCases(const fs::path& dir, const std::string& name)
{
    // Removal errors are ignored; a file that cannot be removed stays.
    std::error_code ec;
    for (const auto& f : caseVariants(dir, name))
        fs::remove(f, ec);
}

// The file `base` + `ext` (extension compared without regard to case), if one exists.
std::optional<fs::path> withExtensionAnyCase(const fs::path& file, const std::string& ext)
{
    // Example: file "/t/a.lbz" and ext ".DBF" give wanted "/t/a.DBF"; a directory holding only
    // "a.dbf" returns that path, since the search ignores case.
    fs::path wanted = file;
    wanted.replace_extension(ext);
    // A bare file name has no parent, so the search then uses the current directory.
    const auto variants = caseVariants(
        wanted.parent_path().empty() ? fs::path(".") : wanted.parent_path(), wanted.filename().string());
    if (variants.empty())
        return std::nullopt;
    // Prefer the exact spelling.
    for (const auto& v : variants)
        if (v.filename() == wanted.filename())
            return v;
    // Without an exact match, the first variant in directory order is returned, and that order is
    // up to the file system.
    return variants.front();
}

// Copies `from` over `to` through a file beside `to`, so `to` is never left half written.
bool copyReplacing(const fs::path& from, const fs::path& to)
{
    PendingReplacement pending(to);
    std::error_code ec;
    // Nothing is copied when no temporary file beside `to` can be set up.
    if (!pending.valid())
        return false;
    fs::copy_file(from, pending.tempPath(), fs::copy_options::overwrite_existing, ec);
    // A failed copy skips the commit, so `to` keeps its old contents.
    return !ec && pending.commit().ok();
}

// Fails when a memo of any row cannot be read (a damaged or truncated memo file).
dbf::DbfStatus readEveryMemo(dbf::DbfTable& table)
{
    // 'M' is the dBase memo column type; only those columns keep data in the separate memo file.
    std::vector<int> memoColumns;
    for (int c = 0; c < table.columnCount(); ++c)
        if (table.columns()[size_t(c)].type == 'M')
            memoColumns.push_back(c);
    // A table without memo columns passes without any row being read.
    if (memoColumns.empty())
        return {};
    std::string text;
    // Every memo of every row is read once into a scratch string that is thrown away; only the
    // status matters, and the first failing status is returned as it is.
    for (bool row = table.first(); row; row = table.next())
        for (int c : memoColumns)
            if (auto s = table.readMemo(c, text); !s)
                return s;
    return {};
}

// Whether a started program has ended (gone, or a zombie nobody has reaped yet).
bool processEnded(qint64 pid)
{
    // A pid of zero or below never counts as ended, so a start that gave no pid leaves the wait to
    // its time limit.
    if (pid <= 0)
        return false;
    // Signal 0 only probes for the process: ESRCH means it is gone, while any other error, such as
    // lacking permission, counts as still running.
    if (::kill(pid_t(pid), 0) != 0)
        return errno == ESRCH;
    // A zombie still answers kill, so its state letter in the Linux /proc stat line decides; an
    // unreadable stat file counts as running.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The line reads "pid (name) S ...". The last ')' is used because the program name may itself
    // contain ')'. The state letter sits two characters after it, past the space.
    const auto close = line.lastIndexOf(')');
    return close >= 0 && close + 2 < line.size() && line[close + 2] == 'Z';
}

} // namespace

// Maps each archive error to the number of the message box that reports it; ZipError::None gives
// 0.
int ArchiveMessageNumber(ZipError error)
{
    switch (error) {
    case ZipError::None:
        return 0;
    case ZipError::NotAnArchive:
        return 2;
    case ZipError::NoSuchFile:
        return 3;
    case ZipError::CannotOpen:
        return 4;
    case ZipError::Read:
        return 5;
    case ZipError::Seek:
        return 186;
    case ZipError::Tell:
        return 187;
    case ZipError::PrematureEnd:
        return 188;
    case ZipError::Inconsistent:
        return 189;
    case ZipError::Crc:
        return 190;
    case ZipError::CompressionNotSupported:
        return 191;
    case ZipError::EncryptionNotSupported:
        return 192;
    case ZipError::PasswordRequired:
        return 193;
    case ZipError::WrongPassword:
        return 194;
    case ZipError::Zlib:
        return 195;
    case ZipError::CompressedDataInvalid:
        return 196;
    case ZipError::MultiDisk:
        return 197;
    case ZipError::OutOfMemory:
        return 198;
    case ZipError::Write:
        return 199;
    case ZipError::TempFile:
        return 200;
    case ZipError::Rename:
        return 201;
    case ZipError::Close:
        return 202;
    case ZipError::Remove:
        return 203;
    case ZipError::NotSupported:
        return 204;
    case ZipError::Internal:
        return 205;
    }
    // A value outside the listed enumerators gets the same message as ZipError::Internal.
    return 205;
}

const std::vector<std::string>& TemplateSaveItems()
{
    // Patterns, in archive order, for the files a template save writes; the "?" lets "savelbl.db?"
    // take both the .dbf table and its .dbt memo file.
    static const std::vector<std::string> items = { "savelbl.db?", "saveovl.db?", "formdata.dbf",
        "tabvert.dbf", "tabhorz.dbf", "ledgras.dbf", "tmpldata.dbf" };
    return items;
}

const std::vector<std::string>& TemplateOpenPatterns()
{
    // Opening accepts wider patterns than saving writes, so any tab*.dbf or .dbt table, and a
    // formdata memo file, found in an archive is also taken.
    static const std::vector<std::string> patterns
        = { "savelbl.db?", "saveovl.db?", "formdata.db?", "tab*.db?", "tmpldata.db?", "ledgras.dbf" };
    return patterns;
}

const std::vector<std::string>& TemplateRequiredMembers()
{
    // Names are lower case because they are compared with lower-cased member and file names;
    // ledgras.dbf is saved and opened but not required.
    static const std::vector<std::string> members = { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf",
        "saveovl.dbt", "formdata.dbf", "tabvert.dbf", "tabhorz.dbf", "tmpldata.dbf" };
    return members;
}

const std::vector<std::string>& FormLayoutSaveItems()
{
    // A form layout is just these three working-set tables; callers also pass them as its required
    // members.
    static const std::vector<std::string> items = { "formdata.dbf", "tabvert.dbf", "tabhorz.dbf" };
    return items;
}

const std::vector<std::string>& FormLayoutOpenPatterns()
{
    static const std::vector<std::string> patterns = { "formdata.db?", "tab*.db?" };
    return patterns;
}

// Examples: "/t/job.lbl" gives "/t/job.LBZ". "/t.v2/job" has its only dot before the name and
// gives "/t.v2/job.LBZ". "/t/.job" gives "/t/.job.LBZ", since the dot must come after nameStart.
// The new extension is always upper case, so "/t/job.lbz" also becomes "/t/job.LBZ".
std::string WithLbzExtension(const std::string& path)
{
    // Only the part after the last separator is the file name.
    const auto sep = path.find_last_of("/\\");
    const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
    const auto dot = path.rfind('.');
    if (dot != std::string::npos && dot > nameStart)
        return path.substr(0, dot) + ".LBZ";
    return path + ".LBZ";
}

std::string DefaultConverterDirectory()
{
    // The user's store first, then the system's (QSettings falls back on its own).
    const QSettings store(
        QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("TDS"), QStringLiteral("Vivorid3"));
    // A missing value reads as an empty string, which conversionOffer treats as no converter
    // installed.
    return pathBytes(store.value(QStringLiteral("Directory")).toString());
}

// ---- TFileCtlForm ---------------------------------------------------------------------------

TFileCtlForm::TFileCtlForm(
    ProgramContext& context, TemplateTables& tables, FilectlHost& host, FilectlOptions options)
    : ctx_(context)
    , tables_(tables)
    , host_(host)
    , options_(std::move(options))
{
    // Without a lookup from the caller, the directory comes from the user settings store.
    if (!options_.converterDirectory)
        options_.converterDirectory = DefaultConverterDirectory;
}

void TFileCtlForm::reportArchiveError(const ZipStatus& status, const std::string& path)
{
    // The detail starts with a space because it follows the message text. The path is shown as
    // table text, with any status text added in parentheses, e.g. " /t/job.lbz (formdata.dbf is
    // missing)".
    std::string detail = " " + tableTextFromPath(path);
    if (!status.text.empty())
        detail += " (" + status.text + ")";
    ctx_.reporter->ShowMessageBox(ArchiveMessageNumber(status.error), detail);
}

void TFileCtlForm::setCaption()
{
    // The caption always shows the current path, which may be kNoName.
    host_.setCaption(kCaptionPrefix + currentPath_);
}

// Reads the members of `path` that match `patterns` into a staging directory beside the working
// set, checks them, and only then moves them into the program directory.
TFileCtlForm::Extracted TFileCtlForm::extractChecked(const std::string& path,
    const std::vector<std::string>& patterns, const std::vector<std::string>& required, bool templateTest)
{
    // The steps run in this order so that the working set is touched only after the archive has
    // been read, every member size and required name checked, and every staged table opened. A
    // failure before the ledgras.dbf removal leaves the working set as it was.
    ZipReader reader;
    ZipStatus status = reader.open(toFs(path));
    if (!status.ok()) {
        // For a template, "not an archive" is what the conversion offer says; every other
        // condition gets its own box.
        if (status.error != ZipError::NotAnArchive || !templateTest)
            reportArchiveError(status, path);
        return Extracted::Failed;
    }

    // Target name (lower-case bare name) -> member; a later member of the same name wins, as
    // extracting with overwrite would have it.
    std::map<std::string, std::uint64_t> chosen;
    bool sawTemplateMember = false;
    // Members are matched by bare name only, so the member's folder inside the archive does not
    // change where a table lands; entries without a bare name are skipped.
    for (const auto& entry : reader.entries()) {
        if (entry.bareName.empty() || !matchesAny(entry.bareName, patterns))
            continue;
        // Keys are lower case, so "SAVELBL.DBF" and "savelbl.dbf" in one archive collapse into one
        // file, and the map iterates in name order.
        chosen[lower(entry.bareName)] = entry.index;
        // Any matched member whose name contains SAVELBL, in any case, marks the archive as a
        // template.
        if (upper(entry.bareName).find("SAVELBL") != std::string::npos)
            sawTemplateMember = true;
    }
    // Returned before any box is shown or any file is written; OpenTemplate reports it.
    if (templateTest && !sawTemplateMember)
        return Extracted::NotATemplate;
    // No table of a template comes near this size; a member that claims more is refused before
    // anything is written.
    for (const auto& [name, index] : chosen) {
        // The size checked is the one the archive directory claims, and extract gets the same
        // limit. The MB figure shown is the limit shifted right by 20, that is, divided by 1048576
        // and rounded down.
        if (reader.entries()[index].size > kMaxArchiveMemberBytes) {
            reportArchiveError(
                ZipStatus::failure(ZipError::Inconsistent,
                    name + " is larger than " + std::to_string(kMaxArchiveMemberBytes >> 20) + " MB"),
                path);
            return Extracted::Failed;
        }
    }
    // Required names must match after lower-casing, so a template archive lacking savelbl.dbt
    // fails here.
    for (const auto& member : required) {
        if (!chosen.count(member)) {
            reportArchiveError(ZipStatus::failure(ZipError::Inconsistent, member + " is missing"), path);
            return Extracted::Failed;
        }
    }

    // Staging inside the program directory keeps the later renames on one file system, where a
    // rename replaces a file in one step. QTemporaryDir deletes the directory and anything left in
    // it when it goes out of scope.
    QTemporaryDir staging(
        QFile::decodeName(QByteArray::fromStdString((ctx_.programDir / ".archive-XXXXXX").string())));
    if (!staging.isValid()) {
        ctx_.reporter->ShowMessageBox(kMsgIoError, " IO Error");
        return Extracted::Failed;
    }
    const fs::path stage = staging.path().toStdString();
    for (const auto& [name, index] : chosen) {
        // Each member is written under its lower-case key, so the working set always receives
        // lower-case names.
        status = reader.extract(index, stage / name, kMaxArchiveMemberBytes);
        if (!status.ok()) {
            reportArchiveError(status, path);
            return Extracted::Failed;
        }
    }
    // Every table must open (header, record layout and memo file intact).
    for (const auto& [name, index] : chosen) {
        // Only .dbf files are opened; their memo files are checked through readEveryMemo, which
        // reads them via the table.
        if (fs::path(name).extension() != ".dbf")
            continue;
        dbf::DbfTable table;
        dbf::DbfStatus checked = table.open(stage / name);
        if (checked)
            checked = readEveryMemo(table);
        if (!checked) {
            reportArchiveError(
                ZipStatus::failure(ZipError::Inconsistent, name + ": " + checked.message()), path);
            return Extracted::Failed;
        }
    }

    // Replace the working set's files.
    if (templateTest)
        removeAllCases(ctx_.programDir, "ledgras.dbf");
    for (const auto& [name, index] : chosen) {
        // Each file is replaced in one step; a copy under another spelling of the same name
        // (which the table engine might find instead) goes afterwards.
        std::error_code ec;
        fs::rename(stage / name, ctx_.programDir / name, ec);
        if (ec) {
            ctx_.reporter->ShowMessageBox(kMsgIoError, " IO Error");
            return Extracted::Failed;
        }
        for (const auto& other : caseVariants(ctx_.programDir, name))
            if (other.filename() != name)
                fs::remove(other, ec);
    }
    // Also the success value for form layouts, which callers compare against.
    return Extracted::Template;
}

OpenResult TFileCtlForm::conversionOffer(const std::string& path)
{
    // The message text becomes the detail of the file-not-found box, which is asked as a question;
    // any answer but Ok ends the open with no retry.
    const std::string offer = ctx_.reporter->GetMessageText(kMsgNotA32BitTemplate);
    if (ctx_.reporter->ShowMessageBox(kMsgFileNotFound, offer, true) != BoxResult::Ok)
        return OpenResult::FailedNoRetry;

    const std::string dir = options_.converterDirectory ? options_.converterDirectory() : std::string();
    std::error_code ec;
    // An empty or missing converter directory falls through to the not-installed box.
    if (!dir.empty() && fs::is_directory(toFs(dir), ec)) {
        const QString program = QDir(pathText(dir)).filePath(QString::fromLatin1(kConverterProgram));
        // Listen before starting, so an early notice is not missed.
        BroadcastListener done(QString::fromLatin1(broadcast::kDoneConverting));
        qint64 pid = 0;
        // The converter runs detached, with the template path as its only argument and its own
        // directory as working directory, so it outlives this call.
        if (QProcess::startDetached(program, { pathText(path) }, pathText(dir), &pid)) {
            // Lets OpenChosenTemplate retry even an unchanged .LBZ path once conversion has run.
            conversionStarted_ = true;
            // Stop waiting at the time limit, or once the program has ended without a notice.
            done.wait(options_.conversionTimeLimit, [pid] { return processEnded(pid); });
            // The outcome of the wait is not used; NotOpened makes the caller look for the
            // converted .LBZ file.
            return OpenResult::NotOpened;
        }
    }
    ctx_.reporter->ShowMessageBox(kMsgConverterNotInstalled);
    host_.openHelpTopic(kHelpConverterInstall);
    return OpenResult::FailedNoRetry;
}

OpenResult TFileCtlForm::OpenTemplate(const std::string& path, bool silent)
{
    // The lock is held until return, so extraction, the prompt-base copy and reading the template
    // info all happen while the working set is locked.
    const WorkingSetLock lock(ctx_.programDir, ReportedWorkingSetWait(ctx_.reporter));
    if (!lock.held()) {
        ctx_.reporter->ShowText(lock.error());
        return OpenResult::FailedNoRetry;
    }
    // Every path below clears the busy state again before returning.
    host_.setBusy(true);
    const Extracted extracted = extractChecked(path, TemplateOpenPatterns(), TemplateRequiredMembers(), true);

    if (extracted == Extracted::Template) {
        const fs::path promptBase = ctx_.file("ledgras.dbf");
        std::error_code ec;
        // The file exists here only when the archive carried one; otherwise the empty prompt base
        // is copied in.
        if (!fs::exists(promptBase))
            fs::copy_file(ctx_.file(kEmptyPromptBase), promptBase, fs::copy_options::overwrite_existing, ec);
        host_.setRecordDatabaseEditEnabled(tables_.promptBaseHasRecordTable());
        host_.ensureUsablePrinter();
        const fs::path absolute = fs::absolute(toFs(path), ec);
        const std::string templateDir = fromFs(absolute.parent_path());
        // The setting is written only when it changes.
        if (ctx_.settings && ctx_.settings->templateDir() != templateDir)
            ctx_.settings->setTemplateDir(templateDir);
        // Field columns are ensured before the template info is read and before the done-loading
        // notice goes out.
        tables_.ensureFieldColumns();
        host_.setBusy(false);
        info_ = tables_.readTemplateInfo();
        SendBroadcast(QString::fromLatin1(broadcast::kDoneLoadingTemplate));
        return OpenResult::Opened;
    }

    host_.setBusy(false);
    if (extracted == Extracted::NotATemplate) {
        // Nothing of the working set was replaced.
        ctx_.reporter->ShowMessageBox(kMsgNoTemplateMembers);
        ctx_.reporter->ShowMessageBox(kMsgNoTemplateMembersHint);
        host_.openHelpTopic(kHelpLoadingForm);
        return OpenResult::NotOpened;
    }
    // Any other failure goes to the conversion offer unless silent, whether or not extractChecked
    // already showed a box.
    if (silent)
        return OpenResult::NotOpened;
    return conversionOffer(path);
}

// The path is set before opening because retries and the caption use it. On any failure the
// previous path is put back, so a failed open leaves the current template name unchanged.
bool TFileCtlForm::OpenChosenTemplate(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(toFs(path), ec)) {
        ctx_.reporter->ShowMessageBox(kMsgFileNotFound, " " + tableTextFromPath(path));
        return false;
    }
    const std::string previous = currentPath_;
    currentPath_ = path;
    // Reset so the retry below reflects only a converter started by this open.
    conversionStarted_ = false;
    OpenResult result = OpenTemplate(path, false);
    if (result == OpenResult::NotOpened) {
        // The converted template (or a template beside a file of another kind) carries the
        // same name with ".LBZ". Retry only when there is such a file to open.
        const std::string converted = WithLbzExtension(path);
        const bool sameFile = converted == path;
        // Examples: "/t/job.lbl" retries "/t/job.LBZ" if that file exists. "/t/job.LBZ" maps to
        // itself and is retried only after the converter was started. "/t/job.lbz" yields the
        // different string "/t/job.LBZ" and is retried whenever that name resolves to a file.
        if ((!sameFile || conversionStarted_) && fs::is_regular_file(toFs(converted), ec)) {
            currentPath_ = converted;
            // The retry is silent, so a second conversion offer cannot follow.
            result = OpenTemplate(converted, true);
        }
    }
    if (result != OpenResult::Opened) {
        currentPath_ = previous;
        return false;
    }
    // The pick list, the saved setting and the caption are updated only after a successful open,
    // using the path actually opened, which may be the .LBZ one.
    host_.addToPickList(currentPath_);
    if (ctx_.settings)
        ctx_.settings->set(setting::program::templatePath, currentPath_);
    setCaption();
    return true;
}

void TFileCtlForm::LoadStartupTemplate(const std::string& path)
{
    std::error_code ec;
    bool opened = false;
    if (!path.empty() && fs::is_regular_file(toFs(path), ec)) {
        // A startup path that then fails to open has still been added to the pick list.
        host_.addToPickList(path);
        currentPath_ = path;
        opened = OpenTemplate(path, true) == OpenResult::Opened;
        if (!opened)
            currentPath_ = kNoName;
    } else {
        // An empty or missing startup path also clears the saved template path; a path that exists
        // but fails to open leaves the setting alone.
        currentPath_ = kNoName;
        if (ctx_.settings)
            ctx_.settings->set(setting::program::templatePath, "");
    }
    if (!opened)
        OpenTemplate(fromFs(ctx_.file(kNullTemplate)), true);
    setCaption();
}

bool TFileCtlForm::writeArchive(
    const std::string& path, const std::vector<std::string>& items, const std::vector<std::string>& required)
{
    // Expand each item pattern over the program directory, in item order.
    std::vector<ArchiveItem> members;
    // Files are listed once and sorted, so members come grouped by item pattern and in path order
    // within each group, giving the same archive order on every save.
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(ctx_.programDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& item : items)
        for (const auto& f : files)
            if (MatchesPattern(f.filename().string(), item))
                members.push_back({ f.filename().string(), f });
    // A template without one of its tables is never written.
    for (const auto& name : required) {
        // Member names are lowered before comparing, so a working-set file "FORMDATA.DBF"
        // satisfies "formdata.dbf".
        const bool present = std::any_of(members.begin(), members.end(),
            [&](const ArchiveItem& m) { return lower(m.memberName) == name; });
        if (!present) {
            reportArchiveError(
                ZipStatus::failure(ZipError::NoSuchFile, fromFs(ctx_.file(name)) + " is missing"), path);
            return false;
        }
    }
    host_.setBusy(true);
    SafeWriteOptions write;
    // The writer is asked to keep members of an existing archive that are not in this list;
    // beforeReplace is passed through from the options unchanged.
    write.keepOtherMembers = true;
    write.beforeReplace = options_.beforeArchiveReplace;
    const ZipStatus status = WriteArchiveSafely(toFs(path), members, write);
    host_.setBusy(false);
    if (!status.ok()) {
        reportArchiveError(status, path);
        return false;
    }
    return true;
}

bool TFileCtlForm::SaveTemplate()
{
    // A template that has never been saved has no file of its own yet: ask for one rather
    // than writing a file named "noname" into whatever the current directory is.
    if (currentPath_.empty() || currentPath_ == kNoName) {
        // The ": " detail follows the message text; an empty or cancelled choice ends the save
        // with nothing written.
        ctx_.reporter->ShowMessageBox(kMsgAskTemplatePath, ": ");
        const auto chosen = host_.askTemplateSavePath();
        if (!chosen || chosen->empty())
            return false;
        // The chosen path is kept even if a later step fails, so the next save does not ask again.
        currentPath_ = *chosen;
        setCaption();
    }
    const WorkingSetLock lock(ctx_.programDir, ReportedWorkingSetWait(ctx_.reporter));
    if (!lock.held()) {
        ctx_.reporter->ShowText(lock.error());
        return false;
    }
    // Checked after taking the lock and before anything is written, so a target that cannot be
    // replaced leaves tmpldata.dbf and the archive untouched.
    if (const std::string problem = SaveProblem(); !problem.empty()) {
        reportArchiveError(ZipStatus::failure(ZipError::Write, problem), currentPath_);
        return false;
    }
    // Leftover replacement files beside the target are cleared before this write.
    RemoveStaleReplacements(toFs(currentPath_));
    // Rewriting the settings file (a synced replace) only when the value changes keeps a save fast.
    if (ctx_.settings && ctx_.settings->get(setting::program::templatePath) != currentPath_)
        ctx_.settings->set(setting::program::templatePath, currentPath_);

    // Options from the host win; without them the info read at open is reused.
    TemplateInfo info = host_.templateOptions().value_or(info_);
    // Only the first four characters of the program version are stored, and ApplyVersionRules
    // later compares this text.
    info.savedByVersion = std::string(kProgramVersion).substr(0, 4);
    info.winVersion = "4.0"; // every system we run on is newer than 3.12
    info.templatePath = currentPath_;
    // tmpldata.dbf is written before archiving because it is one of the archived tables, so the
    // archive carries this info.
    if (!tables_.writeTemplateInfo(info)) {
        ctx_.reporter->ShowMessageBox(kMsgIoError, " IO Error");
        return false;
    }
    if (!writeArchive(currentPath_, TemplateSaveItems(), TemplateRequiredMembers()))
        return false;
    // info_ takes over these three fields only once the archive is written. Its version fields
    // stay as they were read, so ApplyVersionRules keeps judging by the version the template was
    // opened with.
    info_.importFile = info.importFile;
    info_.setIncData = info.setIncData;
    info_.setIncParms = info.setIncParms;
    return true;
}

std::string TFileCtlForm::SaveProblem() const
{
    // An empty result means no problem; a template without a file of its own has none, since
    // SaveTemplate asks for a path first.
    if (currentPath_.empty() || currentPath_ == kNoName)
        return {};
    return ReplacementProblem(toFs(currentPath_));
}

bool TFileCtlForm::SaveTemplateAs(const std::string& path)
{
    if (path.empty())
        return false;
    // The saved setting names the template the working set came from, so it is preferred over
    // currentPath_.
    const std::string oldTemplate
        = ctx_.settings ? ctx_.settings->get(setting::program::templatePath) : currentPath_;
    std::error_code ec;
    const bool hadFile = !oldTemplate.empty() && oldTemplate != kNoName;
    const auto oldTable = hadFile ? withExtensionAnyCase(toFs(oldTemplate), ".DBF") : std::nullopt;
    // The record table is carried over only when the old template has a .DBF beside it and the
    // working set has a prompt base. Example: old "/t/a.lbz" with "/t/a.dbf" and new "/u/b.lbz"
    // copy the table to "/u/b.DBF" and its index to "/u/b.MDX".
    if (oldTable && !caseVariants(ctx_.programDir, "ledgras.dbf").empty()) {
        fs::path newTable = toFs(path);
        newTable.replace_extension(".DBF");
        fs::path newIndex = newTable;
        newIndex.replace_extension(".MDX");
        // equivalent sets ec and returns false when the new table does not exist yet, so a new
        // name always leads to a copy.
        if (!fs::equivalent(*oldTable, newTable, ec)) {
            // A table of the new name belongs to some other template: replace it only when the
            // user says so.
            if (const auto existing = withExtensionAnyCase(newTable, ".DBF")) {
                if (!ctx_.reporter->ConfirmBox(kMsgLabelBaseExists, fromFs(*existing)))
                    return false;
                // The existing file's spelling is reused, so no second case variant appears; the
                // index follows the table's case, e.g. "b.dbf" gets "b.mdx".
                newTable = *existing;
                newIndex = newTable;
                newIndex.replace_extension(newTable.extension() == ".dbf" ? ".mdx" : ".MDX");
            }
            if (!copyReplacing(*oldTable, newTable)) {
                ctx_.reporter->ShowMessageBox(kMsgIoError, " IO Error");
                return false;
            }
            // The index is copied only if the old table has one.
            if (const auto oldIndex = withExtensionAnyCase(*oldTable, ".MDX"))
                copyReplacing(*oldIndex, newIndex);
        }
        const std::string table = fromFs(newTable);
        // The host, the template info and the prompt base all point at the new table, and
        // ledgras.dbf also records the new template path.
        host_.setImportDataFile(table);
        info_.importFile = table;
        tables_.setPromptBaseLinks(path, table);
    }
    currentPath_ = path;
    if (ctx_.settings)
        ctx_.settings->set(setting::program::templatePath, currentPath_);
    setCaption();
    // SaveTemplate finds currentPath_ set and so does not ask for a path again.
    return SaveTemplate();
}

void TFileCtlForm::ApplyVersionRules(FieldList& fields) const
{
    // Versions are compared as text, character by character, so both must use the same layout. An
    // empty savedByVersion, as when tmpldata.dbf could not be read, sorts before any version and
    // gets the rules.
    if (!(info_.savedByVersion < std::string(kPdf417SettingsVersion)))
        return;
    for (auto& field : fields.entries()) {
        if (field.type != FieldType::Pdf417)
            continue;
        // Each PDF417 field's settings are rewritten through the conversion for the saved version;
        // other fields are left alone.
        StorePdf417Settings(field, Pdf417SettingsForTemplate(Pdf417SettingsOf(field), info_.savedByVersion));
    }
}

bool TFileCtlForm::OpenFormLayout(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(toFs(path), ec)) {
        ctx_.reporter->ShowMessageBox(kMsgFileNotFound, " " + tableTextFromPath(path));
        return false;
    }
    // This is not a template test, so the working set's ledgras.dbf is kept and NotATemplate
    // cannot come back; no working-set lock is taken here.
    if (extractChecked(path, FormLayoutOpenPatterns(), { "formdata.dbf" }, false) != Extracted::Template)
        return false;
    // The path is remembered only after the tables were replaced.
    formLayoutPath_ = path;
    return true;
}

bool TFileCtlForm::SaveFormLayout()
{
    if (formLayoutPath_.empty())
        return false;
    // Required equals the items, so all three tables must be present to save.
    return writeArchive(formLayoutPath_, FormLayoutSaveItems(), FormLayoutSaveItems());
}

bool TFileCtlForm::SaveFormLayoutAs(const std::string& path)
{
    // formLayoutPath_ changes only after a successful write.
    if (path.empty() || !writeArchive(path, FormLayoutSaveItems(), FormLayoutSaveItems()))
        return false;
    formLayoutPath_ = path;
    return true;
}

fs::path TFileCtlForm::FormLayoutDirectory() const
{
    return ctx_.programDir / "samples" / "form layouts";
}

// ---- WorkingSetTables -----------------------------------------------------------------------

WorkingSetTables::WorkingSetTables(fs::path programDir, std::function<void()> ensureFieldColumns)
    : programDir_(std::move(programDir))
    , ensureFieldColumns_(std::move(ensureFieldColumns))
{
}

// The unit is captured by reference, so it must outlive these tables.
WorkingSetTables::WorkingSetTables(BDEDataUnit& unit)
    : programDir_(unit.programDir())
    , ensureFieldColumns_([&unit] { unit.EnsureFieldColumns(); })
{
}

TemplateInfo WorkingSetTables::readTemplateInfo()
{
    TemplateInfo info;
    dbf::DbfTable table;
    // A missing table, or one with no rows, yields a default TemplateInfo.
    if (!table.open(programDir_ / "tmpldata.dbf") || !table.first())
        return info;
    const int n = table.columnCount();
    // Columns are taken by position: 0 to 3 as text, 4 and 5 as booleans. A table with fewer
    // columns leaves the rest at their defaults.
    std::string* texts[] = { &info.savedByVersion, &info.winVersion, &info.templatePath, &info.importFile };
    for (int i = 0; i < 4 && i < n; ++i)
        *texts[i] = table.text(i);
    // The two paths are table text; in memory they are file-system bytes.
    info.templatePath = pathFromTableText(info.templatePath);
    info.importFile = pathFromTableText(info.importFile);
    if (n > 4)
        info.setIncData = table.boolean(4);
    if (n > 5)
        info.setIncParms = table.boolean(5);
    return info;
}

bool WorkingSetTables::writeTemplateInfo(const TemplateInfo& info)
{
    dbf::DbfTable table;
    if (!table.open(programDir_ / "tmpldata.dbf"))
        return false;
    // An empty table gets one new row; otherwise the first row is overwritten, so the info always
    // lives in row one.
    if (!table.first() && !table.append())
        return false;
    const int n = table.columnCount();
    // Paths go back to table text, the reverse of readTemplateInfo.
    const std::string texts[] = { info.savedByVersion, info.winVersion, tableTextFromPath(info.templatePath),
        tableTextFromPath(info.importFile) };
    for (int i = 0; i < 4 && i < n; ++i)
        if (!table.setText(i, texts[i]))
            return false;
    if (n > 4 && !table.setBoolean(4, info.setIncData))
        return false;
    if (n > 5 && !table.setBoolean(5, info.setIncParms))
        return false;
    // post writes the row before close, and both must succeed.
    return table.post().ok() && table.close().ok();
}

void WorkingSetTables::ensureFieldColumns()
{
    if (ensureFieldColumns_)
        ensureFieldColumns_();
}

bool WorkingSetTables::promptBaseHasRecordTable()
{
    dbf::DbfTable table;
    // Without an LGTABLE column the answer is false.
    if (!table.open(programDir_ / "ledgras.dbf") || table.columnIndex("LGTABLE") < 0)
        return false;
    // True as soon as any row names an existing regular file; relative names are resolved against
    // the current directory.
    for (bool row = table.first(); row; row = table.next()) {
        const std::string name = pathFromTableText(table.text("LGTABLE"));
        std::error_code ec;
        if (!name.empty() && fs::is_regular_file(toFs(name), ec))
            return true;
    }
    return false;
}

bool WorkingSetTables::setPromptBaseLinks(const std::string& templatePath, const std::string& recordTable)
{
    dbf::DbfTable table;
    if (!table.open(programDir_ / "ledgras.dbf"))
        return false;
    // Only the first row is written, and it is added when the table is empty.
    if (!table.first() && !table.append())
        return false;
    // Each step runs only if the one before it succeeded.
    return table.setText("TEMPLATE", tableTextFromPath(templatePath)).ok()
        && table.setText("LGTABLE", tableTextFromPath(recordTable)).ok() && table.post().ok()
        && table.close().ok();
}

} // namespace sk
