// Builds the bundled sample templates through the model, the way the designer would save them:
//   make_samples <program dir> <output dir>
// The output holds the templates (.lbz), their import data and their picture.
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
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;
using namespace sk;

namespace {

struct Stock {
    double labelWidth, labelHeight;
    int columns, rows;
    double colOffset, rowOffset, leftMargin, topMargin;
    int paperCode, paperWidth, paperLength; // tenths of a millimetre
    int labelCount;
};

pFastRec text(double left, double top, std::string data, int height, uint8_t style = 0)
{
    return MakeTextField(left, top, std::move(data), { "DejaVu Sans", height, style, kBlack, 0 });
}

pFastRec barcode(FieldType type, Density density, double left, double top, std::string data, int points,
    std::initializer_list<Option> options)
{
    return MakeBarcodeField(
        type, density, left, top, std::move(data), points, options, { "DejaVu Sans Mono", 10, 0, kBlack, 0 });
}

pFastRec rectangle(FieldType type, double left, double top, double width, double height, int pen = 2)
{
    return MakeRectangleField(type, left, top, width, height, pen);
}

// Records the sample's import data file in the template, as the designer does for a connected
// file.
class SampleHost final : public FilectlHost {
public:
    std::optional<TemplateInfo> templateOptions() override
    {
        TemplateInfo info;
        info.importFile = importFile;
        return info;
    }
    std::string importFile;
};

class SampleWriter {
public:
    SampleWriter(const fs::path& programDir, const fs::path& out)
        : out_(out)
    {
        for (const char* name : { "null.kov", "ledgras.new", "KOV3.MSG", "_KOV.DNS" })
            fs::copy_file(programDir / name, work() / name, fs::copy_options::overwrite_existing);
        catalogue_.loadFile(work() / "KOV3.MSG");
        context_.programDir = work();
        context_.settings = &settings_;
        context_.reporter = &reporter_;
    }

    // `importFile`: the import data file the template is connected to (a name beside it).
    bool write(const std::string& name, const Stock& stock, std::vector<pFastRec> fields,
        const std::string& importFile = {})
    {
        host_.importFile = importFile;
        files_.LoadStartupTemplate("");
        FormData form(work() / "formdata.dbf", &reporter_);
        form.setLabelWidth(stock.labelWidth);
        form.setLabelHeight(stock.labelHeight);
        form.setColumns(stock.columns);
        form.setRows(stock.rows);
        form.setColumnOffset(stock.colOffset);
        form.setRowOffset(stock.rowOffset);
        form.setLeftMargin(stock.leftMargin);
        form.setTopMargin(stock.topMargin);
        form.setPaperSize(stock.paperCode);
        form.setPaperWidth(stock.paperWidth);
        form.setPaperLength(stock.paperLength);
        form.setOrientation("P");
        form.setLabelCount(stock.labelCount);
        form.setPageCopies(1);
        form.setTrueType(false);
        form.setUnits(false);

        FieldList list;
        VarDataContext vars;
        vars.reporter = &reporter_;
        for (pFastRec& f : fields) {
            // As the designer does when data is entered: the serial marker is parsed.
            const std::string data = f.data;
            setFieldData(f, data, vars);
            list.appendEntry(std::move(f));
        }
        dbf::DbfTable table;
        if (!table.open(work() / "savelbl.dbf"))
            return false;
        std::string error;
        if (!SaveFieldListIntoTable(list, table, &reporter_, &error)) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
            return false;
        }
        table.close();
        const bool saved = files_.SaveTemplateAs((out_ / name).string());
        if (!saved)
            for (const auto& m : presenter_.shown)
                std::fprintf(stderr, "%s: message %d %s\n", name.c_str(), m.number, m.text.c_str());
        return saved;
    }

private:
    fs::path work() const { return fs::path(dir_.path().toStdString()); }

    fs::path out_;
    QTemporaryDir dir_;
    MessageCatalogue catalogue_;
    RecordingPresenter presenter_;
    Reporter reporter_ { catalogue_, presenter_ };
    Settings settings_ { work() };
    ProgramContext context_;
    BDEDataUnit tables_ { work(), &reporter_ };
    WorkingSetTables templateTables_ { work(), [this] { tables_.EnsureFieldColumns(); } };
    SampleHost host_;
    TFileCtlForm files_ { context_, templateTables_, host_ };
};

void writeText(const fs::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A small two-colour logo for the product label.
bool writeLogo(const fs::path& file)
{
    QImage logo(300, 300, QImage::Format_RGB32);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 110, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(20, 20, 260, 260);
    p.setBrush(Qt::white);
    p.drawRect(95, 70, 110, 160);
    p.end();
    return logo.save(QString::fromStdString(file.string()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_samples <program dir> <output dir>\n");
        return 2;
    }
    const fs::path programDir = argv[1];
    const fs::path out = argv[2];
    fs::create_directories(out);
    SampleWriter writer(programDir, out);
    bool ok = true;

    // A 30-up address sheet: 2.625 x 1 in labels, 3 across and 10 down on US Letter. The name,
    // the two address lines and a Code 128 of the customer number take imported data from
    // "addresses.txt" beside the template, one label per record; a serial counts the labels.
    {
        std::vector<pFastRec> f = { text(0.15, 0.08, "Customer Name", 12, StyleBold),
            text(0.15, 0.36, "Street Address", 11), text(0.15, 0.58, "City, ST 00000", 11),
            barcode(FieldType::Code128, Density::Medium, 1.62, 0.12, "C0000", 20, { std128, SubSetABC }),
            text(2.05, 0.78, "!0001!", 8) };
        for (int i = 0; i < 4; ++i)
            f[size_t(i)].attr.set(NotFixed);
        ok &= writer.write("address-sheet.lbz",
            { 2.625, 1.0, 3, 10, 2.75, 1.0, 0.1875, 0.5, 1, 2159, 2794, 1 }, std::move(f), "addresses.txt");
        writeText(out / "addresses.txt",
            "\"Ada Lovelace\",\"12 Analytical Row\",\"London, UK\",\"C1001\"\r\n"
            "\"Grace Hopper\",\"1 Compiler Way\",\"Arlington, VA 22201\",\"C1002\"\r\n"
            "\"Alan Turing\",\"32 Bletchley Lane\",\"Milton Keynes, UK\",\"C1003\"\r\n"
            "\"Katherine Johnson\",\"100 Orbit Street\",\"Hampton, VA 23666\",\"C1004\"\r\n"
            "\"Edsger Dijkstra\",\"7 Shortest Path\",\"Austin, TX 78712\",\"C1005\"\r\n"
            "\"Barbara Liskov\",\"545 Substitution Ave\",\"Cambridge, MA 02139\",\"C1006\"\r\n");
    }

    // A 4 x 6 in shipping label: SSCC-18 in Code 128 (serial), ship date, carton serial.
    {
        std::vector<pFastRec> f = {
            text(0.25, 0.2, "SHIP FROM: Stikora Demo Warehouse", 12, StyleBold),
            text(0.25, 0.5, "SHIP TO: Receiving Dock 4", 12),
            text(0.25, 0.85, "Ship date:", 11),
            text(1.25, 0.85, "date", 11),
            text(0.25, 1.15, "Carton", 11),
            text(1.25, 1.15, "!000001!", 11, StyleBold),
            rectangle(FieldType::Box, 0.15, 1.5, 3.7, 0.02, 2),
            barcode(FieldType::Code128, Density::Medium, 0.3, 3.7, "0061414100000!0001!", 72,
                { UCCbot, hri128bot }),
        };
        f[3].attr.set(Date);
        ok &= writer.write(
            "shipping-label.lbz", { 4.0, 6.0, 1, 1, 4.0, 6.0, 0.0, 0.0, 256, 1016, 1524, 3 }, std::move(f));
    }

    // A product label: EAN-13 with a 5-digit add-on and a picture.
    {
        pFastRec picture = rectangle(FieldType::Picture, 0.15, 0.15, 0.8, 0.8, 0);
        picture.data = "stikora-logo.png";
        picture.attr.set(Proportional);
        std::vector<pFastRec> f = {
            picture,
            text(1.1, 0.2, "Stikora Sample Product", 13, StyleBold),
            text(1.1, 0.5, "Net wt. 500 g", 10),
            barcode(FieldType::UpcEan, Density::Medium, 0.4, 1.05, "40063813339352495", 54,
                { EAN13, SUP5, hriUPC }),
        };
        ok &= writer.write(
            "product-label.lbz", { 3.0, 2.0, 2, 5, 3.25, 2.0, 0.75, 0.5, 1, 2159, 2794, 10 }, std::move(f));
        ok &= writeLogo(out / "stikora-logo.png");
    }

    // An asset-tag sheet: a Code 39 serial under a PDF417 with the asset's record, each with
    // its quiet zone inside the 2.5 x 1 in label.
    {
        pFastRec pdf = rectangle(FieldType::Pdf417, 1.25, 0.06, 0.7, 0.4, 0);
        pdf.data = "ASSET TAG|Stikora Demo|Building 7|Property of the Stikora demo lab";
        pdf.length = 1002; // error correction level 2
        pdf.attr.width = 30; // width/height ratio 3.0
        pdf.attr.fillColor = 1003;
        pdf.attr.fillBrush = 3; // data columns
        pdf.attr.lineColor = 0; // rows: automatic
        std::vector<pFastRec> f = {
            text(0.1, 0.06, "ASSET", 9, StyleBold),
            barcode(FieldType::Code39, Density::Medium, 0.15, 0.5, "AT!00100!", 18, { hriC39bot }),
            pdf,
        };
        ok &= writer.write(
            "asset-tags.lbz", { 2.5, 1.0, 3, 10, 2.75, 1.0, 0.1, 0.5, 1, 2159, 2794, 30 }, std::move(f));
    }
    return ok ? 0 : 1;
}
