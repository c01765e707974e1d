#pragma once
// The designer's printing set-up over a temporary program directory: a bundled sample opened
// into the working set, the printer object with one recording queue ("Label Laser") and the
// PDF printer, and a reporter that records every message. `queues` replaces the recording queue
// (the print queues of a test's own print server).
#include "FakePrinters.h"

#include "model/BDEDataUnit.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "print/InteractivePrint.h"
#include "print/SysPrint.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sk::test {

class PrintWindowRig {
public:
    explicit PrintWindowRig(
        const std::string& sample, bool showTiming = false, std::unique_ptr<PrinterBackend> queues = nullptr)
        : printer(queues ? std::move(queues) : std::make_unique<RecordingQueue>(spool), &rec.reporter)
    {
        namespace fs = std::filesystem;
        const fs::path samples = builtProgramDir() / "samples";
        fs::create_directories(dir.path() / "samples");
        for (const auto& e : fs::directory_iterator(samples))
            if (e.is_regular_file()) // the form layouts live in a folder of their own
                fs::copy_file(e.path(), dir.path() / "samples" / e.path().filename(),
                    fs::copy_options::overwrite_existing);
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &rec.reporter;
        context.flags.showTiming = showTiming;
        templatePath = (dir.path() / "samples" / sample).string();
        opened = files.OpenTemplate(templatePath, true) == OpenResult::Opened;
        files.SetCurrentTemplatePath(templatePath);
        printer.pdf().setOutputFile(QString::fromStdString(pdf.string()));
        print.context = &context;
        print.printer = &printer;
        print.files = &files;
    }

    void usePdfPrinter() { printer.setPrinterIndex(int(printer.printers().size()) - 1); }

    FormData form() { return FormData(dir.path() / "formdata.dbf", &rec.reporter); }

    // The label fields as the template's own table holds them now.
    FieldList savedLabels()
    {
        dbf::DbfTable table;
        FieldList list;
        if (table.open(dir.path() / "savelbl.dbf"))
            LoadTableIntoFieldList(table, list, &rec.reporter);
        return list;
    }

    TempProgramDir dir;
    RecordingReporter rec;
    Settings settings { dir.path() };
    ProgramContext context;
    WorkingSetTables tables { dir.path() };
    FilectlHost host;
    TFileCtlForm files { context, tables, host };
    Spool spool;
    TSysPrinter printer;
    InteractivePrint print;
    std::string templatePath;
    std::filesystem::path pdf = dir.path() / "printed.pdf";
    bool opened = false;
};

} // namespace sk::test
