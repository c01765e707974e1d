#pragma once
// The library's own message catalogue "LEDGRA.MSG" (or LEDGRA with the system's three-letter
// language abbreviation as extension, when such a file exists) and the directory it is found in.
#include "model/MessageCatalogue.h"

#include <filesystem>
#include <string>

namespace sk::tddb {

// Catalogue numbers the library uses.
inline constexpr int kMsgConfirmDeleteAll = 0;
inline constexpr int kMsgConfirmDelete = 1;
inline constexpr int kMsgQuestionCaption = 2;
inline constexpr int kMsgFirstColumnTitle = 60; // 60..68: PRINT .. INDEX

// The program directory: the per-user "ProgDir" value when it holds the designer, else the
// directory of the library itself, else the current directory.
std::filesystem::path libraryDirectory();

inline constexpr std::string_view kLedgraCatalogueName = "LEDGRA.MSG";

// Reads directory/LEDGRA.<abbreviation> when it exists, else directory/LEDGRA.MSG. The
// abbreviation is the designer's three-letter language name (see LanguageAbbreviation), so
// both catalogues of one installation are chosen alike; by default that of the system locale.
MessageCatalogue loadLedgraCatalogue(const std::filesystem::path& directory, std::string_view abbreviation);
MessageCatalogue loadLedgraCatalogue(const std::filesystem::path& directory);

} // namespace sk::tddb
