#pragma once
// The check a barcode field's data passes before "Field Control" or the Bar Code tool accepts
// the field: the characters and the length its symbology and options allow, and Codabar's
// start and stop characters at the edges only.
#include "model/FieldRec.h"

#include <string_view>

namespace sk {

class Reporter;

inline constexpr int kMsgDataTooLong = 17; // detail: the most allowed
inline constexpr int kMsgCodabarStartStop = 63; // a start/stop character inside Codabar data
inline constexpr int kMsgInField = 165; // " in field ", followed by the field number

// Whether `data` (the field's data as typed, code escapes written out) must be corrected before
// the field is accepted; the message saying why has then been shown. Checks the field's type and
// options: a fixed length range (message 25 with the minimum) unless the data is empty, holds "!"
// or "@", or is only blanks; an upper limit (message 17 with the limit) unless it holds "!" or
// "@"; Codabar start/stop characters between the first and the last (63); characters outside the
// field's set (23 with those characters), which up to three distinct characters of code escapes
// may be. Each message ends with " in field " and the field number.
bool BarcodeDataMustBeCorrected(const pFastRec& field, std::string_view data, Reporter& reporter);

} // namespace sk
