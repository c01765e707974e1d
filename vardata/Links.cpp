/*
 * Resolves field link markers. A Resolver walks the markers of one field's text and replaces each
 * with a piece of the named field's printed text. It recurses when that text holds markers of its
 * own, and it counts every resolve call against kMaxLinkNesting. ResolveReferences collects every
 * result before writing any, and a field whose resolving failed gets the error text in all its
 * outputs.
 */
#include "vardata/Links.h"

#include "barcode/CheckChars.h"
#include "model/LinkMarker.h"
#include "model/Reporter.h"
#include "vardata/Serials.h"

#include <algorithm>

namespace sk {
namespace {

bool linkableType(FieldType t)
{
    return int(t) >= 1 && int(t) <= 10;
}
bool linkingType(FieldType t)
{
    return linkableType(t) || t == FieldType::Journal;
}

void removeFunctionEscapes(std::string& text)
{
    // Compacts in place, with out trailing i. Each escape byte drops together with the byte after
    // it, and an escape at the very end drops alone.
    size_t out = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kFunctionEscape) {
            ++i; // the escape and the byte after it
            continue;
        }
        text[out++] = text[i];
    }
    text.resize(out);
}

class Resolver {
public:
    Resolver(const FieldList& fields, int referring, const VarDataContext& context)
        : fields_(fields)
        , referring_(referring)
        , context_(context)
    {
    }

    // Resolves the markers of `text`; false after a failure (message shown).
    bool resolve(std::string& text)
    {
        // steps_ counts every resolve call of this Resolver, nested or not, so a chain of links
        // deeper than kMaxLinkNesting fails rather than recursing on.
        if (++steps_ > kMaxLinkNesting)
            return fail(kMsgLinksTooDeep);
        const std::vector<LinkMarker> markers = findLinkMarkers(text, kMaxLinksResolved);
        if (markers.empty())
            return true;
        std::string out;
        size_t copied = 0;
        for (const LinkMarker& m : markers) {
            std::string piece;
            if (!pieceFor(m, piece))
                return false;
            out.append(text, copied, m.pos - copied);
            out += piece;
            copied = m.pos + m.size;
        }
        out.append(text, copied, std::string::npos);
        text.swap(out);
        return true;
    }

private:
    bool pieceFor(const LinkMarker& m, std::string& piece)
    {
        if (m.field == referring_)
            return fail(kMsgLinkToItself);
        if (m.field > fields_.count())
            return fail(kMsgLinkBeyondLast);
        const pFastRec& named = fields_.at(m.field);
        std::string text = textForOutput(named, context_);
        const pFastRec& referrer = fields_.at(referring_);
        // Check characters are added only when the referrer has LnkChk and the named text is not
        // empty; the hri output is thrown away.
        if (referrer.attr.has(LnkChk) && linkableType(named.type) && !text.empty()) {
            std::string hri;
            AddCheckCharacters(
                text, hri, named.type, CheckForm::Readable, named.options, named.attr.attributes);
        }
        if (referrer.attr.has(StartStop) && named.type == FieldType::Code39)
            text = "*" + text + "*";
        removeFunctionEscapes(text);
        const std::vector<LinkMarker> nested = findLinkMarkers(text, 1);
        // Only the first nested marker is checked. If it names the referring field, the text is
        // taken unresolved; otherwise every marker in it is resolved by this same Resolver and its
        // step count.
        if (!nested.empty() && nested.front().field != referring_ && !resolve(text))
            return false;
        piece = linkPiece(text, m.start, m.length);
        return true;
    }

    bool fail(int message)
    {
        // Only the first failure shows a message, and that message names the referring field's
        // stored data even when the failure came from a nested link.
        if (!failed_ && context_.reporter)
            context_.reporter->ShowMessageBox(message, fields_.at(referring_).data);
        failed_ = true;
        return false;
    }

    const FieldList& fields_;
    int referring_;
    const VarDataContext& context_;
    int steps_ = 0;
    bool failed_ = false;
};

} // namespace

std::string linkPiece(const std::string& text, int start, int length)
{
    // With text ABCDE: start 2 and length 2 give BC; start -2 gives from 3, so DE; start 0 gives
    // from 5, which is past the end, so the result is empty unless the length is at least 5.
    const long size = long(text.size());
    if (length < 0)
        length = 0;
    if ((start == 0 || start == -1) && length >= size)
        return text;
    long from = start >= 1 ? long(start) - 1 : size + start; // 0-based
    // A start further back than the text's length clamps to its first character.
    if (from < 0)
        from = 0;
    if (from >= size)
        return {};
    return text.substr(size_t(from), size_t(length));
}

bool hasLinks(const pFastRec& field)
{
    return linkingType(field.type) && !findLinkMarkers(field.data, 1).empty();
}

std::optional<std::string> resolveFieldLinks(
    const FieldList& fields, int number, const VarDataContext& context)
{
    const pFastRec* field = fields.find(number);
    if (!field)
        return std::nullopt;
    std::string text = field->data;
    Resolver resolver(fields, number, context);
    if (!resolver.resolve(text))
        return std::nullopt;
    return text;
}

int ResolveReferences(FieldList& fields, const VarDataContext& context)
{
    // Every field is resolved from the stored data of the others before any is changed.
    struct Outcome {
        int number;
        std::optional<std::string> text;
    };
    std::vector<Outcome> outcomes;
    for (int n = 1; n <= fields.count(); ++n)
        if (hasLinks(fields.at(n)))
            outcomes.push_back({ n, resolveFieldLinks(fields, n, context) });
    for (const Outcome& o : outcomes) {
        pFastRec& f = fields.at(o.number);
        // The link pair is refreshed from the stored data whether or not resolving succeeded.
        f.attr.link = linkPairFor(f.data);
        if (o.text)
            f.workData = *o.text;
        else
            f.workData = f.printData = f.shownText = std::string(kLinkErrorText);
    }
    return int(outcomes.size());
}

} // namespace sk
