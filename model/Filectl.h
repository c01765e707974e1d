#pragma once
// Template and form-layout archives: opening a template archive into the working set of tables
// in the program directory, saving the working set back into it, Save As with the template's
// record table, New, form-layout files, and the compatibility rule for templates of older
// versions.
//
// Safety rules kept by every operation here:
// - An archive is read and checked completely (readable, CRCs right, the members a template
//   must hold present and each table readable) in a staging directory before anything of the
//   working set is replaced; a bad or truncated file leaves the open template as it was.
// - A save writes a temporary file beside the target, syncs it and renames it over the target
//   only when it is complete.
// - Members are stored and extracted under bare names (lower-case when extracted), so no
//   archive can write outside the program directory.
#include "model/MessageNumbers.h"
#include "platform/zip/ZipArchive.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sk {

struct ProgramContext;
class FieldList;
class BDEDataUnit;

// The catalogue number that reports an archive condition: each condition has its own number,
// 2 to 5 and 186 to 205.
//   2 not an archive            3 no such file             4 cannot open           5 read error
// 186 seek error              187 tell error             188 premature end       189 inconsistent
// 190 CRC error               191 compression method     192 encryption method   193 password needed
// 194 wrong password          195 zlib error             196 compressed data     197 multi-disk
// 198 out of memory           199 write error            200 temporary file      201 rename failed
// 202 close failed            203 remove failed          204 not supported       205 internal error
int ArchiveMessageNumber(ZipError error);

// ---- fixed names ---------------------------------------------------------------------------
inline constexpr const char* kNoName = "noname";
inline constexpr const char* kNullTemplate = "null.kov";
inline constexpr const char* kEmptyPromptBase = "ledgras.new";
inline constexpr const char* kTemplateFilter = "Label Templates (*.LBZ)|*.LBZ|All Files (*.*)|*.*";
inline constexpr const char* kTemplateExtension = "LBZ";
inline constexpr const char* kFormLayoutFilter = "Form Layouts (*.FMZ)|*.FMZ|All Files (*.*)|*.*";
inline constexpr const char* kFormLayoutExtension = "FMZ";
inline constexpr const char* kHelpLoadingForm = "Loading_a_pre_defined_form";
inline constexpr const char* kHelpConverterInstall = "Convert_Utility_Installation_32_bit";
inline constexpr const char* kConverterProgram = "VIVORID3";
inline constexpr const char* kCaptionPrefix = "KOV - ";
// The full program version; templates record its first four characters.
inline constexpr const char* kProgramVersion = "3.46.8";

// The largest archive member that is extracted (no table of a template comes near it).
inline constexpr std::uint64_t kMaxArchiveMemberBytes = std::uint64_t(256) << 20;

// Members of a template archive, in the order a save writes them (patterns of the program
// directory), and the patterns extracted when one is opened.
const std::vector<std::string>& TemplateSaveItems();
const std::vector<std::string>& TemplateOpenPatterns();
// Members every template archive must hold.
const std::vector<std::string>& TemplateRequiredMembers();
// Form layouts: written in this order; extracted by these patterns.
const std::vector<std::string>& FormLayoutSaveItems();
const std::vector<std::string>& FormLayoutOpenPatterns();

// `path` with the extension of its file name replaced by ".LBZ" (appended when it has none);
// dots in directory names are left alone.
std::string WithLbzExtension(const std::string& path);

// ---- what the archive commands need from the rest of the program ------------------------------

// The template information record (tmpldata).
struct TemplateInfo {
    std::string savedByVersion;
    std::string winVersion;
    std::string templatePath;
    std::string importFile;
    bool setIncData = false;
    bool setIncParms = false;
};

// The working-set operations the commands call (the template tables' module provides them).
class TemplateTables {
public:
    virtual ~TemplateTables() = default;
    // The first row of tmpldata; empty values when it cannot be read.
    virtual TemplateInfo readTemplateInfo() = 0;
    virtual bool writeTemplateInfo(const TemplateInfo& info) = 0;
    // Adds the HRI columns to savelbl and saveovl where missing.
    virtual void ensureFieldColumns() = 0;
    // Whether ledgras.dbf holds a row whose LGTABLE names an existing file.
    virtual bool promptBaseHasRecordTable() = 0;
    // Sets TEMPLATE and LGTABLE in the first row of ledgras.dbf.
    virtual bool setPromptBaseLinks(const std::string& templatePath, const std::string& recordTable) = 0;
};

// The template tables of the working set: the information record and the prompt base read and
// written directly with the table engine, the column upgrade done by the template tables'
// module.
class WorkingSetTables final : public TemplateTables {
public:
    explicit WorkingSetTables(
        std::filesystem::path programDir, std::function<void()> ensureFieldColumns = {});
    // The working set of `unit`, upgraded by its EnsureFieldColumns.
    explicit WorkingSetTables(BDEDataUnit& unit);
    TemplateInfo readTemplateInfo() override;
    bool writeTemplateInfo(const TemplateInfo& info) override;
    void ensureFieldColumns() override;
    bool promptBaseHasRecordTable() override;
    bool setPromptBaseLinks(const std::string& templatePath, const std::string& recordTable) override;

private:
    std::filesystem::path programDir_;
    std::function<void()> ensureFieldColumns_;
};

// Windows and state of other layers (the main window, printing, import), reached through the
// caller. Every member has a harmless default so unattended runs need not override them.
class FilectlHost {
public:
    virtual ~FilectlHost() = default;
    virtual void setBusy(bool /*busy*/) { } // hourglass cursor
    virtual void setCaption(const std::string& /*caption*/) { }
    virtual void addToPickList(const std::string& /*path*/) { }
    virtual void openHelpTopic(const std::string& /*topic*/) { }
    virtual void setRecordDatabaseEditEnabled(bool /*enabled*/) { }
    // Opens Print Setup until the template's printer settings name a usable printer.
    virtual void ensureUsablePrinter() { }
    // Asks for a template path to save to; nothing when cancelled.
    virtual std::optional<std::string> askTemplateSavePath() { return std::nullopt; }
    // The import data file and prompt options to record in the template (defaults: as opened).
    virtual std::optional<TemplateInfo> templateOptions() { return std::nullopt; }
    // Save As made `file` the template's import data file.
    virtual void setImportDataFile(const std::string& /*file*/) { }
};

struct FilectlOptions {
    // The conversion program's directory: stands in for the "Directory" value of the
    // "SOFTWARE\TDS\Vivorid3" key (by default the settings store "TDS"/"Vivorid3", value
    // "Directory", of the user or else of the system). Empty when it is not installed.
    std::function<std::string()> converterDirectory;
    // How long to wait for "KOV2_Done_Converting" after starting the conversion program.
    std::chrono::milliseconds conversionTimeLimit = std::chrono::minutes(2);
    // Test seam: called just before a finished archive replaces its target; false abandons.
    std::function<bool()> beforeArchiveReplace;
};

// The conversion program's directory from the settings store (see FilectlOptions).
std::string DefaultConverterDirectory();

enum class OpenResult { Opened, NotOpened, FailedNoRetry };

// The template file controller: current template path, the version it was saved by, the
// current form-layout file.
class TFileCtlForm {
public:
    TFileCtlForm(
        ProgramContext& context, TemplateTables& tables, FilectlHost& host, FilectlOptions options = {});

    // Opens archive `path` into the working set (silent: no conversion offer).
    OpenResult OpenTemplate(const std::string& path, bool silent);
    // The Open command once a file has been chosen: the missing-file message, the ".LBZ" retry,
    // the pick list, the settings and the caption. True when a template was opened.
    bool OpenChosenTemplate(const std::string& path);
    // Start-up and New: `path` when it opens, else the empty template "null.kov".
    void LoadStartupTemplate(const std::string& path);
    // Writes the working set into the current template file. A template that has no file yet
    // ("noname" or empty) asks the host for one. True when the archive was written.
    bool SaveTemplate();
    // Why SaveTemplate could not write the current template file (a read-only file or folder,
    // no room beside it); empty when it can, or when the template has no file yet. A print run
    // asks before its first label, so serials it advances are never left unsaved.
    std::string SaveProblem() const;
    // Save under `path` (chosen by the caller's dialog), carrying the record table along.
    bool SaveTemplateAs(const std::string& path);
    // PDF417 settings of templates saved before version 3.41.
    void ApplyVersionRules(FieldList& fields) const;

    const std::string& CurrentTemplatePath() const { return currentPath_; }
    void SetCurrentTemplatePath(std::string path) { currentPath_ = std::move(path); }
    const std::string& CurrentTemplateVersion() const { return info_.savedByVersion; }
    // The template information record as read at the last open.
    const TemplateInfo& CurrentTemplateInfo() const { return info_; }
    // The template's import data file (empty: none), recorded by the next save.
    void SetImportFile(std::string file) { info_.importFile = std::move(file); }

    // Form layouts: open `path` (".FMZ", ".TDF", ".ABF", ".AVY"), save to the current layout
    // file, save to `path`. Save without a current file returns false (the caller asks Save As).
    bool OpenFormLayout(const std::string& path);
    bool SaveFormLayout();
    bool SaveFormLayoutAs(const std::string& path);
    const std::string& CurrentFormLayoutPath() const { return formLayoutPath_; }
    // Initial directory of the form-layout dialogs.
    std::filesystem::path FormLayoutDirectory() const;

private:
    enum class Extracted { Template, NotATemplate, Failed };
    Extracted extractChecked(const std::string& path, const std::vector<std::string>& patterns,
        const std::vector<std::string>& required, bool templateTest);
    bool writeArchive(const std::string& path, const std::vector<std::string>& items,
        const std::vector<std::string>& required);
    OpenResult conversionOffer(const std::string& path);
    void reportArchiveError(const ZipStatus& status, const std::string& path);
    void setCaption();

    ProgramContext& ctx_;
    TemplateTables& tables_;
    FilectlHost& host_;
    FilectlOptions options_;
    std::string currentPath_ = kNoName;
    std::string formLayoutPath_;
    TemplateInfo info_;
    bool conversionStarted_ = false;
};

} // namespace sk
