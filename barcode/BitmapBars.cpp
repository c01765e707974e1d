#include "barcode/BitmapBars.h"

#include "barcode/Elements.h"
#include "barcode/FontFace.h"

#include <QPainter>

#include <cmath>
#include <cstdio>

namespace sk {

namespace {

int scaled(int dots, double scale)
{
    const int w = int(std::lround(dots * scale));
    if (w < 0) std::fputc('\a', stderr); // a negative width beeps and draws as 1 dot
    return std::max(1, w);
}

int adjusted(int width, int delta) { return std::max(1, width + delta); }

// Width of one drawn character (without the correction).
int characterWidth(const ElementPattern& p, const ElementWidths& w, FieldType type)
{
    int total = 0;
    bool bar = !p.startsWithSpace;
    for (uint8_t i = 0; i < p.count; ++i) {
        total += bar ? w.bar[p.widths[i]] : w.space[p.widths[i]];
        bar = !bar;
    }
    if (characterGap(type) != CharacterGap::None) total += w.gap;
    return total;
}

bool draws(FieldType type, unsigned char code)
{
    return inDrawingRange(type, code) && elementPattern(type, code).count > 0;
}

} // namespace

ElementWidths MakeElementWidths(const DensityTable& table, FieldType type, int printerClass,
                                int density, double scale, int barWidthAdjust)
{
    ElementWidths w;
    const int t = int(type);
    if (elementKind(type) == ElementKind::WideNarrow) {
        const auto& n = table.N(t, printerClass, density);
        w.bar[1] = scaled(adjusted(n[NarrowBar], barWidthAdjust), scale);
        w.bar[2] = scaled(adjusted(n[WideBar], barWidthAdjust), scale);
        w.space[1] = scaled(adjusted(n[NarrowSpace], -barWidthAdjust), scale);
        w.space[2] = scaled(adjusted(n[WideSpace], -barWidthAdjust), scale);
        if (type == FieldType::Code39) w.gap = scaled(adjusted(n[InterCharGap], -barWidthAdjust), scale);
        if (type == FieldType::Codabar) w.gap = w.space[1];
    } else {
        const auto& m = table.M(t, printerClass, density);
        for (size_t k = 1; k <= 4; ++k) {
            w.bar[k] = scaled(adjusted(m[k - 1], barWidthAdjust), scale);
            w.space[k] = scaled(adjusted(m[k + 3], -barWidthAdjust), scale);
        }
        const int term = terminationBarModules(type);
        if (term) w.termination = w.bar[size_t(term)];
    }
    return w;
}

CharacterMeasure MeasureBitmapCharacters(const DensityTable& table, FieldType type, int printerClass,
                                         int density, std::string_view encoded, bool printing,
                                         double deviceDpi, int barWidthAdjust)
{
    CharacterMeasure m;
    const double scale = printing ? 1.0 : deviceDpi / ClassReferenceDpi(printerClass);
    const ElementWidths w = MakeElementWidths(table, type, printerClass, density, scale, barWidthAdjust);
    m.widths.assign(encoded.size(), 0);
    int drawn = 0;
    int unscaledTotal = 0;
    const ElementWidths u = printing ? w : MakeElementWidths(table, type, printerClass, density, 1.0, barWidthAdjust);
    for (size_t i = 0; i < encoded.size(); ++i) {
        const auto code = static_cast<unsigned char>(encoded[i]);
        if (!draws(type, code)) continue;
        const ElementPattern& p = elementPattern(type, code);
        m.widths[i] = characterWidth(p, w, type);
        m.total += m.widths[i];
        unscaledTotal += characterWidth(p, u, type);
        ++drawn;
    }
    if (!printing && drawn > 0) {
        // Keep the symbol's true proportion on the screen.
        const long ideal = std::lround(unscaledTotal * scale);
        m.correction = int(std::lround(double(ideal - m.total) / drawn));
        for (size_t i = 0; i < encoded.size(); ++i)
            if (m.widths[i]) m.widths[i] += m.correction;
        m.total += m.correction * drawn;
    }
    if (drawn > 0) m.total += w.termination;
    return m;
}

void DrawBitmapBars(QPainter& canvas, const DensityTable& table, FieldType type, int printerClass,
                    int density, int x, int y, int height, std::string_view encoded, bool printing,
                    double deviceDpi, int rotationTenths, const BitmapBarStyle& style,
                    int barWidthAdjust)
{
    const double scale = printing ? 1.0 : deviceDpi / ClassReferenceDpi(printerClass);
    const ElementWidths w = MakeElementWidths(table, type, printerClass, density, scale, barWidthAdjust);
    const CharacterMeasure measure =
        MeasureBitmapCharacters(table, type, printerClass, density, encoded, printing, deviceDpi, barWidthAdjust);

    canvas.save();
    canvas.translate(x, y);
    if (rotationTenths == 900 || rotationTenths == 1800 || rotationTenths == 2700)
        canvas.rotate(-rotationTenths / 10.0); // counter-clockwise on a y-down device
    // Spaces: one rectangle under the whole symbol in the space colour; then the bars.
    if (style.paintSpaces && measure.total > 0) canvas.fillRect(0, 0, measure.total, height, style.space);
    int cx = 0;
    auto element = [&](int width, bool bar) {
        if (bar) canvas.fillRect(cx, 0, width, height, style.bar);
        cx += width;
    };
    bool any = false;
    for (char ch : encoded) {
        const auto code = static_cast<unsigned char>(ch);
        if (!draws(type, code)) continue;
        any = true;
        const ElementPattern& p = elementPattern(type, code);
        bool bar = !p.startsWithSpace;
        for (uint8_t i = 0; i < p.count; ++i) {
            element(bar ? w.bar[p.widths[i]] : w.space[p.widths[i]], bar);
            bar = !bar;
        }
        if (w.gap) element(w.gap, false);
        if (measure.correction > 0) element(measure.correction, false);
        else cx += measure.correction;
    }
    if (any && w.termination) element(w.termination, true);
    canvas.restore();
}

} // namespace sk
