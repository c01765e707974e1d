// The label canvas at 200 %: a full redraw of a 500-field label (text, boxes, lines and Code 128
// in Bitmap bars) and one step of dragging a field over it, through the real canvas window.
#include "barcode/DensCtl.h"
#include "barcode/Encodation.h"
#include "render/TemplateBarcodeArtist.h"
#include "render/ui/FieldsForm.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace sk;

constexpr double kLabelWidth = 8.0;
constexpr double kLabelHeight = 10.0;
constexpr int kColumns = 20;
constexpr int kRows = 25; // 500 fields

const DensityTable& table()
{
    // The static is initialised on the first call only, so the density file is read once and
    // shared by every Canvas.
    static const DensityTable t = [] {
        DensityTable d;
        d.load(std::string(SK_PROGRAM_DIR) + "/_KOV.DNS");
        return d;
    }();
    return t;
}

// Index 47 gives column 47 % 20 = 7 and row 47 / 20 = 2, so left = 0.05 + 7 × 0.4 = 2.85 and top =
// 0.05 + 2 × 0.4 = 0.85.
pFastRec fieldAt(int index)
{
    pFastRec f;
    f.left = 0.05 + (index % kColumns) * (kLabelWidth / kColumns);
    f.top = 0.05 + (index / kColumns) * (kLabelHeight / kRows);
    // The kind cycles with index % 4, so the 500 fields are 125 texts, 125 boxes, 125 lines and
    // 125 Code 128 symbols.
    switch (index % 4) {
    case 0:
        f.type = FieldType::Text;
        f.data = f.printData = "Item " + std::to_string(index);
        f.mainFont.name = "DejaVu Sans";
        f.mainFont.height = 10;
        f.attr.width = 0;
        break;
    case 1:
        f.type = FieldType::Box;
        f.width = 0.3;
        f.height = 0.25;
        f.placeSecondCorner();
        break;
    case 2:
        f.type = FieldType::Line;
        f.length = 0.3;
        f.rotation = 30;
        break;
    default: {
        f.type = FieldType::Code128;
        f.density = Density::High;
        f.options.set(std128);
        f.options.set(SubSetABC);
        f.data = std::to_string(100000 + index);
        // printData is encoded from data with the same options set above, so the two stay
        // consistent.
        f.printData = EncodePlainData(f.type, f.options, f.data);
        f.mainFont.height = 12;
        break;
    }
    }
    return f;
}

struct Canvas {
    Canvas()
        : artist(table())
    {
        form.setArtists(&artist, nullptr);
        form.setLabelGeometry(kLabelWidth, kLabelHeight, kLabelWidth, kLabelHeight);
        form.relayout(800, 1000);
        // Fields are appended after relayout, and the zoom is set last, so the first timed redraw
        // already runs at 200 %.
        for (int i = 0; i < kColumns * kRows; ++i)
            form.canvas().fields().appendEntry(fieldAt(i));
        form.setZoom(2.0);
    }
    // sendEvent delivers the event synchronously, so the form has handled the press or move before
    // this returns.
    void mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&form, &e);
    }
    TemplateBarcodeArtist artist;
    tFieldsForm form;
};

void FullRedraw500Fields(benchmark::State& state)
{
    Canvas c;
    for (auto _ : state) {
        c.form.UpdateCanvas(7);
        // Touching the image's bits keeps the redraw from being optimised away.
        benchmark::DoNotOptimize(c.form.labelImage().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}

void DragStep(benchmark::State& state)
{
    Canvas c;
    // The press lands 0.05 inside the top-left corner of field 0, a text field placed at (0.05,
    // 0.05), converted to canvas pixels.
    const QPoint start = c.form.toCanvasPixels(QPointF(fieldAt(0).left + 0.05, fieldAt(0).top + 0.05));
    c.mouse(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    if (c.form.canvas().gesture() != Gesture::Moving) {
        state.SkipWithError("the press did not pick up field 1");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        // The step runs 1 to 49 and then back to 0, so moves reach at most (196, 147) pixels from
        // the start before starting over.
        step = (step + 1) % 50;
        c.mouse(QEvent::MouseMove, start + QPoint(4 * step, 3 * step), Qt::NoButton, Qt::LeftButton);
    }
    // The release comes after the timed loop, so ending the drag is not measured.
    c.mouse(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(FullRedraw500Fields)->Unit(benchmark::kMillisecond);
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // Without a display, Qt's offscreen platform is chosen unless the caller set one; it must be
    // set before QApplication is created.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
