/*
 * Maps bar code font codes (symbology, density, printer class) to font file names and keeps the
 * per-class install choices in the configuration file. It loads or unloads those fonts through a
 * FontRegistry for the exported functions. Each export normalises its code, calls LoadOneFont or
 * UnloadOneFont, records the outcome in fontLoaded_, logs failures under the font-failure entry
 * with a "[n]" tag, and ends in finishExport. finishExport fires fontsChanged_ once if anything
 * was attempted. Install sets installing_, so loading also copies files into the user font folder
 * and unloading deletes them.
 */
#include "kovsys32/Fontinst.h"

#include "kovsys32/Errmsg.h"
#include "kovsys32/FontRegistry.h"
#include "kovsys32/Process.h"
#include "kovsys32/Status.h"
#include "platform/IniFile.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace sk::kovsys {
namespace {

// Indexed by symbology minus 2, density minus 1 and printer class; a name is prefix + density part
// + class part, e.g. row 0, density row 0, class 0 gives "C39hiLJ4"; classes 1 and 2 share "LJ2",
// classes 3 and 4 share "D2".
constexpr const char* kSymbologyPrefix[] = { "C39", "UPC", "128", "i25", "MSI", "COD", "C93" };
constexpr const char* kDensityPart[] = { "hi", "md", "b3", "b4", "lo" };
constexpr const char* kClassPart[] = { "LJ4", "LJ2", "LJ2", "D2", "D2" };

// Configuration sections are class prefix, a space and symbology suffix, e.g. "300dpi C128"; ZIP
// has one section shared by every class.
constexpr const char* kClassPrefix[] = { "600dpi", "300dpi", "300dpiDJ", "Dot Matrix 9", "Dot Matrix 24" };
constexpr const char* kSymbologySuffix[] = { "C39", "UPC", "C128", "I25", "MSI", "COD", "C93" };
constexpr const char* kZipSection = "600dpi ZIP";
constexpr const char* kClassSection = "Class";
constexpr const char* kClassKey = "printer";
constexpr const char* kProgramSection = "Program";
constexpr const char* kProgDirKey = "ProgDir";

using FileTable = std::array<std::array<std::array<std::string, kClassCount>, 5>, 8>;

FileTable buildFileTable()
{
    FileTable t;
    for (int s = kFirstSymbology; s <= kLastSymbology; ++s)
        for (int d = kFirstDensity; d <= kLastDensity; ++d)
            for (int c = 0; c < kClassCount; ++c) {
                // ZIP cells all hold "ZIP" whatever the density and class, so every ZIP code names
                // the same file.
                std::string& cell = t[size_t(s - 2)][size_t(d - 1)][size_t(c)];
                if (s == kZip) {
                    cell = "ZIP";
                    continue;
                }
                // The kUpcEan row uses "INK" instead of "LJ2" for class 2.
                const char* classPart = (s == kUpcEan && c == 2) ? "INK" : kClassPart[c];
                cell = std::string(kSymbologyPrefix[s - 2]) + kDensityPart[d - 1] + classPart;
            }
    // Code 39 has no Alt-2 file for the ink-jet class: the medium file serves.
    t[size_t(kCode39 - 2)][size_t(kAlt2 - 1)][2] = "C39mdLJ2";
    return t;
}

const FileTable& fileTable()
{
    // Built once on first use; local static initialisation is thread-safe.
    static const FileTable table = buildFileTable();
    return table;
}

bool defaultWanted(int printerClass, int symbology, int density)
{
    // Default for an absent key: only class 1 Code 128 is wanted, at every density except Alt-2.
    return printerClass == 1 && symbology == kCode128 && density != kAlt2;
}

} // namespace

int normaliseSymbology(int s)
{
    // Out-of-range values fall back to Code 39, medium density and class 0, so table lookups never
    // leave the arrays.
    return s >= kFirstSymbology && s <= kLastSymbology ? s : kCode39;
}
int normaliseDensity(int d)
{
    return d >= kFirstDensity && d <= kLastDensity ? d : kMedium;
}
int normalisePrinterClass(int c)
{
    return c >= 0 && c < kClassCount ? c : 0;
}

FontCode FontCode::normalised(int s, int d, int c)
{
    return { normaliseSymbology(s), normaliseDensity(d), normalisePrinterClass(c) };
}

const std::string& barcodeFontFileName(FontCode code)
{
    // Normalising again keeps a directly built FontCode within the table.
    const FontCode c = FontCode::normalised(code.symbology, code.density, code.printerClass);
    return fileTable()[size_t(c.symbology - 2)][size_t(c.density - 1)][size_t(c.printerClass)];
}

std::string dotMatrixBaseName(const std::string& name)
{
    // Keeps the first five characters and appends "D2", e.g. "C39hiLJ4" gives "C39hiD2"; a shorter
    // name is kept whole.
    return name.substr(0, 5) + "D2";
}

bool FontFlags::any() const
{
    return std::any_of(bits_.begin(), bits_.end(), [](bool b) { return b; });
}

bool isInstallCell(int symbology, int density)
{
    // ZIP has a single install cell, at high density; every other symbology in range has one per
    // density.
    if (symbology == kZip)
        return density == kHigh;
    return symbology >= kFirstSymbology && symbology < kZip && density >= kFirstDensity
        && density <= kLastDensity;
}

std::string installSectionName(int printerClass, int symbology)
{
    if (symbology == kZip)
        return kZipSection;
    return std::string(kClassPrefix[normalisePrinterClass(printerClass)]) + " "
        + kSymbologySuffix[normaliseSymbology(symbology) - 2];
}

const char* installDensityKey(int density)
{
    // Any other density, out-of-range ones included, gets "low".
    switch (density) {
    case kHigh:
        return "high";
    case kMedium:
        return "medium";
    case kAlt1:
        return "alt-1";
    case kAlt2:
        return "alt-2";
    default:
        return "low";
    }
}

InstallChoices InstallChoices::read(const fs::path& configFile)
{
    const IniFile ini(configFile);
    InstallChoices ch;
    // A stored class outside the valid range reads as class 0.
    ch.printerClass = normalisePrinterClass(ini.readInteger(kClassSection, kClassKey, 0));
    for (int c = 0; c < kClassCount; ++c)
        for (int s = kFirstSymbology; s <= kLastSymbology; ++s)
            for (int d = kFirstDensity; d <= kLastDensity; ++d)
                if (isInstallCell(s, d))
                    ch.wanted.set({ s, d, c },
                        ini.readBool(installSectionName(c, s), installDensityKey(d), defaultWanted(c, s, d)));
    return ch;
}

namespace {

// Every write replaces the file safely (and slowly): keys that already hold the value are left.
bool writeFlag(const IniFile& ini, const std::string& section, const char* key, bool on)
{
    // A stored value in another form than 0 or 1, or unparsable, is rewritten.
    const std::optional<std::string> stored = ini.value(section, key);
    if (stored && IniFile::parseInteger(*stored) == std::optional<int>(on ? 1 : 0))
        return true;
    return ini.writeBool(section, key, on);
}

} // namespace

bool InstallChoices::write(const fs::path& configFile) const
{
    const IniFile ini(configFile);
    // "&& ok" comes after writeFlag, so one failure does not stop the remaining writes.
    bool ok = ini.writeInteger(kClassSection, kClassKey, printerClass);
    for (int c = 0; c < kClassCount; ++c)
        for (int s = kFirstSymbology; s < kZip; ++s)
            for (int d = kFirstDensity; d <= kLastDensity; ++d)
                ok = writeFlag(ini, installSectionName(c, s), installDensityKey(d), wanted[{ s, d, c }])
                    && ok;
    // Only the current class's ZIP flag can be stored, since the section is shared.
    ok = writeFlag(ini, kZipSection, installDensityKey(kHigh), wanted[{ kZip, kHigh, printerClass }]) && ok;
    return ok;
}

void refreshFontCache(const fs::path& folder)
{
    QProcess fcCache;
    // Makes fontconfig rescan the folder; it waits up to 5 s to start and 60 s to finish, and
    // ignores the outcome.
    fcCache.start(
        QStringLiteral("fc-cache"), { QStringLiteral("-f"), QString::fromStdString(folder.string()) });
    if (fcCache.waitForStarted(5000))
        fcCache.waitForFinished(60000);
}

FontInstaller::FontInstaller(
    Folders folders, FontRegistry& registry, FontStatus& status, ErrorLog& log, FontFolderRefresh refresh)
    : folders_(std::move(folders))
    , registry_(registry)
    , status_(status)
    , log_(log)
    , refresh_(std::move(refresh))
{
    // ProgDir in the program ini overrides where font files are read from; absent or empty keeps
    // the program folder.
    const std::string progDir
        = IniFile(folders_.programIniFile()).readString(kProgramSection, kProgDirKey, "");
    fontSourceDir_ = progDir.empty() ? folders_.programDir : fs::path(progDir);
    choices_ = InstallChoices::read(folders_.configFile());
}

fs::path FontInstaller::sourceFile(const std::string& base, std::string_view extension) const
{
    const std::string fileName = base + std::string(extension);
    fs::path exact = fontSourceDir_ / fileName;
    std::error_code ec;
    if (fs::exists(exact, ec))
        return exact;
    // Font file names were case-blind on Windows: accept any case here too.
    const std::string key = fontRegistryKey(fileName);
    // Scans the folder for a case-blind match, taking the first one; if none matches or the folder
    // is unreadable, the exact path is returned, so the registry reports it as missing.
    for (fs::directory_iterator it(fontSourceDir_, ec), end; !ec && it != end; it.increment(ec))
        if (fontRegistryKey(it->path().filename().string()) == key)
            return it->path();
    return exact;
}

bool FontInstaller::autoLoadOn() const
{
    return readOption(folders_.configFile(), kAutoLoad);
}

void FontInstaller::copyToFontFolder(const fs::path& source) const
{
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        return;
    fs::create_directories(folders_.userFontDir, ec);
    // Overwrites an existing copy; a failed copy is silently skipped.
    fs::copy_file(source, folders_.userFontDir / source.filename(), fs::copy_options::overwrite_existing, ec);
}

void FontInstaller::deleteFromFontFolder(const std::string& fileName) const
{
    std::error_code ec;
    const std::string key = fontRegistryKey(fileName);
    // Every file matching without regard to case is removed, not just the first.
    for (fs::directory_iterator it(folders_.userFontDir, ec), end; !ec && it != end; it.increment(ec))
        if (fontRegistryKey(it->path().filename().string()) == key) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
}

void FontInstaller::logError(int entry, const std::string& text) const
{
    log_.LogError(entry, text);
}

void FontInstaller::progress(const char* verb, const std::string& name, bool withFolder) const
{
    std::string line = verb;
    // With the folder the line reads "Adding <folder>: <name>".
    if (withFolder)
        line += fontSourceDir_.string() + ": ";
    status_.ShowStatusProgress(line + name);
}

void FontInstaller::finishExport()
{
    // changes_ counts registration attempts since the last export and is reset even when no
    // callback is set.
    if (changes_ > 0 && fontsChanged_)
        fontsChanged_();
    changes_ = 0;
}

int FontInstaller::LoadOneFont(const std::string& name, bool dotMatrix)
{
    status_.ShowStatusMessage(kLoadingFontsMessage, false);
    progress("Adding ", name, true);
    // For dot matrix the TrueType file takes the "D2" base name, while the bitmap keeps the full
    // name.
    const std::string base = dotMatrix ? dotMatrixBaseName(name) : name;
    const fs::path trueType = sourceFile(base, ".ttf");
    const fs::path bitmap = sourceFile(name, ".fon");
    std::error_code ec;
    // A bitmap is used only for dot matrix and only when its file exists; the TrueType file is
    // always attempted, so a missing one is logged and returned.
    const bool hasBitmap = dotMatrix && fs::is_regular_file(bitmap, ec);
    if (installing_) {
        if (hasBitmap)
            copyToFontFolder(bitmap);
        copyToFontFolder(trueType);
    }
    int result = 0;
    // Each attempt counts as a change even when it fails; a later failure's error number replaces
    // an earlier one.
    auto registerFile = [&](const fs::path& file) {
        ++changes_;
        const FontRegistration r = registry_.add(file);
        if (r.error != 0) {
            logError(0, r.message);
            result = r.error;
        }
    };
    registerFile(trueType);
    if (hasBitmap)
        registerFile(bitmap);
    status_.HideStatus();
    return result;
}

int FontInstaller::UnloadOneFont(const std::string& name, bool dotMatrix)
{
    // Fonts placed by the installer stay: with automatic loading off nothing is removed.
    if (!installing_ && !autoLoadOn())
        return 0;
    int result = 0;
    const std::string trueType = (dotMatrix ? dotMatrixBaseName(name) : name) + ".ttf";
    ++changes_;
    if (!registry_.remove(trueType)) {
        // The same number as kNotAFontError.
        result = 70;
        logError(0, "Bar Code Font Resource Not Removed! " + trueType);
    }
    const std::string bitmap = name + ".fon";
    // The bitmap is removed only when registered, so a dot-matrix font loaded without its .fon is
    // no failure.
    if (dotMatrix && registry_.isRegistered(bitmap) && !registry_.remove(bitmap)) {
        result = 70;
        logError(0, "Bar Code Font Resource Not Removed! " + bitmap);
    }
    // Only during Install are files deleted from the user font folder.
    if (installing_) {
        if (dotMatrix)
            deleteFromFontFolder(bitmap);
        deleteFromFontFolder(trueType);
    }
    return result;
}

bool FontInstaller::LoadFontIfNotAlready(int symbology, int density, int printerClass, bool dotMatrix)
{
    const FontCode code = FontCode::normalised(symbology, density, printerClass);
    // An already-loaded code returns at once, touching neither registry nor change count.
    if (fontLoaded_[code])
        return true;
    const std::string& name = barcodeFontFileName(code);
    progress("Adding ", name, true);
    const int r = LoadOneFont(name, dotMatrix);
    if (r == 0)
        fontLoaded_.set(code, true);
    finishExport();
    return r == 0;
}

bool FontInstaller::AddFontCode(int symbology, int density, int printerClass, bool dotMatrix)
{
    const FontCode code = FontCode::normalised(symbology, density, printerClass);
    const std::string& name = barcodeFontFileName(code);
    const int r = LoadOneFont(name, dotMatrix);
    // The loaded flag follows this attempt's result, true or false.
    fontLoaded_.set(code, r == 0);
    if (r != 0)
        logError(kFontFailureEntry, "[2]" + name);
    finishExport();
    return r == 0;
}

bool FontInstaller::AddFontName(const std::string& name)
{
    // Loaded as a non-dot-matrix font, and fontLoaded_ is untouched since there is no code.
    const int r = LoadOneFont(name, false);
    if (r != 0)
        logError(kFontFailureEntry, "[3]" + name);
    finishExport();
    return r == 0;
}

bool FontInstaller::AddAllFonts(int printerClass, bool dotMatrix)
{
    const int c = normalisePrinterClass(printerClass);
    status_.ShowStatusMessage(kLoadingFontsMessage, true);
    for (int s = kFirstSymbology; s <= kLastSymbology; ++s)
        for (int d = kFirstDensity; d <= (s == kZip ? kHigh : kLastDensity); ++d) {
            const FontCode code { s, d, c };
            const std::string& name = barcodeFontFileName(code);
            progress("Adding ", name, true);
            const int r = LoadOneFont(name, dotMatrix);
            fontLoaded_.set(code, r == 0);
            if (r != 0)
                logError(kFontFailureEntry, "[1]" + name);
        }
    status_.HideStatus();
    finishExport();
    // Always true; individual failures show only in the log and in fontLoaded_.
    return true;
}

bool FontInstaller::UnloadFontCode(int symbology, int density, int printerClass, bool dotMatrix)
{
    const FontCode code = FontCode::normalised(symbology, density, printerClass);
    const std::string& name = barcodeFontFileName(code);
    // The status lines appear only after a successful removal; the loaded flag is cleared either
    // way.
    const int r = UnloadOneFont(name, dotMatrix);
    if (r == 0) {
        status_.ShowStatusMessage(kUnloadingFontsMessage, true);
        progress("Removing ", name, true);
        status_.HideStatus();
    }
    fontLoaded_.set(code, false);
    finishExport();
    return r == 0;
}

bool FontInstaller::UnloadFontName(const std::string& name)
{
    const int r = UnloadOneFont(name, false);
    finishExport();
    return r == 0;
}

bool FontInstaller::UnloadAllFonts(int printerClass, bool dotMatrix)
{
    const int c = normalisePrinterClass(printerClass);
    status_.ShowStatusMessage(kUnloadingFontsMessage, true);
    for (int s = kFirstSymbology; s <= kLastSymbology; ++s)
        for (int d = kFirstDensity; d <= (s == kZip ? kHigh : kLastDensity); ++d) {
            const FontCode code { s, d, c };
            // Only codes recorded as loaded are unloaded; fonts added by name stay.
            if (!fontLoaded_[code])
                continue;
            const std::string& name = barcodeFontFileName(code);
            if (UnloadOneFont(name, dotMatrix) == 0)
                progress("Removing ", name, true);
            fontLoaded_.set(code, false);
        }
    status_.HideStatus();
    finishExport();
    return true;
}

bool FontInstaller::UnloadEveryFont()
{
    status_.setBusy(true);
    status_.ShowStatusMessage(kUnloadingFontsMessage, true);
    // Unlike UnloadAllFonts, every class, symbology and density is tried regardless of
    // fontLoaded_, treating classes 3 and up as dot matrix; results are ignored here.
    for (int c = 0; c < kClassCount; ++c)
        for (int s = kFirstSymbology; s <= kLastSymbology; ++s)
            for (int d = kFirstDensity; d <= kLastDensity; ++d) {
                const std::string& name = barcodeFontFileName({ s, d, c });
                UnloadOneFont(name, c >= 3);
                progress("Removing ", name, false);
            }
    status_.HideStatus();
    status_.setBusy(false);
    finishExport();
    return true;
}

void FontInstaller::Install()
{
    const int c = normalisePrinterClass(choices_.printerClass);
    // Choices are saved first; setting installing_ before UnloadEveryFont makes it remove fonts
    // even with automatic loading off and delete their copies from the user font folder.
    choices_.write(folders_.configFile());
    installing_ = true;
    status_.setBusy(true);
    UnloadEveryFont();
    for (int s = kFirstSymbology; s <= kLastSymbology; ++s)
        for (int d = kFirstDensity; d <= kLastDensity; ++d) {
            // Only the current class's wanted cells are loaded, as non-dot-matrix fonts, and
            // copied to the user font folder.
            if (!isInstallCell(s, d) || !choices_.wanted[{ s, d, c }])
                continue;
            const std::string& name = barcodeFontFileName({ s, d, c });
            if (LoadOneFont(name, false) != 0)
                logError(kFontFailureEntry, "[4]" + name);
        }
    status_.setBusy(false);
    // Refreshing once, after all copies are placed, lets fontconfig scan the folder a single time.
    if (refresh_)
        refresh_(folders_.userFontDir);
    // The extra change makes fontsChanged_ fire even when nothing was loaded; installing_ is
    // cleared only after finishExport.
    ++changes_;
    finishExport();
    installing_ = false;
}

} // namespace sk::kovsys
