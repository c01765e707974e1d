#pragma once
// One field in memory: the entry of a field list (`pFastRec`) and the single working field
// (`tWorkingField`) into which an entry or a table row is loaded to be measured, drawn, edited
// or printed, and from which it is written back.
#include "model/FieldAttr.h"
#include "model/FieldTypes.h"

#include <string>

namespace sk {

// The values of one field record. Lengths are inches; text is Windows-1252.
struct pFastRec {
    FieldType type = FieldType::Blank;
    Density density = Density::NoDensity;
    tOptsCtl options;
    tAttrCtl attr;

    FieldFont mainFont; // name, height value, style and colour; rotation = field rotation
    FieldFont hriFont; // human-readable text of a barcode

    // Text/barcode rotation in degrees; for LINE the line's angle.
    int rotation = 0;

    std::string data; // stored data (code escapes decoded)
    std::string workData; // after variable substitution (serials, dates, links, import)
    std::string printData; // what is encoded or printed
    std::string shownText; // what is shown (human-readable text of a barcode)

    int fieldNum = 0;
    double width = 0; // rectangle types; 0 for others
    double height = 0;
    double length = 0; // LINE length
    double left = 0, top = 0, right = 0, bottom = 0;

    std::string validChars; // characters accepted at prompt entry, ascending
    std::string prompt;

    bool selected = false; // canvas selection (not stored)

    bool operator==(const pFastRec&) const = default;

    // Puts the second corner at first corner + width/height (rectangle types).
    void placeSecondCorner()
    {
        right = left + width;
        bottom = top + height;
    }
};

// The working field: one field's values plus the rule that it is loaded from and stored into
// list entries as a whole.
class tWorkingField : public pFastRec {
public:
    void load(const pFastRec& entry) { static_cast<pFastRec&>(*this) = entry; }
    pFastRec entry() const { return static_cast<const pFastRec&>(*this); }
    void storeInto(pFastRec& entry) const { entry = static_cast<const pFastRec&>(*this); }
};

} // namespace sk
