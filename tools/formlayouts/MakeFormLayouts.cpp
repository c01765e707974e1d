// Writes the form layouts of real label stock (formdata, tabvert and tabhorz in an .FMZ
// archive) from the table of published dimensions, one file per product number, named so that
// a user finds a stock by its number in the Open dialog of Form Setup.
//
//   make_form_layouts <label-stocks.txt> <output folder> <stamp file>
#include "model/FormData.h"
#include "model/TableLayouts.h"
#include "platform/dbase/DbfTable.h"
#include "platform/zip/SafeArchiveWrite.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// The paper code the templates store plus the sheet size in tenths of a millimetre; for example,
// letter is 2159 × 2794, which is 215.9 mm × 279.4 mm.
struct Paper {
    int code; // the paper code templates store
    int widthTenthsMm;
    int heightTenthsMm;
};

// One line of the stock table. All product numbers in numbers share the layout, and the six
// lengths are in unit, either in or mm.
struct Stock {
    std::vector<std::string> numbers;
    std::string what;
    std::string paper;
    std::string unit;
    int columns = 1;
    int rows = 1;
    double lengths[6] = {}; // width, height, column pitch, row pitch, left margin, top margin
};

// Empty pieces between separators are kept, so "a;;b" gives "a", "", "b". A trailing separator
// adds no empty piece, because getline stops at the end of the input.
std::vector<std::string> split(const std::string& line, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// A line needs exactly 12 semicolon fields: numbers, description, paper, unit, columns, rows and
// six lengths. Repeated spaces in the number field leave no empty numbers. Non-numeric counts or
// lengths make stoi or stod throw, and that becomes false.
bool parse(const std::string& line, Stock& stock)
{
    const auto fields = split(line, ';');
    if (fields.size() != 12)
        return false;
    for (const auto& n : split(fields[0], ' '))
        if (!n.empty())
            stock.numbers.push_back(n);
    stock.what = fields[1];
    stock.paper = fields[2];
    stock.unit = fields[3];
    try {
        stock.columns = std::stoi(fields[4]);
        stock.rows = std::stoi(fields[5]);
        for (int i = 0; i < 6; ++i)
            stock.lengths[i] = std::stod(fields[size_t(6 + i)]);
    } catch (const std::exception&) {
        return false;
    }
    return !stock.numbers.empty() && (stock.unit == "in" || stock.unit == "mm")
        && (stock.paper == "letter" || stock.paper == "a4" || stock.paper == "roll");
}

// Millimetres are divided by 25.4 and rounded to six decimals; for example, 25 mm gives
// 0.98425196… and then 0.984252.
double inches(const Stock& stock, double value)
{
    const double in = stock.unit == "mm" ? value / 25.4 : value;
    return std::round(in * 1e6) / 1e6; // the record keeps six decimals
}

// Roll stock has no sheet, so its paper is one label. A 4 in × 6 in roll gives 256, 1016, 1524.
Paper paperOf(const Stock& stock)
{
    if (stock.paper == "letter")
        return { 1, 2159, 2794 };
    if (stock.paper == "a4")
        return { 9, 2100, 2970 };
    const auto tenths = [&](double v) { return int(std::lround(inches(stock, v) * 254.0)); };
    return { 256, tenths(stock.lengths[0]), tenths(stock.lengths[1]) };
}

// A length for a file name: at most four decimals, without trailing zeros.
std::string nameLength(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    // The text is cut after the last non-zero: "2.6250" becomes "2.625", and "4.0000" becomes "4."
    // and then "4" below.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// For example, number 123, what Address, 2.625 × 1 in, 3 × 10 gives "123 Address 2.625 x 1 in (30
// per sheet).FMZ". Roll stock says "(roll)" instead of a count.
std::string fileName(const Stock& stock, const std::string& number)
{
    const int labels = stock.columns * stock.rows;
    const std::string count
        = stock.paper == "roll" ? std::string("roll") : std::to_string(labels) + " per sheet";
    return number + " " + stock.what + " " + nameLength(stock.lengths[0]) + " x "
        + nameLength(stock.lengths[1]) + " " + stock.unit + " (" + count + ").FMZ";
}

// Prints the status message to stderr when the status is false, so each caller only has to return
// on failure.
bool ok(const dbf::DbfStatus& s)
{
    if (!s)
        std::fprintf(stderr, "make_form_layouts: %s\n", s.message().c_str());
    return s.ok();
}

// Builds formdata.dbf with one record of default values, then lets FormData set the layout, then
// writes the two tab tables. The table is posted and closed before FormData is constructed on the
// same file, because it was opened exclusively.
bool writeTables(const fs::path& work, const Stock& stock)
{
    const fs::path formData = work / "formdata.dbf";
    const auto columns = formDataColumns();
    const auto values = defaultFormDataValues();
    dbf::DbfTable t;
    if (!ok(dbf::DbfTable::create(formData, columns)) || !ok(t.open(formData, dbf::OpenMode::Exclusive))
        || !ok(t.append()))
        return false;
    for (size_t i = 0; i < values.size() && i < columns.size(); ++i)
        if (!ok(t.setText(int(i), values[i])))
            return false;
    if (!ok(t.post()) || !ok(t.close()))
        return false;

    FormData record(formData, nullptr);
    const Paper paper = paperOf(stock);
    // The && chain stops at the first setter that fails. setUnits gets true only for millimetre
    // stock, and every length has already been converted to inches.
    const bool stored = record.setColumns(stock.columns) && record.setRows(stock.rows)
        && record.setLabelWidth(inches(stock, stock.lengths[0]))
        && record.setLabelHeight(inches(stock, stock.lengths[1]))
        && record.setColumnOffset(inches(stock, stock.lengths[2]))
        && record.setRowOffset(inches(stock, stock.lengths[3]))
        && record.setLeftMargin(inches(stock, stock.lengths[4]))
        && record.setTopMargin(inches(stock, stock.lengths[5])) && record.setUnits(stock.unit == "mm")
        && record.setPaperSize(paper.code) && record.setPaperWidth(paper.widthTenthsMm)
        && record.setPaperLength(paper.heightTenthsMm) && record.setOrientation("P");
    if (!stored) {
        std::fprintf(stderr, "make_form_layouts: cannot write the form-data record\n");
        return false;
    }
    // The tab tables hold their placeholder stop at 0.
    for (const char* name : { "tabvert.dbf", "tabhorz.dbf" }) {
        dbf::DbfTable tabs;
        if (!ok(dbf::DbfTable::create(work / name, tabStopColumns()))
            || !ok(tabs.open(work / name, dbf::OpenMode::Exclusive)) || !ok(tabs.append())
            || !ok(tabs.setNumber(0, 0.0)) || !ok(tabs.post()) || !ok(tabs.close()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_form_layouts <label-stocks.txt> <output folder> <stamp file>\n");
        return 2;
    }
    std::ifstream table(argv[1]);
    if (!table) {
        std::fprintf(stderr, "make_form_layouts: cannot read %s\n", argv[1]);
        return 1;
    }
    const fs::path out = argv[2];
    // The work folder sits next to the output folder and is cleared first, so each stock's tables
    // are written into an empty place.
    const fs::path work = out.parent_path() / ".form_layouts";
    std::error_code ec;
    fs::create_directories(out, ec);
    fs::remove_all(work, ec);
    fs::create_directories(work, ec);
    if (ec) {
        std::fprintf(stderr, "make_form_layouts: cannot create %s\n", work.c_str());
        return 1;
    }
    int lineNumber = 0;
    int written = 0;
    for (std::string line; std::getline(table, line);) {
        ++lineNumber;
        // Blank lines and lines starting with '#' are skipped. Any other line that does not parse
        // stops the run and reports its line number.
        if (line.empty() || line[0] == '#')
            continue;
        Stock stock;
        if (!parse(line, stock)) {
            std::fprintf(stderr, "make_form_layouts: %s:%d: not a stock line\n", argv[1], lineNumber);
            return 1;
        }
        if (!writeTables(work, stock))
            return 1;
        const std::vector<ArchiveItem> items = { { "formdata.dbf", work / "formdata.dbf" },
            { "tabvert.dbf", work / "tabvert.dbf" }, { "tabhorz.dbf", work / "tabhorz.dbf" } };
        // The same three tables go into one archive per product number, so a stock listed under
        // several numbers is found under each.
        for (const auto& number : stock.numbers) {
            const fs::path target = out / fileName(stock, number);
            if (auto s = WriteArchiveSafely(target, items); !s.ok()) {
                std::fprintf(stderr, "make_form_layouts: %s: %s\n", target.c_str(), s.text.c_str());
                return 1;
            }
            ++written;
        }
    }
    fs::remove_all(work, ec);
    // The stamp file is written only when every line and archive succeeded, and it records how
    // many archives were written.
    std::ofstream(argv[3]) << written << " form layouts\n";
    return 0;
}
