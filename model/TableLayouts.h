#pragma once
// Column layouts of the template tables that the field model and the form-data record do not
// define themselves: the template information record, the tab-stop tables, the prompt base, and
// the columns that the table upgrade adds to older field and form-data tables with the values
// it writes into existing rows.
#include "platform/dbase/DbfTable.h"

#include <string>
#include <vector>

namespace sk {

// tmpldata: SavedByVersion, WinVersion, TemplatePath, ImportFile, SetIncData, SetIncParms.
std::vector<dbf::ColumnDef> templateInfoColumns();

// tabhorz and tabvert: one float column, the stop position in inches.
std::vector<dbf::ColumnDef> tabStopColumns();

// ledgras.dbf, the prompt base: TEMPLATE, LGTABLE, FIELDS, INDEX, OPT1..OPT3, F1..F100,
// M1..M100 (207 columns).
std::vector<dbf::ColumnDef> promptBaseColumns();
inline constexpr int kPromptBaseColumnCount = 207;
inline constexpr int kPromptBaseFields = 100;

// A column that an older table may lack, and the value written into its existing rows (as the
// table engine's text form: "10", "Arial", "T", "").
struct AddedColumn {
    dbf::ColumnDef column;
    std::string defaultText;
};

// The columns the upgrade adds to savelbl and saveovl: HRISize, HRIName, LocalMstr.
const std::vector<AddedColumn>& fieldTableAddedColumns();
// The columns the upgrade routine of formdata knows: PprSrc, Correction and the direct
// label-printer settings.
const std::vector<AddedColumn>& formDataAddedColumns();
// The entry for `name` (case-insensitive) in `list`, or nullptr.
const AddedColumn* findAddedColumn(const std::vector<AddedColumn>& list, const std::string& name);

// The values of the form-data record of a new template, by column position (0..22), then
// PprSrc and Correction: a 2 x 2 sheet of 2-inch labels 2.1 inches apart with quarter-inch
// margins on US Letter, portrait, inches, TrueType bar codes.
std::vector<std::string> defaultFormDataValues();

} // namespace sk
