// The designer's start: from creating the main window to its first painted canvas, with the
// 30-up address sheet as the template to reopen (the start-up load of the settings' template,
// its field list, rulers and the label drawn at 100 %). Each round starts over in a fresh
// program directory; the median and the slowest round are printed.
//
//   bench_designer_start [rounds]        (QT_QPA_PLATFORM=offscreen when there is no display)
#include "model/MessageCatalogue.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "render/ui/FieldsForm.h"
#include "shell/ui/KovControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Notes the first paint of the watched widget.
class FirstPaint final : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void copyProgramFiles(const fs::path& from, const fs::path& to)
{
    for (const auto& e : fs::directory_iterator(from)) {
        const auto ext = e.path().extension().string();
        const bool executable = (e.status().permissions() & fs::perms::owner_exec) != fs::perms::none;
        if (e.is_regular_file() && !executable && ext != ".so")
            fs::copy_file(e.path(), to / e.path().filename());
    }
}

double oneRound(const fs::path& builtDir)
{
    QTemporaryDir tmp;
    const fs::path dir = tmp.path().toStdString();
    copyProgramFiles(builtDir, dir);
    const fs::path sample = dir / "address-sheet.lbz";
    fs::copy_file(builtDir / "samples" / "address-sheet.lbz", sample);
    fs::copy_file(builtDir / "samples" / "addresses.txt", dir / "addresses.txt");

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

    QElapsedTimer timer;
    timer.start();
    sk::TKOVcontrol window(context);
    FirstPaint watch;
    window.canvasWidget()->installEventFilter(&watch);
    window.StartupLoad();
    window.show();
    while (!watch.painted && timer.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!watch.painted)
        std::fprintf(stderr, "the canvas was not painted within 20 s\n");
    if (!presenter.shown.empty())
        std::fprintf(
            stderr, "message %d: %s\n", presenter.shown.front().number, presenter.shown.front().text.c_str());
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i)
        times.push_back(oneRound(SK_PROGRAM_DIR));
    std::sort(times.begin(), times.end());
    std::printf("start to first painted canvas (address sheet), %d rounds: median %.1f ms, slowest %.1f ms\n",
        rounds, times[times.size() / 2], times.back());
    return 0;
}
