#pragma once
// A program directory with a form-data record, the settings, a recording reporter and a
// Letter printer with a quarter-inch unprintable edge: what the Form Setup dialog works with.
#include "FakePrinters.h"
#include "model/FieldList.h"
#include "model/FormData.h"
#include "model/Settings.h"
#include "print/FormSetup.h"
#include "print/SysPrint.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace sk::test {

// A formdata table holding one record of `columns` x `rows` labels.
inline void writeFormData(const std::filesystem::path& dir, int columns = 2, int rows = 2)
{
    const auto path = dir / kFormDataFile;
    ASSERT_TRUE(dbf::DbfTable::create(path, formDataColumns()).ok());
    dbf::DbfTable t;
    ASSERT_TRUE(t.open(path).ok());
    t.append();
    t.setNumber(FdLabelHt, 1.0);
    t.setNumber(FdLabelWd, 2.5);
    t.setNumber(FdColumns, columns);
    t.setNumber(FdColOffset, 2.75);
    t.setNumber(FdRows, rows);
    t.setNumber(FdRowOffset, 1.0);
    t.setNumber(FdTopMargin, 0.5);
    t.setNumber(FdLeftMargin, 0.3);
    t.setText(FdUnits, "inch");
    ASSERT_TRUE(t.post().ok());
}

struct FormSetupRig {
    FormSetupRig()
    {
        writeFormData(dir.path());
        env.programDir = dir.path();
        env.reporter = &rec.reporter;
        env.settings = &settings;
        env.printer = &printer;
        env.labelFields = &fields;
        env.centimetres = &centimetres;
    }
    FormData record() const { return FormData(dir.file(kFormDataFile), nullptr); }
    // A text field whose extent ends at (right, bottom).
    void addField(double right, double bottom)
    {
        pFastRec& f = fields.at(fields.addField(FieldType::Text));
        f.left = 0.1;
        f.top = 0.1;
        f.right = right;
        f.bottom = bottom;
    }

    TempProgramDir dir;
    RecordingReporter rec;
    Settings settings { dir.path() };
    Spool spool;
    TSysPrinter printer { std::make_unique<RecordingQueue>(spool) };
    FieldList fields;
    bool centimetres = false;
    FormSetupEnv env;
};

} // namespace sk::test
