/*
 * Reads a numbered message catalogue from a file or from text, and chooses which catalogue file to
 * load for a locale. LoadCatalogue joins the parts: LanguageAbbreviation turns the locale into a
 * three-letter name, and LocalisedCatalogueName turns that name into a file name. loadFile and
 * loadText then fill the entries. If no file can be read, the catalogue is left empty and the
 * failure is reported. A message's number is its position among the lines that are not comments,
 * so text(n) depends on loadText keeping or skipping each line exactly as it does.
 */
#include "model/MessageCatalogue.h"

#include "model/Reporter.h"

#include <QLocale>

#include <array>
#include <exception>
#include <fstream>
#include <iterator>

namespace sk {

bool MessageCatalogue::loadFile(const std::filesystem::path& file)
{
    // Cleared first, so every failing return below leaves an empty catalogue rather than the
    // previous one.
    entries_.clear();
    std::error_code ec;
    // The error_code overload does not throw for a missing path; such a path reads as not a
    // regular file, and so does a directory.
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string text;
    // Reading the whole stream can throw, for example on allocation failure; any std::exception
    // becomes a false return with the catalogue still empty.
    try {
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception&) {
        return false;
    }
    loadText(text);
    return true;
}

void MessageCatalogue::loadText(std::string_view text)
{
    entries_.clear();
    size_t pos = 0;
    // A last line without a newline still becomes an entry, because end falls back to size(). A
    // trailing newline moves pos to size() and ends the loop without adding an empty entry.
    // Example: "a\r\n{x\nb" gives "a" as 0 and "b" as 1.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        pos = end + 1;
        // Only "{" lines are skipped; an empty line still takes a number, as an empty entry.
        if (!line.empty() && line.front() == '{')
            continue;
        entries_.emplace_back(line.substr(0, 255));
    }
}

const std::string& MessageCatalogue::text(int n) const
{
    // A static empty string keeps the returned reference valid for numbers out of range, including
    // the -1 used for fixed texts.
    static const std::string kEmpty;
    if (n < 0 || n >= size())
        return kEmpty;
    return entries_[static_cast<size_t>(n)];
}

namespace {

struct LanguageName {
    QLocale::Language language;
    QLocale::Territory territory; // AnyTerritory: the language's usual name
    const char* abbreviation;
};

// The abbreviated language names: two letters for the language, one for its regional variant.
constexpr std::array<LanguageName, 48> kLanguageNames { {
    { QLocale::English, QLocale::UnitedStates, "ENU" },
    { QLocale::English, QLocale::UnitedKingdom, "ENG" },
    { QLocale::English, QLocale::Australia, "ENA" },
    { QLocale::English, QLocale::Canada, "ENC" },
    { QLocale::English, QLocale::NewZealand, "ENZ" },
    { QLocale::English, QLocale::Ireland, "ENI" },
    { QLocale::English, QLocale::SouthAfrica, "ENS" },
    { QLocale::English, QLocale::AnyTerritory, "ENU" },
    { QLocale::German, QLocale::Switzerland, "DES" },
    { QLocale::German, QLocale::Austria, "DEA" },
    { QLocale::German, QLocale::Luxembourg, "DEL" },
    { QLocale::German, QLocale::Liechtenstein, "DEC" },
    { QLocale::German, QLocale::AnyTerritory, "DEU" },
    { QLocale::French, QLocale::Belgium, "FRB" },
    { QLocale::French, QLocale::Canada, "FRC" },
    { QLocale::French, QLocale::Switzerland, "FRS" },
    { QLocale::French, QLocale::Luxembourg, "FRL" },
    { QLocale::French, QLocale::AnyTerritory, "FRA" },
    { QLocale::Spanish, QLocale::Mexico, "ESM" },
    { QLocale::Spanish, QLocale::AnyTerritory, "ESN" },
    { QLocale::Italian, QLocale::Switzerland, "ITS" },
    { QLocale::Italian, QLocale::AnyTerritory, "ITA" },
    { QLocale::Dutch, QLocale::Belgium, "NLB" },
    { QLocale::Dutch, QLocale::AnyTerritory, "NLD" },
    { QLocale::Portuguese, QLocale::Brazil, "PTB" },
    { QLocale::Portuguese, QLocale::AnyTerritory, "PTG" },
    { QLocale::Danish, QLocale::AnyTerritory, "DAN" },
    { QLocale::Swedish, QLocale::AnyTerritory, "SVE" },
    { QLocale::NorwegianBokmal, QLocale::AnyTerritory, "NOR" },
    { QLocale::NorwegianNynorsk, QLocale::AnyTerritory, "NON" },
    { QLocale::Finnish, QLocale::AnyTerritory, "FIN" },
    { QLocale::Icelandic, QLocale::AnyTerritory, "ISL" },
    { QLocale::Polish, QLocale::AnyTerritory, "PLK" },
    { QLocale::Czech, QLocale::AnyTerritory, "CSY" },
    { QLocale::Slovak, QLocale::AnyTerritory, "SKY" },
    { QLocale::Hungarian, QLocale::AnyTerritory, "HUN" },
    { QLocale::Slovenian, QLocale::AnyTerritory, "SLV" },
    { QLocale::Croatian, QLocale::AnyTerritory, "HRV" },
    { QLocale::Russian, QLocale::AnyTerritory, "RUS" },
    { QLocale::Greek, QLocale::AnyTerritory, "ELL" },
    { QLocale::Turkish, QLocale::AnyTerritory, "TRK" },
    { QLocale::Romanian, QLocale::AnyTerritory, "ROM" },
    { QLocale::Japanese, QLocale::AnyTerritory, "JPN" },
    { QLocale::Korean, QLocale::AnyTerritory, "KOR" },
    { QLocale::Chinese, QLocale::Taiwan, "CHT" },
    { QLocale::Chinese, QLocale::AnyTerritory, "CHS" },
    { QLocale::Hebrew, QLocale::AnyTerritory, "HEB" },
    { QLocale::Arabic, QLocale::AnyTerritory, "ARA" },
} };

} // namespace

std::string LanguageAbbreviation(const QLocale& locale)
{
    // The first matching row wins, so each territory-specific row must come before its language's
    // AnyTerritory row. German in Austria stops at its own row; German in Germany falls through to
    // the general German row.
    for (const LanguageName& n : kLanguageNames)
        if (n.language == locale.language()
            && (n.territory == QLocale::AnyTerritory || n.territory == locale.territory()))
            return n.abbreviation;
    return {};
}

std::string LocalisedCatalogueName(std::string_view abbreviation, std::string_view fileName)
{
    if (abbreviation.empty())
        return std::string(fileName);
    // With no dot, rfind gives npos and substr keeps the whole name. "KOV3.MSG" with "DEU" gives
    // "KOV3.DEU", and "KOV3" also gives "KOV3.DEU".
    const size_t dot = fileName.rfind('.');
    return std::string(fileName.substr(0, dot)) + "." + std::string(abbreviation);
}

bool LoadCatalogue(MessageCatalogue& catalogue, const std::filesystem::path& programDir,
    std::string_view abbreviation, Reporter& reporter, std::string_view fileName)
{
    const std::filesystem::path localised = programDir / LocalisedCatalogueName(abbreviation, fileName);
    std::error_code ec;
    // A localised file that exists but cannot be read falls through to the shipped file.
    if (std::filesystem::is_regular_file(localised, ec) && catalogue.loadFile(localised))
        return true;
    const std::filesystem::path shipped = programDir / std::string(fileName);
    if (catalogue.loadFile(shipped))
        return true;
    // After a failure the catalogue is empty, so the report has to use a fixed text, and it names
    // only the shipped file's path.
    catalogue.loadText({});
    reporter.ShowText("Cannot load " + shipped.string());
    return false;
}

} // namespace sk
