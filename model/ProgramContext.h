#pragma once
// What a running program hands down to every layer instead of globals: the program directory,
// the settings file, the reporter, the printer and the clock. Each main() builds one; a test
// builds one over a temporary program directory, so tests run side by side.
#include <QDateTime>

#include <filesystem>
#include <functional>
#include <string>

namespace sk {

class Reporter;
class Registry;
class Settings;
class Printer;

// Run flags set once at start (command line and start-up options).
struct RunFlags {
    bool printMode = false;
    bool automationMode = false;
    bool registering = false;
    int labelCountOverride = 0;
    std::string importFileOverride; // data file named on the command line (absolute when found)
    std::string templateName; // template named on the command line, absolute path
    bool crOnlyDataFiles = false;
    bool loadBarcodeFonts = true;
    bool respool = false;
    bool showTiming = false;
    bool forcePrintLog = false; // set by an automation client
    bool buildingPreview = false;
};

// Time comes from here so tests can fix it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime t)
        : t_(std::move(t))
    {
    }
    QDateTime now() const override { return t_; }
    void set(QDateTime t) { t_ = std::move(t); }

private:
    QDateTime t_;
};

struct ProgramContext {
    std::filesystem::path programDir;
    Settings* settings = nullptr;
    Registry* registry = nullptr; // the per-user values ("ProgDir", "Version")
    Reporter* reporter = nullptr;
    Printer* printer = nullptr;
    const Clock* clock = nullptr;
    RunFlags flags;

    // A file in the program directory.
    std::filesystem::path file(const std::filesystem::path& name) const { return programDir / name; }
};

} // namespace sk
