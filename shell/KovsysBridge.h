#pragma once
// The designer's side of the system-support library libkovsys32.so: the library is bound from
// the program directory at run time, as the Windows program bound it by ordinal, and every call
// goes through its extern "C" exports with length-prefixed texts. When the library cannot be
// loaded the calls do nothing and the option reads give their defaults.
//
// On top of the binding: the start-up option reads and the status-log and progress wrappers,
// which stay silent in print mode and automation mode (unless the automation client asked for
// the print log) and, for lines and gauge steps, while a preview is being built.
#include "kovsys32/Exports.h"

#include <QLibrary>

#include <filesystem>
#include <string>
#include <string_view>

namespace sk {

struct ProgramContext;
struct RunFlags;

class KovsysBinding {
public:
    // Binds programDir/libkovsys32.so.
    explicit KovsysBinding(const std::filesystem::path& programDir);
    KovsysBinding(const KovsysBinding&) = delete;
    KovsysBinding& operator=(const KovsysBinding&) = delete;

    bool loaded() const { return loaded_; }
    QString errorString() const { return library_.errorString(); }

    // Start-up options (defaults when unbound: fonts on, splash on, validation on, others off).
    bool AutoLoadBarCodeFonts();
    bool ShowSplash();
    bool DataFileCROnly();
    bool ReSpool();
    bool FileValidation();
    bool SmartFontLoading();
    std::string CommandLineString(); // Windows-1252

    // Fonts and text scale.
    bool LoadFontIfNotAlready(int symbology, int density, int printerClass, bool dotMatrix);
    bool AddAllFonts(int printerClass, bool dotMatrix);
    bool AddFontName(std::string_view name);
    bool UnloadAllFonts(int printerClass, bool dotMatrix);
    bool UnloadFontName(std::string_view name);
    int PrintTextScaleFactor(int printerClass); // percent; 100 when unbound

    // The import status window and its gauge.
    void OpenImportStatus();
    void AddImportStatusMessage(std::string_view text); // cut to 255 bytes
    void CloseImportStatus();
    void ReviewImportStatus();
    void ReviewImportStatusModal();
    void InitGauge(int show);
    bool UpdateGauge(int position);
    void CloseGauge();

private:
    template <typename Fn> Fn resolve(kovsys::ExportOrdinal ordinal);
    bool option(kovsys::ExportOrdinal ordinal, bool unboundDefault);
    void call(kovsys::ExportOrdinal ordinal);

    QLibrary library_;
    bool loaded_ = false;
};

// The start-up reads of the designer.
struct KovsysStartupOptions {
    bool autoLoadBarCodeFonts = true;
    bool showSplash = true;
    bool dataFileCROnly = false;
    bool reSpool = false;
    bool fileValidation = true;
};
KovsysStartupOptions ReadStartupOptions(KovsysBinding& kovsys);
// The defaults of the run flags that the command line may then change.
void ApplyStartupOptions(const KovsysStartupOptions& options, RunFlags& flags);
// The command line kept in the options, used when the program was started without parameters.
std::string StoredCommandLine(KovsysBinding& kovsys);

// The names of the nine auxiliary font files loaded beside the barcode fonts.
inline constexpr const char* kAuxiliaryFontFiles[] = { "OCRBMARG", "APPECNRG", "APPECSRG", "APPECWRG",
    "ZIP4dpbc", "THINGDNG", "Apperg__", "Appezrg_", "Currency" };
// Registers them by name, as the barcode dialog does when it is created (the UPC/EAN digits,
// the currency and the symbol faces of text fields need them), and unloads them at the end of
// the run.
void AddAuxiliaryFonts(KovsysBinding& kovsys);
void UnloadAuxiliaryFonts(KovsysBinding& kovsys);

// The status log and progress wrappers of the designer.
class KovsysBridge {
public:
    KovsysBridge(KovsysBinding& kovsys, const ProgramContext& context)
        : kovsys_(kovsys)
        , context_(context)
    {
    }

    void StatusOpen();
    // Catalogue entry n followed by the detail and, when line > 0, by "::Line#" and line - 1.
    void StatusAdd(int n, std::string_view detail, int line = 0);
    void StatusClose();
    void StatusReview(bool modal);
    // A gauge for `count` steps (no gauge bar when count is 0); GaugeStep(n) shows n of count.
    void GaugeInit(int count);
    bool GaugeStep(int n); // true when the user asked to abort
    void GaugeClose();

    // The text StatusAdd logs.
    static std::string StatusLine(std::string_view message, std::string_view detail, int line);

private:
    bool logging() const; // not silenced by print mode / automation mode
    bool loggingLines() const; // ... nor by a preview being built

    KovsysBinding& kovsys_;
    const ProgramContext& context_;
    int gaugeCount_ = 0;
};

} // namespace sk
