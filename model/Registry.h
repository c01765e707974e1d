#pragma once
// The two per-user values that live outside the program directory: "ProgDir" (where the
// programs and their files are) and "Version" (the full program version, written when the about
// box is created). Held in the user's settings store under "Tarlow Data"/"KOV3".
#include <QSettings>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace sk {

class Registry {
public:
    static constexpr const char* kOrganisation = "Tarlow Data";
    static constexpr const char* kApplication = "KOV3";
    static constexpr const char* kProgDir = "ProgDir";
    static constexpr const char* kVersion = "Version";
    // What a user sees when the store cannot be opened.
    static constexpr const char* kOpenFailure = "Exception Opening Registry";

    // The real per-user store.
    Registry();
    // A store in the given file (tests, or a portable set-up).
    explicit Registry(const QString& file);

    // False when the store cannot be read or written; values then read as missing.
    bool isOpen() const { return open_; }

    std::optional<std::filesystem::path> progDir() const;
    bool setProgDir(const std::filesystem::path& dir);
    std::optional<std::string> version() const;
    bool setVersion(const std::string& version);

private:
    void checkOpen();
    std::optional<QString> value(const char* name) const;
    bool setValue(const char* name, const QString& value);

    std::unique_ptr<QSettings> store_;
    bool open_ = false;
};

} // namespace sk
