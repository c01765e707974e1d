/*
 * Finds serial markers in a field's data (the text between the first '!' and the next '!') and
 * fills the field's serial record from that marker or from the first line of its master serial
 * file. ParseSerial is the entry point. It clears the record's marker, stops for NotFixed, and
 * sends a master field (outside a preview) to parseMaster and any other field to parseMarker. Both
 * helpers share parseWholeInt and report problems through the context's optional Reporter.
 * hasValidSerialMarker applies a stricter digits-only, 9-character test than parsing does.
 */
#include "model/SerialMarker.h"

#include "model/Reporter.h"
#include "platform/Cp1252.h"

#include <QFile>

#include <charconv>

namespace sk {

namespace {

// A 1-based position above this cannot be kept in the record. A closing '!' at offset 255 would be
// position 256, so parseMarker drops that marker.
constexpr int kMaxStoredPosition = 255;

struct MarkerSpan {
    size_t open; // 0-based offset of the first "!"
    size_t close; // 0-based offset of the next "!"
};

// Only the first '!' and the one after it count, so a third '!' is ignored and a lone '!' gives
// nullopt. In "a!12!b!", open is 1 and close is 4.
std::optional<MarkerSpan> findMarker(std::string_view data)
{
    const size_t open = data.find('!');
    if (open == std::string_view::npos)
        return std::nullopt;
    const size_t close = data.find('!', open + 1);
    if (close == std::string_view::npos)
        return std::nullopt;
    return MarkerSpan { open, close };
}

// An empty string counts as all digits, so each caller checks emptiness or length itself.
bool allDigits(std::string_view s)
{
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

void report(const SerialParseContext& context, int number, std::string_view detail)
{
    if (context.reporter)
        context.reporter->ShowMessageBox(number, detail);
}

void parseMaster(tAutoIncRec& rec, const SerialParseContext& context)
{
    const std::optional<std::string> text = readMasterSerialText(rec.masterFile);
    if (!text) {
        report(context, kMsgMasterSerialBad, rec.masterFile);
        return;
    }
    // A zero message guarantees that parseWholeInt succeeds on the same text, which is why the
    // value below is dereferenced without a check.
    if (const int problem = masterSerialTextMessage(*text); problem != 0) {
        report(context, problem, rec.masterFile);
        return;
    }
    const std::optional<int32_t> value = parseWholeInt(*text);
    rec.serialValue = *value;
    rec.serialStart = 1;
    // For the text "00042" this gives value 42, start 1 and end 5.
    rec.serialEnd = int(text->size());
}

void parseMarker(std::string_view data, tAutoIncRec& rec, const SerialParseContext& context)
{
    const auto span = findMarker(data);
    if (!span)
        return;
    // For "AB!123!", open is 2, close is 6 and the inner length is 3. The stored start and end
    // become 3 and 7, the 1-based positions of the two '!'.
    const size_t innerLength = span->close - span->open - 1;
    // Inner lengths of 10 and 11 pass here even though hasValidSerialMarker rejects anything above
    // 9, so "+1234567890" still parses.
    if (innerLength > size_t(kMaxSerialMarkerText)) {
        rec.serialValue = tAutoIncRec::kTooLong;
        report(context, kMsgSerialTooLong, data);
        return;
    }
    // An empty marker "!!" leaves no serial and shows no message.
    if (innerLength == 0 || span->close + 1 > size_t(kMaxStoredPosition))
        return;
    const std::optional<int32_t> value = parseWholeInt(data.substr(span->open + 1, innerLength));
    if (!value)
        return;
    rec.serialStart = int(span->open) + 1;
    rec.serialEnd = int(span->close) + 1;
    rec.serialValue = *value;
}

} // namespace

bool hasValidSerialMarker(std::string_view data)
{
    const auto span = findMarker(data);
    if (!span)
        return false;
    const std::string_view inner = data.substr(span->open + 1, span->close - span->open - 1);
    return !inner.empty() && inner.size() <= size_t(kMaxSerialDigits) && allDigits(inner);
}

std::optional<int32_t> parseWholeInt(std::string_view text)
{
    // One leading '+' is dropped because std::from_chars rejects it. A '-' is left for from_chars,
    // so "-7" gives -7, while "+" and "++7" are refused.
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty() || text[0] == '+')
        return std::nullopt;
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters ("12a", "12 ") and values outside the int32 range both give nullopt.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int masterSerialTextMessage(std::string_view text)
{
    // "12345678901" overflows int32 but is all digits, so it still gets the too-long message;
    // "abcdefghij" gets the bad-serial message.
    if (text.size() > size_t(kMaxSerialDigits)) {
        // "More than 9 digits" says what is wrong only when the text is a number.
        const bool number = allDigits(text) || parseWholeInt(text).has_value();
        return number ? kMsgMasterSerialTooLong : kMsgMasterSerialBad;
    }
    return parseWholeInt(text) ? 0 : kMsgMasterSerialBad;
}

std::optional<std::string> readMasterSerialText(const std::string& fileName)
{
    if (fileName.empty())
        return std::nullopt;
    // The file name is taken as CP-1252 text and converted before QFile opens it.
    QFile file(fromCp1252(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One short line is all a master file holds; never read an arbitrary amount.
    const QByteArray head = file.read(4096);
    std::string line(head.constData(), size_t(head.size()));
    // Only the text before the first CR or LF is kept. An empty file yields an empty string, which
    // masterSerialTextMessage then rejects.
    const size_t end = line.find_first_of("\r\n");
    if (end != std::string::npos)
        line.resize(end);
    return line;
}

void ParseSerial(std::string_view data, const AttributeSet& attributes, tAutoIncRec& rec,
    const SerialParseContext& context)
{
    // Clearing first means each early return below leaves no stale marker from earlier data.
    rec.clearMarker();
    if (attributes.has(NotFixed))
        return;
    const bool master = rec.masterSerial || attributes.has(MasterSer);
    // While a preview is built, a master field falls through and is parsed for a marker in its own
    // data.
    if (master && !context.buildingPreview) {
        parseMaster(rec, context);
        return;
    }
    parseMarker(data, rec, context);
}

} // namespace sk
