#pragma once
// "Select Data Import": the data file name the user types or browses to, and what Connect and
// Disconnect do to the template's import connection. Connect makes an empty file when the named
// one does not exist yet; Disconnect clears the name. Widget-free: the dialog binds its edit
// and buttons to this.
#include <filesystem>
#include <optional>
#include <string>

namespace sk {

class Reporter;

class ImportSelection {
public:
    // `connected`: the template's data file now (file-system bytes; empty when none).
    // `programDir`: where a bare name that is missing as given is looked for. `templateDir`:
    // the template's folder, where a run looks for a relative name first and where Connect
    // makes a new file of a relative name (empty: the current directory).
    ImportSelection(std::string connected, std::filesystem::path programDir, Reporter* reporter,
        std::filesystem::path templateDir = {});

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool canConnect() const;
    bool canDisconnect() const { return !connected_.empty(); }

    // Connects the named file, making an empty one when neither it nor its bare name in the
    // program directory exists. False (message 31 with the name) when no file can be made there.
    bool connect();
    void disconnect();

    // The template's new data file ("" after Disconnect); none when nothing was chosen.
    const std::optional<std::string>& outcome() const { return outcome_; }

private:
    std::string connected_;
    std::filesystem::path programDir_;
    Reporter* reporter_;
    std::filesystem::path templateDir_;
    std::string name_;
    std::optional<std::string> outcome_;
};

// Whether `name` names an existing file as given, beside the template (a relative name), or by
// its bare name in `programDir` (the way a run finds it).
bool importFileFound(const std::string& name, const std::filesystem::path& programDir,
    const std::filesystem::path& templateDir = {});

} // namespace sk
