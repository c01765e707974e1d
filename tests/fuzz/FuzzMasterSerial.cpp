// libFuzzer harness for master serial files: the input, after its first option byte, is the
// file a master serial field names. The field's text is read from it, the serial advanced a few
// times (step from the option byte) as labels are printed, and the edit dialog's logic opens it
// and saves the text the input's first line ends with.
//
// Checks: a file whose first line is not a serial of at most 9 digits keeps every byte; a file
// that was rewritten holds a serial of at most 9 digits; nothing crashes.
#include "FuzzScratch.h"

#include "model/MessageCatalogue.h"
#include "model/Reporter.h"
#include "model/SerialMarker.h"
#include "vardata/Mastedit.h"
#include "vardata/MasterSerialFile.h"
#include "vardata/Serials.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string fileBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::string_view bytes = sk::fuzz::asText(data + 1, size - 1);
    const auto file = sk::fuzz::writeScratch("MASTER.SER", bytes);
    const std::string firstLine(bytes.substr(0, bytes.find_first_of("\r\n")));
    const bool serialFile = sk::isMasterSerialText(firstLine);

    sk::MessageCatalogue catalogue;
    sk::RecordingPresenter presenter;
    sk::Reporter reporter(catalogue, presenter);
    sk::VarDataContext context;
    context.reporter = &reporter;

    sk::FieldList fields;
    sk::pFastRec& field = fields.at(fields.addField(sk::FieldType::Text));
    field.attr.set(sk::MasterSer);
    if (data[0] & 0x80)
        field.attr.set(sk::ZeroSup);
    field.attr.autoInc.masterFile = file.string();
    field.attr.autoInc.incBy = int8_t(data[0] << 1) / 2;
    field.attr.autoInc.incEvery = 1 + (data[0] & 1);
    sk::setFieldData(field, "!1!", context);
    for (int label = 0; label < 3; ++label) {
        (void)sk::textForOutput(field, context);
        sk::advanceSerial(field, context);
    }
    if (!serialFile)
        check(fileBytes(file) == bytes);
    else
        check(sk::isMasterSerialText(fileBytes(file)));

    const std::string shown = sk::masterSerialEditText(file.string());
    const std::string entered(
        firstLine.substr(firstLine.rfind(' ') == std::string::npos ? 0 : firstLine.rfind(' ') + 1));
    const sk::MasterWrite saved = sk::saveMasterSerialEdit(file.string(), entered);
    if (!serialFile) {
        check(saved != sk::MasterWrite::Written && fileBytes(file) == bytes);
    } else if (saved == sk::MasterWrite::Written) {
        check(fileBytes(file) == entered);
        check(sk::masterSerialEditText(file.string()) == entered);
    }
    (void)shown;
    return 0;
}
