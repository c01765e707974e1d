#pragma once
// Registration of font files for the calling process. In place of the operating system's font
// resources a font file becomes a Qt application font: every painter of the process then finds
// its faces by name. Files are addressed by bare file name without regard to case, as font
// resources were, and a file registered twice needs two removals.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sk::kovsys {

// What registering a file gave: 0 on success, otherwise an error number and the system's text.
struct FontRegistration {
    int error = 0;
    std::string message;
};

class FontRegistry {
public:
    virtual ~FontRegistry() = default;
    virtual FontRegistration add(const std::filesystem::path& file) = 0;
    // Removes one registration of the file of that bare name; false when there is none.
    virtual bool remove(const std::string& fileName) = 0;
    virtual bool isRegistered(const std::string& fileName) const = 0;
};

// Qt application fonts (QFontDatabase::addApplicationFont / removeApplicationFont).
class AppFontRegistry final : public FontRegistry {
public:
    FontRegistration add(const std::filesystem::path& file) override;
    bool remove(const std::string& fileName) override;
    bool isRegistered(const std::string& fileName) const override;
    // The face names of the registered file of that name (empty when none).
    std::vector<std::string> families(const std::string& fileName) const;

private:
    std::map<std::string, std::vector<int>> ids_; // lower-case file name -> font ids
};

// The key under which a file name is registered (lower case).
std::string fontRegistryKey(const std::string& fileName);

} // namespace sk::kovsys
