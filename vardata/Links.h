#pragma once
// Field links: "@n@" and "@n:start:length@" in the data of text, barcode and journal fields
// are replaced by (a piece of) the data of the field they name, as it would print.
#include "model/FieldList.h"
#include "model/MessageNumbers.h"
#include "vardata/VarDataContext.h"

#include <optional>
#include <string>

namespace sk {

inline constexpr int kMaxLinkNesting = 200;
inline constexpr size_t kMaxLinksResolved = 45;
inline constexpr std::string_view kLinkErrorText = "ERROR";

// The piece of `text` a marker takes: from position `start` (1-based; <= 0 counts from the
// end, -1 being the last character) up to `length` characters; a start of 0 or -1 with a
// length not shorter than the text keeps the whole text.
std::string linkPiece(const std::string& text, int start, int length);

// The data of field `number` with its references resolved; nothing after a failure (message
// 67, 68 or 49 with the data text has then been shown).
std::optional<std::string> resolveFieldLinks(
    const FieldList& fields, int number, const VarDataContext& context);

// For every text, barcode and journal field whose data holds a link marker: its working data
// becomes the resolved text; after a failure its working data, print data and shown text
// become "ERROR" (its stored data keeps the markers). Returns the number of linking fields.
int ResolveReferences(FieldList& fields, const VarDataContext& context);

// Whether the field's data holds at least one link marker (such a field takes no import).
bool hasLinks(const pFastRec& field);

} // namespace sk
