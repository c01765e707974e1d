// The print preview of the 30-up address sheet with its data file: from File "Print Preview" on
// the designer's window to the sheet painted in the preview window (the data file proved
// readable, the field tables backed up, the sheet drawn by the print engine, the window laid out
// and painted). The window is closed again at once; each round previews anew. The median, the
// fastest and the slowest round are printed.
//
//   bench_preview [rounds]        (QT_QPA_PLATFORM=offscreen when there is no display)
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "print/SysPrint.h"
#include "print/ui/PreviewForm.h"
#include "shell/ui/KovControl.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

void copyProgramFiles(const fs::path& from, const fs::path& to)
{
    for (const auto& e : fs::directory_iterator(from)) {
        const auto ext = e.path().extension().string();
        const bool executable = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (e.is_regular_file() && !executable && ext != ".so")
            fs::copy_file(e.path(), to / e.path().filename());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    const fs::path built = SK_PROGRAM_DIR;
    copyProgramFiles(built, dir);
    const fs::path sample = dir / "address-sheet.lbz";
    fs::copy_file(built / "samples" / "address-sheet.lbz", sample);
    fs::copy_file(built / "samples" / "addresses.txt", dir / "addresses.txt");

    sk::Settings settings(dir);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    settings.setScreenSize(screen.width(), screen.height());
    settings.set(sk::setting::program::templatePath, sample.string());
    sk::MessageCatalogue catalogue;
    catalogue.loadFile(dir / "KOV3.MSG");
    sk::RecordingPresenter presenter;
    sk::Reporter reporter(catalogue, presenter);
    sk::ProgramContext context;
    context.programDir = dir;
    context.settings = &settings;
    context.reporter = &reporter;
    sk::TSysPrinter printer(nullptr, &reporter); // the PDF printer: Letter
    printer.setPrinterIndex(int(printer.printers().size()) - 1);

    sk::TKOVcontrol window(context);
    window.usePrinter(printer);
    window.StartupLoad();
    window.show();
    QApplication::processEvents();

    sk::TPreviewForm& form = window.previewForm();
    QElapsedTimer timer;
    double painted = -1;
    double paintedCpu = -1;
    std::clock_t cpuStart = 0;
    QObject::connect(form.surface(), &sk::PreviewSurface::painted, &form, [&] {
        if (painted >= 0)
            return;
        painted = timer.nsecsElapsed() / 1e6;
        paintedCpu = double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
        QTimer::singleShot(0, &form, [&form] { form.accept(); });
    });
    QAction* preview = window.action(QStringLiteral("File/Print Preview"));
    std::vector<double> times;
    std::vector<double> cpuTimes;
    int labels = 0;
    for (int i = 0; i < rounds; ++i) {
        painted = -1;
        cpuStart = std::clock();
        timer.start();
        preview->trigger();
        if (painted < 0) {
            std::fprintf(stderr, "the preview was not painted\n");
            return 1;
        }
        times.push_back(painted);
        cpuTimes.push_back(paintedCpu);
        labels = form.lastRun().labelsPrinted;
    }
    if (!presenter.shown.empty())
        std::fprintf(
            stderr, "message %d: %s\n", presenter.shown.front().number, presenter.shown.front().text.c_str());
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::sort(cpuTimes.begin(), cpuTimes.end());
    std::printf("print preview of the address sheet with its data (%d labels drawn), click to painted "
                "sheet, %d rounds: median %.1f ms, fastest %.1f ms, slowest %.1f ms (first %.1f ms)\n",
        labels, rounds, times[times.size() / 2], times.front(), times.back(), first);
    std::printf(
        "CPU time of the program over the same span: median %.1f ms, fastest %.1f ms, slowest %.1f ms\n",
        cpuTimes[cpuTimes.size() / 2], cpuTimes.front(), cpuTimes.back());
    return 0;
}
