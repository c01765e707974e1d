// Writes the printing benchmark's template archive through the model, as the designer saves it:
//   make_print_bench_template <program dir> <out.lbz> <import file name>
// A 30-up address sheet (2.625 x 1 in labels, 3 x 10 on US Letter), one label per record: a
// merged name, a Code 128 (with its human-readable text) of a merged 12-character value and a
// serial that counts by itself. The template is connected to the import file by name.
#include "model/BDEDataUnit.h"
#include "model/FieldFactory.h"
#include "model/FieldRow.h"
#include "model/Filectl.h"
#include "model/FormData.h"
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "vardata/Serials.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace sk;

namespace {

class ImportHost final : public FilectlHost {
public:
    explicit ImportHost(std::string importFile)
        : importFile_(std::move(importFile))
    {
    }
    std::optional<TemplateInfo> templateOptions() override
    {
        TemplateInfo info;
        info.importFile = importFile_;
        return info;
    }

private:
    std::string importFile_;
};

std::vector<pFastRec> benchFields()
{
    pFastRec name = MakeTextField(0.12, 0.06, "Customer Name", { "DejaVu Sans", 13, 0, kBlack, 0 });
    name.attr.set(NotFixed);
    pFastRec code = MakeBarcodeField(FieldType::Code128, Density::Medium, 0.12, 0.34, "SK0000000000", 30,
        { std128, SubSetABC, hri128bot }, { "DejaVu Sans Mono", 9, 0, kBlack, 0 });
    code.attr.set(NotFixed);
    pFastRec serial = MakeTextField(1.9, 0.06, "!000001!", { "DejaVu Sans", 11, 0, kBlack, 0 });
    return { name, code, serial };
}

bool writeTemplate(const fs::path& programDir, const fs::path& out, const std::string& importFile)
{
    QTemporaryDir dir;
    const fs::path work = dir.path().toStdString();
    for (const char* file : { "null.kov", "ledgras.new", "KOV3.MSG", "_KOV.DNS" })
        fs::copy_file(programDir / file, work / file, fs::copy_options::overwrite_existing);
    MessageCatalogue catalogue;
    catalogue.loadFile(work / "KOV3.MSG");
    RecordingPresenter presenter;
    Reporter reporter(catalogue, presenter);
    Settings settings(work);
    ProgramContext context;
    context.programDir = work;
    context.settings = &settings;
    context.reporter = &reporter;
    BDEDataUnit tables(work, &reporter);
    WorkingSetTables templateTables(work, [&tables] { tables.EnsureFieldColumns(); });
    ImportHost host(importFile);
    TFileCtlForm files(context, templateTables, host);
    files.LoadStartupTemplate("");

    FormData form(work / "formdata.dbf", &reporter);
    form.setLabelWidth(2.625);
    form.setLabelHeight(1.0);
    form.setColumns(3);
    form.setRows(10);
    form.setColumnOffset(2.75);
    form.setRowOffset(1.0);
    form.setLeftMargin(0.1875);
    form.setTopMargin(0.5);
    form.setPaperSize(1); // US Letter
    form.setPaperWidth(2159);
    form.setPaperLength(2794);
    form.setOrientation("P");
    form.setLabelCount(1);
    form.setPageCopies(1);
    form.setTrueType(false);
    form.setUnits(false);

    FieldList list;
    VarDataContext vars;
    vars.reporter = &reporter;
    for (pFastRec& f : benchFields()) {
        const std::string data = f.data;
        setFieldData(f, data, vars); // the serial marker is parsed, as on entry
        list.appendEntry(std::move(f));
    }
    dbf::DbfTable table;
    if (!table.open(work / "savelbl.dbf"))
        return false;
    std::string error;
    if (!SaveFieldListIntoTable(list, table, &reporter, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    table.close();
    if (!files.SaveTemplateAs(out.string())) {
        for (const auto& m : presenter.shown)
            std::fprintf(stderr, "message %d %s\n", m.number, m.text.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_print_bench_template <program dir> <out.lbz> <import file name>\n");
        return 2;
    }
    return writeTemplate(argv[1], argv[2], argv[3]) ? 0 : 1;
}
