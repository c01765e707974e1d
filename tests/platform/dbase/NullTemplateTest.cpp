// The shipped empty template "null.kov" and empty prompt base "ledgras.new", as the build
// writes them into the program directory.
#include "model/FieldRecordLayout.h"
#include "model/FormData.h"
#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"
#include "platform/zip/ZipArchive.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace sk;
using dbf::DbfTable;

namespace {
// Walks `columns()` in table order and keeps only the names, so a test can compare whole prefixes
// of the field list or check a name by its position.
std::vector<std::string> columnNames(const DbfTable& t)
{
    std::vector<std::string> out;
    for (const auto& c : t.columns())
        out.push_back(c.name);
    return out;
}
} // namespace

TEST(NullTemplate, HoldsEveryTemplateTableEmptyAndOneDefaultFormRecord)
{
    ZipReader zip;
    ASSERT_TRUE(zip.open(test::builtProgramDir() / "null.kov").ok());
    std::vector<std::string> members;
    for (const auto& e : zip.entries())
        members.push_back(e.name);
    // The archive must list exactly these nine members, in this order. The two .dbt members sit
    // beside savelbl and saveovl, whose layout has a memo column.
    EXPECT_EQ(members,
        (std::vector<std::string> { "savelbl.dbf", "savelbl.dbt", "saveovl.dbf", "saveovl.dbt",
            "formdata.dbf", "tabvert.dbf", "tabhorz.dbf", "ledgras.dbf", "tmpldata.dbf" }));
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    // Each member is written under its `bareName` into the temporary directory, so the tables
    // below open by plain file name. A failed extraction names the member.
    for (const auto& e : zip.entries())
        ASSERT_TRUE(zip.extract(e.index, dir / e.bareName).ok()) << e.name;

    // Expected shape of each table: its column count and its record count. Only formdata carries a
    // record.
    const struct {
        const char* table;
        size_t columns;
        uint32_t rows;
    } expected[] = {
        { "savelbl", fieldRecordColumns().size(), 0 },
        { "saveovl", fieldRecordColumns().size(), 0 },
        { "formdata", formDataColumns().size(), 1 },
        { "tabvert", 1, 0 },
        { "tabhorz", 1, 0 },
        { "ledgras", size_t(kPromptBaseColumnCount), 0 },
        { "tmpldata", 6, 0 },
    };
    // Each table opens from the extracted copy. The table name is streamed into every failure, so
    // a mismatch says which table broke.
    for (const auto& x : expected) {
        DbfTable t;
        const auto s = t.open(dir / (std::string(x.table) + ".dbf"));
        ASSERT_TRUE(s) << s.message();
        EXPECT_EQ(size_t(t.columnCount()), x.columns) << x.table;
        EXPECT_EQ(t.recordCount(), x.rows) << x.table;
    }
    DbfTable field;
    ASSERT_TRUE(field.open(dir / "savelbl.dbf"));
    // Memo data goes to an 'M' column and the plain data column is at least 254 wide. HRISize and
    // HRIName come right after the positional columns, so the positional column constants still
    // index the same fields.
    EXPECT_EQ(field.columns()[ColLongData].type, 'M');
    EXPECT_GE(field.columns()[ColData].length, 254);
    EXPECT_EQ(field.columnIndex("HRISize"), kPositionalFieldColumns);
    EXPECT_EQ(field.columnIndex("HRIName"), kPositionalFieldColumns + 1);

    DbfTable form;
    ASSERT_TRUE(form.open(dir / "formdata.dbf"));
    // `first()` has to succeed, placing the table on its only record, before any field is read.
    ASSERT_TRUE(form.first());
    EXPECT_DOUBLE_EQ(form.number(FdLabelHt), 2.0);
    EXPECT_EQ(form.integer(FdColumns), 2);
    EXPECT_DOUBLE_EQ(form.number(FdColOffset), 2.1);
    EXPECT_DOUBLE_EQ(form.number(FdLeftMargin), 0.25);
    EXPECT_EQ(form.text(FdUnits), "inch");
    EXPECT_EQ(form.text(FdOrient), "P");
    EXPECT_TRUE(form.boolean(FdTrueType));
    EXPECT_EQ(form.integer(form.columnIndex("PprSrc")), 7);
    EXPECT_EQ(form.integer(form.columnIndex("Correction")), 0);
}

TEST(NullTemplate, LedgrasNewIsTheEmptyPromptBase)
{
    DbfTable t;
    ASSERT_TRUE(t.open(test::builtProgramDir() / "ledgras.new"));
    EXPECT_EQ(t.recordCount(), 0u);
    const auto names = columnNames(t);
    // 207 = 7 named columns + F1..F100 + M1..M100. That puts F1 at index 7, F100 at 7 + 99 = 106,
    // M1 at 107 and M100 at 206.
    ASSERT_EQ(names.size(), 207u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 8),
        (std::vector<std::string> {
            "TEMPLATE", "LGTABLE", "FIELDS", "INDEX", "OPT1", "OPT2", "OPT3", "F1" }));
    EXPECT_EQ(names[106], "F100");
    EXPECT_EQ(names[107], "M1");
    EXPECT_EQ(names[206], "M100");
    EXPECT_EQ(t.columns()[0].length, 100);
    EXPECT_EQ(t.columns()[7].length, 80);
    EXPECT_EQ(t.columns()[107].length, 8);
}
