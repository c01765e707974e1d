/*
 * Loads the library's numbered message catalogue and writes its error log. LibraryCatalogue keeps
 * entry 0 as the empty text and shifts every parsed entry up by one. ErrorLog truncates its work
 * file once, when it is constructed. Each LogError then appends a dated line, made of a catalogue
 * entry and the caller's text, and copies the whole work file over the log file. With an empty
 * documents folder, nothing is written.
 */
#include "kovsys32/Errmsg.h"

#include "model/MessageCatalogue.h"
#include "platform/Cp1252.h"

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace sk::kovsys {
namespace {

// Reads the file as raw bytes; false only when it cannot be opened.
bool readWhole(const fs::path& file, std::string& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

std::string abbreviatedLanguageName(const QLocale& locale)
{
    // The designer's names, so KOCFG.<lang> and KOV3.<lang> of one installation match.
    return LanguageAbbreviation(locale);
}

void LibraryCatalogue::loadText(std::string_view text)
{
    // The same file grammar as the program's catalogue, numbered from 1.
    MessageCatalogue parsed;
    parsed.loadText(text);
    // Resetting to the lone empty entry 0 makes a second load replace the entries instead of
    // extending them; parsed entry 0 becomes entry 1.
    entries_.assign(1, std::string());
    for (int n = 0; n < parsed.size(); ++n)
        entries_.push_back(parsed.text(n));
}

void LibraryCatalogue::load(const fs::path& programDir, const QLocale& locale)
{
    entries_.assign(1, std::string());
    std::string text;
    const std::string lang = abbreviatedLanguageName(locale);
    std::error_code ec;
    // When the localised file is missing or unreadable this falls back to KOCFG.MSG; if that fails
    // too, only the empty entry 0 set above remains.
    if (!lang.empty() && fs::is_regular_file(programDir / ("KOCFG." + lang), ec)
        && readWhole(programDir / ("KOCFG." + lang), text))
        loadText(text);
    else if (readWhole(programDir / kCatalogueFileName, text))
        loadText(text);
}

const std::string& LibraryCatalogue::text(int n) const
{
    static const std::string kEmpty;
    // Any out-of-range number, negatives included, gets a shared static empty string, so the
    // returned reference always stays valid.
    return n >= 0 && n < size() ? entries_[size_t(n)] : kEmpty;
}

ErrorLog::ErrorLog(fs::path documentsDir, const fs::path& programDir, QLocale locale, DateSource today)
    : documentsDir_(std::move(documentsDir))
    , locale_(std::move(locale))
    , today_(std::move(today))
{
    if (!documentsDir_.empty()) {
        std::error_code ec;
        fs::create_directories(documentsDir_, ec);
        // The temporary stream truncates or creates the work file and closes at the end of the
        // statement.
        std::ofstream(workFile(), std::ios::binary | std::ios::trunc);
    }
    catalogue_.load(programDir, locale_);
}

fs::path ErrorLog::workFile() const
{
    return documentsDir_.empty() ? fs::path() : documentsDir_ / kLogWorkFileName;
}
fs::path ErrorLog::logFile() const
{
    return documentsDir_.empty() ? fs::path() : documentsDir_ / kLogFileName;
}

void ErrorLog::LogError(int n, std::string_view text)
{
    if (documentsDir_.empty())
        return;
    const std::string date = toCp1252(locale_.toString(today_(), QLocale::ShortFormat));
    // No separator is put between entry and text, and entry 0 is empty, so LogError(0, "x") gives
    // "<date>: x".
    std::string line = date + ": " + catalogue_.text(n) + std::string(text) + "\n";
    {
        // Scoped so the stream is flushed and closed before the copy below reads the file.
        std::ofstream out(workFile(), std::ios::binary | std::ios::app);
        out.write(line.data(), std::streamsize(line.size()));
    }
    std::error_code ec;
    // Copy errors are ignored; the log file is replaced whole each time.
    fs::copy_file(workFile(), logFile(), fs::copy_options::overwrite_existing, ec);
}

} // namespace sk::kovsys
