// File "Save As TIF", Help "Print Template Summary" and View "Print Log" driven through the main
// window's menu, checked by what lands on disk: the TIFF file read back, the summary printed by
// the PDF printer read back as text.
#include "shell/ui/KovControl.h"

#include "model/FieldFactory.h"
#include "model/FieldRow.h"
#include "model/FormData.h"
#include "model/Settings.h"
#include "print/SysPrint.h"
#include "shell/TemplateSummary.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace sk {
namespace {

namespace fs = std::filesystem;

// Samples are always copied out of the built program directory; tests work on the copies.
fs::path sample(const std::string& name)
{
    return test::builtProgramDir() / "samples" / name;
}

// A main window over a fresh program directory printing to the PDF printer alone.
struct ReportWindow {
    // Members are built in declaration order, so dir exists before settings and pdf use its path,
    // and all of these exist before the window is made from the context.
    ReportWindow()
    {
        context.programDir = dir.path();
        context.settings = &settings;
        context.reporter = &messages.reporter;
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        settings.setScreenSize(screen.width(), screen.height());
        fs::create_directories(dir.path() / "samples");
        for (const char* name : { "product-label.lbz", "stikora-logo.png" })
            fs::copy_file(sample(name), dir.path() / "samples" / name);
        // The PDF printer writes to summary.pdf inside the program directory, which the summary
        // test then reads back.
        printer.pdf().setOutputFile(QString::fromStdString(pdf.string()));
        window = std::make_unique<TKOVcontrol>(context);
        window->usePrinter(printer);
        // The hook stands in for every file dialog: it records the filter asked for and returns
        // whatever answer holds at that moment, an empty optional unless a test sets it.
        window->setFileDialogHook([this](FileDialogKind, const QString&, const QString& filter) {
            filters.push_back(filter);
            return answer;
        });
        // StartupLoad runs after the printer and hook are in place, so the window uses them from
        // the start.
        window->StartupLoad();
    }
    bool open(const char* name)
    {
        return window->OpenTemplateFile(QString::fromStdString((dir.path() / "samples" / name).string()));
    }
    void trigger(const char* path)
    {
        // The path is the menu's text including its '&' mnemonic, as in "File/Save As &TIF".
        QAction* a = window->action(QString::fromLatin1(path));
        ASSERT_NE(a, nullptr) << path;
        a->trigger();
    }
    // Each call reads formdata.dbf again, so it shows what is on disk at that moment.
    FormData form() { return FormData(dir.path() / "formdata.dbf", &messages.reporter); }

    test::TempProgramDir dir;
    test::RecordingReporter messages;
    Settings settings { dir.path() };
    ProgramContext context;
    TSysPrinter printer { nullptr, &messages.reporter };
    fs::path pdf = dir.path() / "summary.pdf";
    std::unique_ptr<TKOVcontrol> window;
    std::optional<QString> answer;
    std::vector<QString> filters;
};

// Acts once on the modal dialog of `title` when it comes up.
class OnDialog {
public:
    // A modal dialog runs its own event loop, and the 10 ms timer fires inside it; done_ makes the
    // action run once even though the timer keeps firing.
    OnDialog(const QString& title, std::function<void(QWidget*)> act)
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, title, act = std::move(act)] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || w->windowTitle() != title || done_)
                return;
            done_ = true;
            act(w);
        });
        timer_.start();
    }
    bool done() const { return done_; }

private:
    QTimer timer_;
    bool done_ = false;
};

// Controls are matched by accessible name, not object name; the first match is returned, or
// nullptr.
template <typename T> T* byName(QWidget* root, const QString& name)
{
    for (T* w : root->findChildren<T*>())
        if (w->accessibleName() == name)
            return w;
    return nullptr;
}

// "-" makes pdftotext write to standard output; after at most 30 s whatever was read is returned,
// possibly empty.
QString pdfText(const fs::path& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QString::fromStdString(pdf.string()), QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdfPages(const fs::path& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { QString::fromStdString(pdf.string()) });
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(p.readAllStandardOutput());
    // -1 when pdfinfo printed no "Pages:" line.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(SaveAsTif, TheMenuOpensImagesettingOptionsAndWritesTheLabel)
{
    ReportWindow w;
    ASSERT_TRUE(w.open("product-label.lbz"));
    const fs::path tif = w.dir.path() / "product.tif";
    // The answer is set before the menu is triggered so the hook hands back the TIF path.
    w.answer = QString::fromStdString(tif.string());
    OnDialog dialog(QStringLiteral("Imagesetting Options"), [](QWidget* d) {
        auto* growth = byName<QSpinBox>(d, QStringLiteral("Bar Growth Pixels (+/-)"));
        ASSERT_NE(growth, nullptr);
        EXPECT_EQ(growth->minimum(), -25);
        EXPECT_EQ(growth->maximum(), 25);
        growth->setValue(-2);
        auto* save = byName<QAbstractButton>(d, QStringLiteral("Save As TIF"));
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
    });
    w.trigger("File/Save As &TIF");
    EXPECT_TRUE(dialog.done());
    // Exactly one file dialog was asked for, with the TIF filter.
    EXPECT_EQ(w.filters, (std::vector<QString> { QStringLiteral("TIF files (*.tif)") }));

    QImageReader reader(QString::fromStdString(tif.string()));
    EXPECT_EQ(reader.format(), QByteArray("tiff"));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(2400, 1200));
    // 600 dpi is about 23622 dots per metre; times 0.0254 gives 600.0 after rounding.
    EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), 600);
    // The -2 set in the spin box is stored as the form's correction.
    EXPECT_EQ(w.form().correction(), -2);
    EXPECT_TRUE(w.window->session().modified()) << "the bar growth changed the template";
    EXPECT_TRUE(w.messages.presenter.shown.empty());
}

TEST(TemplateSummary, PrintsBothLayersAndTheMiscellaneousPageOntoThePrinter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return test::missingDependency("pdftotext (poppler-utils)");
    ReportWindow w;
    ASSERT_TRUE(w.open("product-label.lbz"));
    // Switching to the overlay view makes the summary say "Overlay View", and the last check shows
    // printing does not change the view.
    w.trigger("View/Overlay");
    w.trigger("Help/Print Template Summary");
    ASSERT_TRUE(fs::exists(w.pdf)) << "printed on the current printer";
    EXPECT_TRUE(w.messages.presenter.shown.empty());
    EXPECT_EQ(pdfPages(w.pdf), 3) << "overlay (no fields), label, miscellaneous data";

    const QString text = pdfText(w.pdf);
    // Each pattern is a regular expression, and a failure prints the whole extracted text.
    const auto has = [&text](const QString& pattern) {
        EXPECT_TRUE(text.contains(QRegularExpression(pattern))) << pattern.toStdString() << "\n"
                                                                << text.toStdString();
    };
    has(QStringLiteral("Page Overlay Template Field Summary"));
    has(QStringLiteral("Label Template Field Summary"));
    has(QStringLiteral("Miscellaneous Data"));
    // The label's fields: font description over data, position in inches.
    has(QStringLiteral("PICTURE IMAGE"));
    has(QStringLiteral("stikora-logo\\.png"));
    has(QStringLiteral("Stikora Sample Product"));
    has(QStringLiteral("UPC/EAN Medium|EAN"));
    has(QStringLiteral("40063813339352495"));
    has(QStringLiteral("1\\.100\\s+0\\.200"));
    // The miscellaneous page.
    has(QStringLiteral("Template Name: .*product-label\\.lbz"));
    has(QStringLiteral("No Import"));
    has(QStringLiteral("Overlay View"));
    has(QStringLiteral("Zoom: 100%"));
    has(QStringLiteral("Units: inches"));
    has(QStringLiteral("Bar Code Class: 600dpi Laser"));
    has(QStringLiteral("Printer Device: PDF"));
    has(QStringLiteral("Label Width:\\s+3\\.000"));
    has(QStringLiteral("Label Height:\\s+2\\.000"));
    has(QStringLiteral("Columns:\\s+2"));
    has(QStringLiteral("Label Copies:\\s+10"));

    // The view stays as it was.
    EXPECT_EQ(w.window->session().view().mode(), ViewMode::Overlay);
}

TEST(TemplateSummary, TwentyFieldsAPageInThreeColumns)
{
    // 45 text fields and one journal make 46, so at 20 a page they fall 20, 20 and 6.
    FieldList list;
    for (int i = 0; i < 45; ++i)
        list.appendEntry(
            MakeTextField(1.1, 0.2, "Line " + std::to_string(i + 1), { "DejaVu Sans", 10, 0, kBlack, 0 }));
    pFastRec journal = MakeRectangleField(FieldType::Journal, 0.5, 1.0, 2.0, 1.0, 0);
    journal.data = "first\r\nsecond";
    journal.mainFont = { "DejaVu Sans", 9, 0, kBlack, 0 };
    journal.attr.set(Center);
    list.appendEntry(journal);

    const std::vector<SummaryPage> pages = FieldSummaryPages(kLabelSummaryTitle, list, false);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].fields.size(), 20u);
    EXPECT_EQ(pages[1].fields.size(), 20u);
    EXPECT_EQ(pages[2].fields.size(), 6u);
    for (const SummaryPage& page : pages)
        EXPECT_EQ(page.title, kLabelSummaryTitle);
    // Numbers run on across pages: the first field of page two is 21.
    EXPECT_EQ(pages[1].fields[0].number, "21");
    EXPECT_EQ(pages[1].fields[0].data, "Line 21");
    EXPECT_EQ(pages[1].fields[0].position, "1.100  0.200");

    const SummaryField& j = pages[2].fields.back();
    EXPECT_EQ(j.number, "46");
    // rfind from position 0 returning 0 means the font text starts with "JRNL ".
    EXPECT_EQ(j.font.rfind("JRNL ", 0), 0u) << j.font;
    // The two-character line break shows up as two spaces, keeping the data on one line.
    EXPECT_EQ(j.data, "first  second") << "one line";
    EXPECT_NE(j.attributes.find("Center"), std::string::npos) << j.attributes;
    // list.at(46) is the journal at 0.5 by 1.0 inches; with true the position is in centimetres,
    // 0.5 × 2.54 = 1.270 and 1.0 × 2.54 = 2.540.
    EXPECT_EQ(SummaryOf(46, list.at(46), true).position, "1.270  2.540") << "centimetres";

    // An empty list still gives one page with no fields, which is the overlay page in the printed
    // summary.
    const std::vector<SummaryPage> none = FieldSummaryPages(kOverlaySummaryTitle, FieldList(), false);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].fields.empty());
}

TEST(TemplateSummary, ClassNamesAndImportKinds)
{
    const char* names[] = { "600dpi Laser", "300dpi Laser", "300dpi InkJet", "9-pin Dot Matrix",
        "24-pin Dot Matrix", "1200dpi Laser" };
    // Classes 0 to 5 have names; 9 is outside them and gives "Unknown".
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(BarCodeClassName(c), names[c]);
    EXPECT_EQ(BarCodeClassName(9), "Unknown");
    // The import kind follows the data file: none when empty, xBASE for .dbf, ASCII for .txt, each
    // with three leading spaces.
    EXPECT_EQ(ImportKindText(""), "   No Import");
    EXPECT_EQ(ImportKindText("labels.dbf"), "   xBASE Import");
    EXPECT_EQ(ImportKindText("addresses.txt"), "   ASCII Import");
}

TEST(PrintLog, TheViewMenuShowsTheStatusLogThroughItsViewer)
{
    ReportWindow w;
    // Without a viewer set, the menu entry does nothing and shows no message.
    w.trigger("View/Print Log"); // no viewer: nothing happens
    int shown = 0;
    w.window->setPrintLogViewer([&shown] { ++shown; });
    w.trigger("View/Print Log");
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(w.messages.presenter.shown.empty());
}

} // namespace
} // namespace sk
