/*
 * Builds the column definitions a field table is created with, in the order the FieldColumn
 * positions address, and the definitions of the three by-name columns an older table can gain.
 * fieldRecordColumns reuses hriSizeColumnDef and hriNameColumnDef for its last two columns, so a
 * newly created table and an upgraded one get the same HRI definitions.
 */
#include "model/FieldRecordLayout.h"

namespace sk {

using dbf::ColumnDef;

std::vector<ColumnDef> fieldRecordColumns()
{
    // Every coordinate and the length column share one float definition: type 'F', 20 wide with 10
    // decimals.
    const auto floatColumn = [](const char* name) { return ColumnDef { name, 'F', 20, 10 }; };
    // The entries must stay in FieldColumn order, because readFieldRow and writeFieldRow address
    // columns 0..32 by position; inserting or moving one here shifts every later column they
    // touch.
    std::vector<ColumnDef> c = {
        ColumnDef::character("FieldType", 10),
        ColumnDef::character("Density", 10),
        ColumnDef::character("Options", kMaxCharColumn),
        ColumnDef::character("Attributes", kMaxCharColumn),
        ColumnDef::character("FontName", 80),
        ColumnDef::numeric("FontSize", 6),
        ColumnDef::memo("LongData"),
        ColumnDef::character("Data", kMaxCharColumn),
        ColumnDef::numeric("FieldNum", 5),
        floatColumn("Left"),
        floatColumn("Top"),
        floatColumn("Right"),
        floatColumn("Bottom"),
        ColumnDef::character("ValidChars", kMaxCharColumn),
        ColumnDef::numeric("FontStyle", 3),
        ColumnDef::numeric("FontColor", 11),
        ColumnDef::numeric("Rotation", 6),
        ColumnDef::logical("HasLinks"),
        ColumnDef::numeric("LinkCount", 3),
        ColumnDef::numeric("SerialStar", 3),
        ColumnDef::numeric("SerialEnd", 3),
        ColumnDef::numeric("SerialValu", 11),
        ColumnDef::logical("MasterSeri"),
        ColumnDef::character("MasterFile", kMaxCharColumn),
        ColumnDef::numeric("IncCount", 11),
        ColumnDef::numeric("IncBy", 11),
        ColumnDef::numeric("IncEvery", 11),
        ColumnDef::numeric("Width", 6),
        ColumnDef::numeric("FillColor", 11),
        ColumnDef::numeric("FillBrush", 3),
        floatColumn("Length"),
        ColumnDef::numeric("Color", 11),
        ColumnDef::character("Prompt", kMaxCharColumn),
    };
    // HRISize and HRIName follow the 33 positional columns and are found by name, so their place
    // does not matter; LocalMstr is not part of a new table.
    c.push_back(hriSizeColumnDef());
    c.push_back(hriNameColumnDef());
    return c;
}

ColumnDef hriSizeColumnDef()
{
    return ColumnDef::numeric(kHriSizeColumn, 3);
}
ColumnDef hriNameColumnDef()
{
    return ColumnDef::character(kHriNameColumn, 80);
}
ColumnDef localMstrColumnDef()
{
    return ColumnDef::character(kLocalMstrColumn, 254);
}

} // namespace sk
