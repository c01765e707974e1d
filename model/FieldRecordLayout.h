#pragma once
// The columns of a field table (savelbl, saveovl): positions 0..32 are addressed by position,
// the HRI columns and LocalMstr by name.
#include "platform/dbase/DbfTable.h"

#include <vector>

namespace sk {

// Column positions of the field record.
enum FieldColumn : int {
    ColFieldType = 0,
    ColDensity,
    ColOptions,
    ColAttributes,
    ColFontName,
    ColFontSize,
    ColLongData,
    ColData,
    ColFieldNum,
    ColLeft,
    ColTop,
    ColRight,
    ColBottom,
    ColValidChars,
    ColFontStyle,
    ColFontColor,
    ColRotation,
    ColHasLinks,
    ColLinkCount,
    ColSerialStart,
    ColSerialEnd,
    ColSerialValue,
    ColMasterSerial,
    ColMasterFile,
    ColIncCount,
    ColIncBy,
    ColIncEvery,
    ColWidth,
    ColFillColor,
    ColFillBrush,
    ColLength,
    ColColor,
    ColPrompt,
    kPositionalFieldColumns // 33
};

inline constexpr const char* kHriSizeColumn = "HRISize";
inline constexpr const char* kHriNameColumn = "HRIName";
inline constexpr const char* kLocalMstrColumn = "LocalMstr";
inline constexpr int kDefaultHriSize = 10;
inline constexpr const char* kDefaultHriName = "Arial";

// Widest text a character column holds.
inline constexpr int kMaxCharColumn = 254;

// Definitions of the columns a field table is created with: positions 0..32, then HRISize and
// HRIName. dBASE names are at most 10 characters, so the serial columns are stored as
// "SerialStar", "SerialValu" and "MasterSeri" (nothing looks these names up).
std::vector<dbf::ColumnDef> fieldRecordColumns();

// The definitions of the by-name columns an older field table may lack.
dbf::ColumnDef hriSizeColumnDef();
dbf::ColumnDef hriNameColumnDef();
dbf::ColumnDef localMstrColumnDef();

} // namespace sk
