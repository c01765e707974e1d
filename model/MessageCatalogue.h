#pragma once
// The numbered message catalogue: one message per line, "{" lines are comments, the first
// message line is number 0. Texts are Windows-1252 bytes.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class QLocale;

namespace sk {

class Reporter;

class MessageCatalogue {
public:
    MessageCatalogue() = default;
    explicit MessageCatalogue(std::vector<std::string> entries)
        : entries_(std::move(entries))
    {
    }

    // Reads a catalogue file; false (and an empty catalogue) when it cannot be read.
    bool loadFile(const std::filesystem::path& file);
    // Parses catalogue text (CRLF or LF lines); each entry keeps at most 255 characters.
    void loadText(std::string_view text);

    // Entry n, or empty when there is none.
    const std::string& text(int n) const;
    int size() const { return static_cast<int>(entries_.size()); }

private:
    std::vector<std::string> entries_;
};

// The catalogue shipped in the program directory.
inline constexpr std::string_view kCatalogueFileName = "KOV3.MSG";

// The three-letter abbreviated language name of a locale ("ENU" for US English, "DEU" for
// German, "FRA" for French, ...); empty for a language this system has no name for.
std::string LanguageAbbreviation(const QLocale& locale);

// The localised catalogue name: the catalogue file name with its extension replaced by the
// language abbreviation, or the catalogue file name itself when there is none.
std::string LocalisedCatalogueName(
    std::string_view abbreviation, std::string_view fileName = kCatalogueFileName);

// Loads programDir/KOV3.<abbreviation> when it exists, else programDir/KOV3.MSG. When neither can
// be read, shows "Cannot load " and the path and leaves the catalogue empty (every message then
// shows only its detail). Returns whether a catalogue was read.
bool LoadCatalogue(MessageCatalogue& catalogue, const std::filesystem::path& programDir,
    std::string_view abbreviation, Reporter& reporter, std::string_view fileName = kCatalogueFileName);

} // namespace sk
