#pragma once
// A print run of a label whose one text field carries a master serial: the real engine and the
// real field preparation over a template held in memory and a recording print queue. The texts
// the field printed are kept in label order. Used by the engine tests and by the helper program
// that prints from a shared master file in a process of its own.
#include "FakePrinters.h"
#include "print/FieldPreparation.h"
#include "print/Prtctl.h"
#include "print/SysPrint.h"
#include "vardata/VarDataContext.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace sk::test {

class MasterSerialTemplate final : public PrintTemplate {
public:
    explicit MasterSerialTemplate(std::string masterFile)
        : file_(std::move(masterFile))
    {
    }

    SheetLayout sheet() override { return threeByTwoSheet(); }
    int printerClass() override { return 1; }
    void prepareWorkTables() override { }
    // The field as an earlier run kept it in the template.
    FieldList loadLabelFields() override
    {
        FieldList list;
        pFastRec f;
        f.type = FieldType::Text;
        f.fieldNum = 1;
        f.mainFont.height = 10;
        f.attr.set(MasterSer);
        f.attr.autoInc.masterSerial = true;
        f.attr.autoInc.masterFile = file_;
        f.data = "!0001!";
        f.attr.autoInc.serialStart = 1;
        f.attr.autoInc.serialEnd = 4;
        f.attr.autoInc.serialValue = 1;
        list.appendEntry(f);
        return list;
    }
    FieldList loadOverlayFields() override { return {}; }
    void storeWorkFields(const FieldList&, const FieldList&) override { }
    void keepSerials(const FieldList&, const FieldList&) override { }
    bool setAutoFitting(bool) override { return true; }

private:
    std::string file_;
};

// The program's field preparation, keeping the text of field 1 each time a label is prepared.
class RecordingPreparer final : public FieldPreparer {
public:
    explicit RecordingPreparer(const VarDataContext& context)
        : inner_(context)
    {
    }
    void startRun(FieldList& fields) override { inner_.startRun(fields); }
    std::optional<std::string> takeSerials(FieldList& fields) override { return inner_.takeSerials(fields); }
    void refresh(FieldList& fields) override
    {
        inner_.refresh(fields);
        if (!fields.empty())
            printed.push_back(fields.at(1).workData);
    }
    void advance(FieldList& fields) override { inner_.advance(fields); }

    std::vector<std::string> printed;

private:
    TemplateFieldPreparer inner_;
};

// Calls `onLabel` with the count after each label printed.
struct LabelHook final : PrintMonitor {
    std::function<void(int)> onLabel;
    void labelPrinted(int labelsPrinted) override
    {
        if (onLabel)
            onLabel(labelsPrinted);
    }
};

struct MasterSerialRun {
    MasterSerialRun(const std::string& masterFile, Reporter* reporter)
        : vars(reporting(reporter))
        , tmpl(masterFile)
        , preparer(vars)
        , engine(tmpl, preparer, renderer, reporter)
    {
        engine.setMonitor(&monitor);
        EngineOptions o;
        o.sendNotice = false;
        engine.setOptions(o);
    }
    RunResult print(int labels)
    {
        PrintJob job;
        job.labelsToPrint = labels;
        return engine.Print(printer, job);
    }

    VarDataContext vars;
    Spool spool;
    TSysPrinter printer { std::make_unique<RecordingQueue>(spool) };
    MasterSerialTemplate tmpl;
    RecordingPreparer preparer;
    DrawState state;
    LabelRenderer renderer { state, nullptr, nullptr };
    LabelHook monitor;
    PrintEngine engine;

private:
    static VarDataContext reporting(Reporter* reporter)
    {
        VarDataContext v;
        v.reporter = reporter;
        return v;
    }
};

} // namespace sk::test
