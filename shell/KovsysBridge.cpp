/*
 * Binds to the kovsys library in the program directory, exposes its exports as typed methods, and
 * adds the designer's logging rules on top. KovsysBinding loads the library once in its
 * constructor. Each method resolves its export by ordinal at call time; when the library or the
 * export is missing, it returns a fixed default instead of failing. The free helpers batch calls
 * over a binding. KovsysBridge routes status-window and gauge calls through its binding only when
 * the context's run flags allow logging, and it remembers the gauge count between GaugeInit and
 * GaugeStep.
 */
#include "shell/KovsysBridge.h"

#include "kovsys32/ShortString.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"

#include <algorithm>
#include <cstdint>

namespace sk {

using kovsys::ExportOrdinal;

KovsysBinding::KovsysBinding(const std::filesystem::path& programDir)
    : library_(QString::fromStdString((programDir / kovsys::kLibraryFileName).string()))
{
    // A failed load is not reported; resolve then returns null and every method takes its default.
    loaded_ = library_.load();
}

template <typename Fn> Fn KovsysBinding::resolve(ExportOrdinal ordinal)
{
    if (!loaded_)
        return nullptr;
    // The cast does not check that Fn matches the export's signature; a missing export stays null
    // after the cast.
    return reinterpret_cast<Fn>(library_.resolve(kovsys::exportName(ordinal)));
}

bool KovsysBinding::option(ExportOrdinal ordinal, bool unboundDefault)
{
    auto fn = resolve<KovsysBoolFn>(ordinal);
    // The default applies when the library or this export is absent; it differs per option (true
    // for ShowSplash, false for ReSpool).
    return fn ? fn() : unboundDefault;
}

void KovsysBinding::call(ExportOrdinal ordinal)
{
    if (auto fn = resolve<KovsysVoidFn>(ordinal))
        fn();
}

bool KovsysBinding::AutoLoadBarCodeFonts()
{
    return option(ExportOrdinal::AutoLoadBarCodeFonts, true);
}
bool KovsysBinding::ShowSplash()
{
    return option(ExportOrdinal::ShowSplash, true);
}
bool KovsysBinding::DataFileCROnly()
{
    return option(ExportOrdinal::DataFileCROnly, false);
}
bool KovsysBinding::ReSpool()
{
    return option(ExportOrdinal::ReSpool, false);
}
bool KovsysBinding::FileValidation()
{
    return option(ExportOrdinal::FileValidation, true);
}
bool KovsysBinding::SmartFontLoading()
{
    return option(ExportOrdinal::SmartFontLoading, false);
}

std::string KovsysBinding::CommandLineString()
{
    // Zero-filled so that, when the export is missing, the untouched buffer is still converted.
    unsigned char buffer[kovsys::kShortStringBytes] = {};
    if (auto fn = resolve<KovsysTextOutFn>(ExportOrdinal::CommandLineString))
        fn(buffer);
    return kovsys::fromShortString(buffer);
}

bool KovsysBinding::LoadFontIfNotAlready(int symbology, int density, int printerClass, bool dotMatrix)
{
    auto fn = resolve<KovsysFontCodeFn>(ExportOrdinal::LoadFontIfNotAlready);
    // Short-circuit gives false when unbound, and dotMatrix is passed as 0 or 1.
    return fn && fn(symbology, density, printerClass, dotMatrix ? 1 : 0);
}

bool KovsysBinding::AddAllFonts(int printerClass, bool dotMatrix)
{
    auto fn = resolve<KovsysFontClassFn>(ExportOrdinal::AddAllFonts);
    return fn && fn(printerClass, dotMatrix ? 1 : 0);
}

bool KovsysBinding::UnloadAllFonts(int printerClass, bool dotMatrix)
{
    auto fn = resolve<KovsysFontClassFn>(ExportOrdinal::UnloadAllFonts);
    return fn && fn(printerClass, dotMatrix ? 1 : 0);
}

bool KovsysBinding::AddFontName(std::string_view name)
{
    unsigned char buffer[kovsys::kShortStringBytes];
    kovsys::toShortString(name, buffer);
    auto fn = resolve<KovsysFontNameFn>(ExportOrdinal::AddFontName);
    return fn && fn(buffer);
}

bool KovsysBinding::UnloadFontName(std::string_view name)
{
    unsigned char buffer[kovsys::kShortStringBytes];
    kovsys::toShortString(name, buffer);
    auto fn = resolve<KovsysFontNameFn>(ExportOrdinal::UnloadFontName);
    return fn && fn(buffer);
}

int KovsysBinding::PrintTextScaleFactor(int printerClass)
{
    auto fn = resolve<KovsysScaleFn>(ExportOrdinal::PrintTextScaleFactor);
    // 100 is returned when the export is unbound.
    return fn ? fn(printerClass) : 100;
}

void KovsysBinding::OpenImportStatus()
{
    call(ExportOrdinal::OpenImportStatus);
}
void KovsysBinding::CloseImportStatus()
{
    call(ExportOrdinal::CloseImportStatus);
}
void KovsysBinding::ReviewImportStatus()
{
    call(ExportOrdinal::ReviewImportStatus);
}
void KovsysBinding::ReviewImportStatusModal()
{
    call(ExportOrdinal::ReviewImportStatusModal);
}
void KovsysBinding::CloseGauge()
{
    call(ExportOrdinal::CloseGauge);
}

void KovsysBinding::AddImportStatusMessage(std::string_view text)
{
    unsigned char buffer[kovsys::kShortStringBytes];
    kovsys::toShortString(text, buffer);
    if (auto fn = resolve<KovsysTextInFn>(ExportOrdinal::AddImportStatusMessage))
        fn(buffer);
}

void KovsysBinding::InitGauge(int show)
{
    if (auto fn = resolve<KovsysIntInFn>(ExportOrdinal::InitGauge))
        fn(show);
}

bool KovsysBinding::UpdateGauge(int position)
{
    auto fn = resolve<KovsysGaugeFn>(ExportOrdinal::UpdateGauge);
    return fn && fn(position);
}

void AddAuxiliaryFonts(KovsysBinding& kovsys)
{
    // Results are ignored, so every name is tried even after one fails.
    for (const char* name : kAuxiliaryFontFiles)
        kovsys.AddFontName(name);
}

void UnloadAuxiliaryFonts(KovsysBinding& kovsys)
{
    for (const char* name : kAuxiliaryFontFiles)
        kovsys.UnloadFontName(name);
}

KovsysStartupOptions ReadStartupOptions(KovsysBinding& kovsys)
{
    KovsysStartupOptions o;
    // SmartFontLoading is not read into the start-up options.
    o.autoLoadBarCodeFonts = kovsys.AutoLoadBarCodeFonts();
    o.showSplash = kovsys.ShowSplash();
    o.dataFileCROnly = kovsys.DataFileCROnly();
    o.reSpool = kovsys.ReSpool();
    o.fileValidation = kovsys.FileValidation();
    return o;
}

void ApplyStartupOptions(const KovsysStartupOptions& options, RunFlags& flags)
{
    // Only three of the options reach the run flags; showSplash and fileValidation stay in the
    // options.
    flags.loadBarcodeFonts = options.autoLoadBarCodeFonts;
    flags.crOnlyDataFiles = options.dataFileCROnly;
    flags.respool = options.reSpool;
}

std::string StoredCommandLine(KovsysBinding& kovsys)
{
    return kovsys.CommandLineString();
}

std::string KovsysBridge::StatusLine(std::string_view message, std::string_view detail, int line)
{
    std::string text(message);
    text += detail;
    // The shown line number is one less than line, so 5 gives "::Line#4"; zero or a negative
    // number adds nothing.
    if (line > 0)
        text += "::Line#" + std::to_string(line - 1);
    return text;
}

bool KovsysBridge::logging() const
{
    const RunFlags& f = context_.flags;
    // Logging runs when forced, or in an interactive run that is neither printing nor automation.
    return f.forcePrintLog || (!f.printMode && !f.automationMode);
}

bool KovsysBridge::loggingLines() const
{
    // Per-line messages and gauge steps are also suppressed while a preview is built, though open
    // and close still go through.
    return logging() && !context_.flags.buildingPreview;
}

void KovsysBridge::StatusOpen()
{
    if (logging())
        kovsys_.OpenImportStatus();
}

void KovsysBridge::StatusAdd(int n, std::string_view detail, int line)
{
    if (!loggingLines())
        return;
    // Without a reporter, only the detail and the line reach the status window.
    const std::string message = context_.reporter ? context_.reporter->GetMessageText(n) : std::string();
    kovsys_.AddImportStatusMessage(StatusLine(message, detail, line));
}

void KovsysBridge::StatusClose()
{
    if (logging())
        kovsys_.CloseImportStatus();
}

void KovsysBridge::StatusReview(bool modal)
{
    if (!logging())
        return;
    if (modal)
        kovsys_.ReviewImportStatusModal();
    else
        kovsys_.ReviewImportStatus();
}

void KovsysBridge::GaugeInit(int count)
{
    if (!logging())
        return;
    // A negative count is stored as 0, which makes GaugeStep pass n through unchanged; the raw
    // count still goes to InitGauge.
    gaugeCount_ = std::max(count, 0);
    kovsys_.InitGauge(count);
}

bool KovsysBridge::GaugeStep(int n)
{
    if (!loggingLines())
        return false;
    // Converts a step to a percentage: 30 of 120 gives 25. int64_t keeps n * 100 from overflowing,
    // and without a count n is taken as the percentage; the clamp then limits it to 0..100.
    const int position = gaugeCount_ > 0 ? int(int64_t(std::max(n, 0)) * 100 / gaugeCount_) : n;
    return kovsys_.UpdateGauge(std::clamp(position, 0, 100));
}

void KovsysBridge::GaugeClose()
{
    if (logging())
        kovsys_.CloseGauge();
}

} // namespace sk
