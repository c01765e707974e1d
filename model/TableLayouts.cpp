/*
 * Defines the dBASE column layouts of the template's side tables: template info, tab stops and the
 * prompt base. It also lists the columns that are added to the field and form-data tables, each
 * paired with the text value to fill it with. Those added lists are built once in function-local
 * statics and returned by reference, so a pointer from findAddedColumn stays valid for the
 * program's lifetime. defaultFormDataValues gives the form data's starting values as strings in a
 * fixed order.
 */
#include "model/TableLayouts.h"

#include <cctype>

namespace sk {

using dbf::ColumnDef;

std::vector<ColumnDef> templateInfoColumns()
{
    return {
        ColumnDef::character("SavedByVer", 10), // SavedByVersion: dBASE names hold 10 characters
        ColumnDef::character("WinVersion", 10), ColumnDef::character("TemplatePa", 254), // TemplatePath
        ColumnDef::character("ImportFile", 254), ColumnDef::logical("SetIncData"),
        ColumnDef::logical("SetIncParm"), // SetIncParms
    };
}

std::vector<ColumnDef> tabStopColumns()
{
    // This is the only column of type 'F' in these layouts, so it is spelled out directly rather
    // than made through a factory.
    return { ColumnDef { "Position", 'F', 20, 10 } };
}

std::vector<ColumnDef> promptBaseColumns()
{
    std::vector<ColumnDef> c = {
        ColumnDef::character("TEMPLATE", 100),
        ColumnDef::character("LGTABLE", 100),
        ColumnDef::numeric("FIELDS", 11),
        ColumnDef::numeric("INDEX", 11),
        ColumnDef::character("OPT1", 80),
        ColumnDef::character("OPT2", 80),
        ColumnDef::character("OPT3", 80),
    };
    // All kPromptBaseFields "F" columns come before all the "M" columns. With N prompt fields, F1
    // is at index 7 and M1 at index 7 + N.
    for (int k = 1; k <= kPromptBaseFields; ++k)
        c.push_back(ColumnDef::character("F" + std::to_string(k), 80));
    for (int k = 1; k <= kPromptBaseFields; ++k)
        c.push_back(ColumnDef::character("M" + std::to_string(k), 8));
    return c;
}

const std::vector<AddedColumn>& fieldTableAddedColumns()
{
    // The second member of each pair is the text written into the new column, such as "10" for
    // HRISize.
    static const std::vector<AddedColumn> list = {
        { ColumnDef::numeric("HRISize", 3), "10" },
        { ColumnDef::character("HRIName", 80), "Arial" },
        { ColumnDef::character("LocalMstr", 254), "" },
    };
    return list;
}

const std::vector<AddedColumn>& formDataAddedColumns()
{
    // The lambda is run only once, when the static is first initialised, so the loops below never
    // run again.
    static const std::vector<AddedColumn> list = [] {
        std::vector<AddedColumn> l = {
            { ColumnDef::numeric("PprSrc", 5), "7" },
            { ColumnDef::numeric("Correction", 5), "0" },
            { ColumnDef::logical("ImgSet"), "F" },
        };
        const std::pair<const char*, const char*> numbers[] = {
            { "PrnType", "0" },
            { "PrnSpeed", "2" },
            { "PrnSlew", "2" },
            { "PrnDark", "10" },
            { "ComPort", "1" },
            { "ComBaud", "9600" },
            { "ComData", "8" },
            { "ComStop", "1" },
            { "Offset", "220" },
            { "BackFeed", "0" },
            { "ContLength", "0" },
            { "MaxLength", "1800" },
            { "CutBy", "1" },
            { "Sensor", "0" },
        };
        // All fourteen printer and port numbers are numeric columns of width 5, added in the order
        // listed.
        for (const auto& [name, value] : numbers)
            l.push_back({ ColumnDef::numeric(name, 5), value });
        l.push_back({ ColumnDef::numeric("FeedOffset", 8, 3), "0" });
        l.push_back({ ColumnDef::character("ComParity", 7), "N" });
        const std::pair<const char*, const char*> flags[] = {
            { "Pause", "F" },
            { "EnblOffset", "T" },
            { "EnblCntLen", "F" },
            { "EnblMaxLen", "T" },
            { "EnblCutBy", "F" },
            { "DoubleBuff", "F" },
        };
        // Logical columns take "T" or "F" as their fill text.
        for (const auto& [name, value] : flags)
            l.push_back({ ColumnDef::logical(name), value });
        l.push_back({ ColumnDef::character("CommLine", 254), "" });
        return l;
    }();
    return list;
}

// The name lengths are compared before any characters. Each byte is cast to unsigned char before
// std::toupper, as that function requires, so "hrisize" finds HRISize. The first match wins, and
// null means no added column has that name.
const AddedColumn* findAddedColumn(const std::vector<AddedColumn>& list, const std::string& name)
{
    for (const auto& a : list) {
        if (a.column.name.size() != name.size())
            continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::toupper(static_cast<unsigned char>(a.column.name[i]))
                == std::toupper(static_cast<unsigned char>(name[i]));
        if (same)
            return &a;
    }
    return nullptr;
}

std::vector<std::string> defaultFormDataValues()
{
    // Position matters here: each value belongs to the column named in its comment, so entries
    // must not be reordered or removed. The last two repeat the PprSrc and Correction fill values
    // from formDataAddedColumns.
    return {
        "2", // LabelHt
        "2", // LabelWd
        "1", // PageCopies
        "2", // Columns
        "2.1", // ColOffset
        "2", // Rows
        "2.1", // RowOffset
        "0.25", // TopMargin
        "0.25", // LeftMargin
        "1", // LabelCount
        "", // (not used)
        "inch", // Units
        "F", // ClassOvr
        "0", // PrnClass
        "F", // DrvOvr
        "", // PrnDriver
        "", // PrnDevice
        "", // PrnPort
        "P", // Orient
        "1", // PaperSize: Letter
        "2159", // PaperWd, tenths of a millimetre
        "2794", // PaperHt
        "T", // TrueType
        "7", // PprSrc
        "0", // Correction
    };
}

} // namespace sk
