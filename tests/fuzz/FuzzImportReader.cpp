// libFuzzer harness for the ASCII import data: the input, after its first two option bytes, is
// the data file. The options choose comma or line mode, how many fields a record fills (plain
// text and barcode fields, so values are validated as a run validates them), whether the run
// is a scan, whether an overlay layer takes OVERLAY records, and whether the data starts just
// before the end of the reader's first block (after a first line of its own), so that every
// byte of the data can fall on a block boundary.
//
// Checks: the reader hands out the same values, flags and line numbers (one more) with and
// without that first line; the record loop of a run ends (each record takes at least one
// value); a file opens unless it holds no record; nothing crashes.
#include "FuzzScratch.h"

#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "vardata/Datactl.h"
#include "vardata/ImportReader.h"
#include "vardata/Serials.h"
#include "vardata/VarDataContext.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace sk;

struct ValueSeen {
    std::string text;
    bool bad;
    bool endedLine;
    int line;
    bool operator==(const ValueSeen&) const = default;
};

std::vector<ValueSeen> readAllValues(const std::filesystem::path& file, ImportValueMode mode, size_t limit)
{
    std::vector<ValueSeen> values;
    ImportReader reader;
    if (!reader.open(file, mode))
        std::abort();
    std::string value;
    while (reader.readValue(value)) {
        values.push_back({ value, reader.lastValueBad(), reader.lastValueEndedLine(), reader.lineNumber() });
        if (values.size() > limit)
            std::abort(); // more values than bytes: the reader does not advance
        const int percent = reader.percentRead();
        if (percent < 0 || percent > 100)
            std::abort();
        // SKIPLINE as the record loop issues it, on a value that starts with one.
        if (value.rfind(":SKIPLINE", 0) == 0)
            reader.skipLine();
    }
    if (!reader.endOfFile())
        std::abort();
    return values;
}

struct NullLog final : ImportLog {
    void statusAdd(int, const std::string&, int) override { }
};

void runImport(const std::filesystem::path& file, ImportValueMode mode, int fieldCount, bool scan,
    bool withOverlay, size_t limit)
{
    MessageCatalogue catalogue;
    RecordingPresenter presenter;
    Reporter reporter(catalogue, presenter);
    ProgramContext program;
    program.programDir = sk::fuzz::scratchDir();
    program.reporter = &reporter;
    VarDataContext context;
    context.reporter = &reporter;
    NullLog log;

    static constexpr FieldType kTypes[] = { FieldType::Text, FieldType::Code128, FieldType::Text,
        FieldType::UpcEan, FieldType::Code39, FieldType::Text, FieldType::I2of5, FieldType::Text };
    FieldList fields;
    for (int i = 0; i < fieldCount; ++i) {
        const int n = fields.addField(kTypes[i]);
        fields.at(n).attr.set(NotFixed);
        setFieldData(fields.at(n), "", context);
    }
    FieldList overlay;
    for (int i = 0; i < 2; ++i) {
        const int n = overlay.addField(FieldType::Text);
        overlay.at(n).attr.set(NotFixed);
    }

    Datactl datactl(program, log);
    datactl.connect(file.string());
    Datactl::OpenOptions options;
    options.mode = mode;
    options.unattended = true;
    if (!datactl.open(fields, options)) {
        if (datactl.noRecords())
            return;
        std::abort();
    }
    ImportJob job;
    size_t records = 0;
    while (datactl.readRecord(fields, withOverlay ? &overlay : nullptr, scan, job, context)) {
        if (++records > limit)
            std::abort(); // a record that took no value
        (void)datactl.percentRead();
    }
    datactl.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t flags = data[0];
    const std::uint8_t shift = data[1];
    const std::string_view bytes = sk::fuzz::asText(data + 2, size - 2);
    const ImportValueMode mode = (flags & 1) ? ImportValueMode::Line : ImportValueMode::Comma;
    const int fieldCount = 1 + ((flags >> 1) & 7);
    const bool scan = flags & 0x10;
    const bool withOverlay = flags & 0x20;
    // A byte-order mark counts only at the start of the file, so such data is not moved.
    const bool straddle = (flags & 0x40) && !bytes.empty() && bytes.rfind("\xef\xbb\xbf", 0) != 0;
    const size_t limit = bytes.size() + 2;

    const auto plain = sk::fuzz::writeScratch("data.dat", bytes);
    const std::vector<ValueSeen> values = readAllValues(plain, mode, limit);
    std::filesystem::path file = plain;
    if (straddle) {
        const size_t at = shift % (bytes.size() < 256 ? bytes.size() : 256);
        const std::string firstLine = std::string(ImportReader::kBlockSize - 2 - at, 'p') + "\n";
        file = sk::fuzz::writeScratch("padded.dat", bytes, firstLine);
        std::vector<ValueSeen> padded = readAllValues(file, mode, limit + firstLine.size());
        if (padded.empty() || padded.front().text != firstLine.substr(0, firstLine.size() - 1))
            std::abort();
        padded.erase(padded.begin());
        for (ValueSeen& v : padded)
            --v.line;
        if (padded != values)
            std::abort(); // the block boundary changed what was read
    }
    runImport(file, mode, fieldCount, scan, withOverlay, limit);
    return 0;
}
