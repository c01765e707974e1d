#pragma once
// Helpers of the system-support library's tests: a set of temporary folders, a font registry
// that records instead of registering, and a generated TrueType fixture.
#include "kovsys32/Folders.h"
#include "kovsys32/FontRegistry.h"

#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sk::kovsys::test {

// Configuration, documents, font and program folders below one temporary directory.
class TempFolders {
public:
    TempFolders();
    const Folders& folders() const { return folders_; }
    std::filesystem::path fontSource() const { return folders_.programDir; }
    void writeConfig(const std::string& text) const;
    std::string readLog() const; // KOCFG.LOG, empty when missing
    // Empty stand-in font files in the program directory.
    void touchFonts(const std::vector<std::string>& fileNames) const;

private:
    QTemporaryDir dir_;
    Folders folders_;
};

// Accepts every existing file; remembers registrations by lower-case file name.
class RecordingRegistry final : public FontRegistry {
public:
    FontRegistration add(const std::filesystem::path& file) override;
    bool remove(const std::string& fileName) override;
    bool isRegistered(const std::string& fileName) const override;
    int count(const std::string& fileName) const;
    std::vector<std::string> registered() const; // lower-case names with a registration
    int adds = 0;
    int removes = 0;

private:
    std::map<std::string, int> counts_;
};

// Writes a TrueType font with the face `family` whose digit "1" is a solid bar, using Debian's
// python3-fonttools; nothing when that is not available.
bool writeBarFontFixture(const std::filesystem::path& file, const std::string& family);

std::string readText(const std::filesystem::path& file);

// Dark pixels of `text` drawn at 80 pixels the way a text field draws it: the face by name, no
// fallback to another font (a glyph the font lacks draws its empty .notdef), no antialiasing.
int inkedPixels(const QString& family, const QString& text);

} // namespace sk::kovsys::test
