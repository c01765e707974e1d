#pragma once
// The library's error log: one date-prefixed line per failure of a font operation. Lines are
// appended to a work file that the log starts afresh, and the whole work file is then copied over
// the log file, so the log file holds the lines of the current process only. Entries of the
// library's own catalogue "KOCFG.MSG" prefix the lines.
#include <QDate>
#include <QLocale>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sk::kovsys {

inline constexpr const char* kCatalogueFileName = "KOCFG.MSG";
inline constexpr const char* kLogWorkFileName = "KOCFG.TMP";
inline constexpr const char* kLogFileName = "KOCFG.LOG";

// Catalogue entry that prefixes the "[1]".."[4]" lines of failed font registrations.
inline constexpr int kFontFailureEntry = 1;

// The library's catalogue: entry 0 is the empty text; entries 1.. are the file's lines that do
// not begin with "{" (at most 255 characters each).
class LibraryCatalogue {
public:
    // Reads programDir/KOCFG.<lang> when the locale names a language and that file exists,
    // otherwise programDir/KOCFG.MSG; stays empty when neither exists.
    void load(const std::filesystem::path& programDir, const QLocale& locale);
    void loadText(std::string_view text);
    const std::string& text(int n) const;
    int size() const { return int(entries_.size()); }

private:
    std::vector<std::string> entries_ { std::string() };
};

// The three-letter language name that replaces the ".MSG" extension of a localised catalogue:
// the designer's names ("ENU", "DEU", "FRA", see LanguageAbbreviation); empty when the locale
// names no language.
std::string abbreviatedLanguageName(const QLocale& locale);

class ErrorLog {
public:
    using DateSource = std::function<QDate()>;

    // Starts the work file afresh and loads the catalogue. With no documents folder nothing is
    // written.
    ErrorLog(std::filesystem::path documentsDir, const std::filesystem::path& programDir,
        QLocale locale = QLocale::system(), DateSource today = &QDate::currentDate);

    // Appends "<short date>: <catalogue entry n><text>" and refreshes the log file.
    void LogError(int n, std::string_view text);

    const LibraryCatalogue& catalogue() const { return catalogue_; }
    std::filesystem::path workFile() const;
    std::filesystem::path logFile() const;

private:
    std::filesystem::path documentsDir_;
    QLocale locale_;
    DateSource today_;
    LibraryCatalogue catalogue_;
};

} // namespace sk::kovsys
