#pragma once
// What a run with import needs besides the job: the connected data file and how to read it,
// the status log, and a recording log for tests and unattended runs.
#include "print/PrintJob.h"
#include "vardata/ImportReader.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sk {

class Reporter;
class TddbImportApi;
struct ProgramContext;
struct RunResult;
struct VarDataContext;

struct ImportConnection {
    std::string fileName; // Windows-1252, as the template (or command line) names it
    std::filesystem::path programDir; // a missing file is looked for here by its bare name
    ImportValueMode mode = ImportValueMode::Comma; // Line with DataFileCROnly, /PMT or /D
    bool unattended = false; // printing without dialogs (told to the data-access library)
    TddbImportApi* tddb = nullptr; // required for dBASE files
    const VarDataContext* vars = nullptr; // clock and formats for imported serials and dates
    PrintStatusLog* log = nullptr; // no status log when null
};

// One line of the status log as the import or the engine logged it.
struct StatusEntry {
    int number = 0;
    std::string detail;
    int line = 0;

    bool operator==(const StatusEntry&) const = default;
};

// Keeps every line and gauge event; for tests and for runs that report problems afterwards.
class RecordingStatusLog final : public PrintStatusLog {
public:
    void statusAdd(int n, const std::string& detail, int line) override
    {
        lines.push_back({ n, detail, line });
    }
    void open() override { ++opened; }
    void close() override { ++closed; }
    void gaugeInit() override { ++gaugeStarts; }
    bool gaugeStep(int percent) override
    {
        gaugePercents.push_back(percent);
        return cancelGaugeAt >= 0 && int(gaugePercents.size()) > cancelGaugeAt;
    }
    void gaugeClose() override { ++gaugeCloses; }

    std::vector<int> numbers() const
    {
        std::vector<int> out;
        for (const StatusEntry& e : lines)
            out.push_back(e.number);
        return out;
    }

    std::vector<StatusEntry> lines;
    std::vector<int> gaugePercents;
    int opened = 0;
    int closed = 0;
    int gaugeStarts = 0;
    int gaugeCloses = 0;
    int cancelGaugeAt = -1; // the gauge is cancelled at this step (0-based); -1 never
};

// The status log over a bridge to the system-support library's windows: any type with
// StatusOpen(), StatusAdd(n, detail, line), StatusClose(), GaugeInit(count), GaugeStep(n)
// (true when aborted) and GaugeClose(), such as the designer's KovsysBridge.
template <typename Bridge> class BridgeStatusLog final : public PrintStatusLog {
public:
    explicit BridgeStatusLog(Bridge& bridge)
        : bridge_(bridge)
    {
    }
    void statusAdd(int n, const std::string& detail, int line) override
    {
        bridge_.StatusAdd(n, detail, line);
    }
    void open() override { bridge_.StatusOpen(); }
    void close() override { bridge_.StatusClose(); }
    void gaugeInit() override { bridge_.GaugeInit(100); }
    bool gaugeStep(int percent) override { return bridge_.GaugeStep(percent); }
    void gaugeClose() override { bridge_.GaugeClose(); }

private:
    Bridge& bridge_;
};

// The connection of an unattended run to `fileName` (Windows-1252): line mode when the run
// flags ask for it, and a relative name that does not exist as given is taken beside the
// template when it is there (the bundled samples carry their data that way).
ImportConnection PrintModeImport(
    const ProgramContext& context, const std::string& fileName, const std::string& templatePath);

// What went wrong with the data of a run, for an unattended run to report: the first import
// error as catalogue text, detail and data line; empty when the data had no error.
std::string ImportProblemText(const RunResult& run, const Reporter* reporter);

} // namespace sk
