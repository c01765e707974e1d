#pragma once
// The export ordinals of the data-access library. The printing programs bind its functions by
// these numbers; 24 to 27 are not assigned.
#include <array>
#include <string_view>

namespace sk::tddb {

enum Ordinal : int {
    kOrdUseDLL = 1,
    kOrdExitDLL = 2,
    kOrdViewTable = 3,
    kOrdAddFldData = 4,
    kOrdClearFldData = 5,
    kOrdInitPromptBase = 6,
    kOrdInitLedgra = 7,
    kOrdAppendPromptData = 8,
    kOrdCreateIndex = 9,
    kOrdSetIndex = 10,
    kOrdGetIndex = 11,
    kOrdAppendLBLData = 12,
    kOrdInitImport = 13,
    kOrdSetFirstRecord = 14,
    kOrdSetNextRecord = 15,
    kOrdGetField = 16,
    kOrdEOFxBASE = 17,
    kOrdPurgePromptBase = 18,
    kOrdCloseDataBases = 19,
    kOrdRecordCount = 20,
    kOrdFieldCount = 21,
    kOrdSeekFirst = 22,
    kOrdSeekNext = 23,
    kOrdSetLedgra = 28,
};

struct ExportEntry {
    Ordinal ordinal;
    std::string_view name;
};

// Every export with its ordinal; a binder looks the symbol name up by ordinal here.
inline constexpr std::array<ExportEntry, 24> kExports = { {
    { kOrdUseDLL, "UseDLL" },
    { kOrdExitDLL, "ExitDLL" },
    { kOrdViewTable, "ViewTable" },
    { kOrdAddFldData, "AddFldData" },
    { kOrdClearFldData, "ClearFldData" },
    { kOrdInitPromptBase, "InitPromptBase" },
    { kOrdInitLedgra, "InitLedgra" },
    { kOrdAppendPromptData, "AppendPromptData" },
    { kOrdCreateIndex, "CreateIndex" },
    { kOrdSetIndex, "SetIndex" },
    { kOrdGetIndex, "GetIndex" },
    { kOrdAppendLBLData, "AppendLBLData" },
    { kOrdInitImport, "InitImport" },
    { kOrdSetFirstRecord, "SetFirstRecord" },
    { kOrdSetNextRecord, "SetNextRecord" },
    { kOrdGetField, "GetField" },
    { kOrdEOFxBASE, "EOFxBASE" },
    { kOrdPurgePromptBase, "PurgePromptBase" },
    { kOrdCloseDataBases, "CloseDataBases" },
    { kOrdRecordCount, "RecordCount" },
    { kOrdFieldCount, "FieldCount" },
    { kOrdSeekFirst, "SeekFirst" },
    { kOrdSeekNext, "SeekNext" },
    { kOrdSetLedgra, "SetLedgra" },
} };

// The symbol name of an ordinal; empty when the ordinal is not assigned.
constexpr std::string_view exportName(int ordinal)
{
    for (const auto& e : kExports)
        if (e.ordinal == ordinal)
            return e.name;
    return {};
}

} // namespace sk::tddb
