/*
 * Turns an encoded barcode string into bars on a QPainter. MakeElementWidths converts
 * density-table dots into element widths for the device scale. measure walks the string to get the
 * symbol's total width and, on the screen, a per-character correction. forEachBar repeats the same
 * walk to place each bar. DrawBitmapBars first tries drawDirect, which writes pixels straight into
 * a RasterTarget, and otherwise draws painter rectangles. Measuring and drawing must use the same
 * widths and correction, or the bars would not fill the measured total.
 */
#include "barcode/BitmapBars.h"

#include "barcode/Elements.h"
#include "barcode/FontFace.h"
#include "barcode/RasterTarget.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace sk {

namespace {

// Rounds to the nearest dot, so 3 dots at scale 0.5 gives lround(1.5) = 2. Any result below 1,
// zero included, is raised to 1 so thin elements stay visible, but only a negative one beeps.
int scaled(int dots, double scale)
{
    const int w = int(std::lround(dots * scale));
    if (w < 0)
        std::fputc('\a', stderr); // a negative width beeps and draws as 1 dot
    return std::max(1, w);
}

// The floor of 1 comes before scaling, so an adjustment larger than an element cannot erase it: a
// narrow space of 2 with an adjustment of 3 gives 2 - 3 = -1 and becomes 1.
int adjusted(int width, int delta)
{
    return std::max(1, width + delta);
}

// Width of one drawn character (without the correction).
int characterWidth(const ElementPattern& p, const ElementWidths& w, FieldType type)
{
    // Elements alternate bar and space, starting from the pattern's first kind. Each width index
    // selects an entry of the bar or space array. The gap is counted inside the character because
    // forEachBar also steps over w.gap after every character.
    int total = 0;
    bool bar = !p.startsWithSpace;
    for (uint8_t i = 0; i < p.count; ++i) {
        total += bar ? w.bar[p.widths[i]] : w.space[p.widths[i]];
        bar = !bar;
    }
    if (characterGap(type) != CharacterGap::None)
        total += w.gap;
    return total;
}

// Bytes that fail this test are skipped both in measurement and in drawing. They get width 0 and
// no correction.
bool draws(FieldType type, unsigned char code)
{
    return inDrawingRange(type, code) && elementPattern(type, code).count > 0;
}

} // namespace

ElementWidths MakeElementWidths(const DensityTable& table, FieldType type, int printerClass, int density,
    double scale, int barWidthAdjust)
{
    ElementWidths w;
    const int t = int(type);
    // Wide/narrow symbologies take four widths from N. The adjustment widens bars and narrows
    // spaces by the same amount.
    if (elementKind(type) == ElementKind::WideNarrow) {
        const auto& n = table.N(t, printerClass, density);
        w.bar[1] = scaled(adjusted(n[NarrowBar], barWidthAdjust), scale);
        w.bar[2] = scaled(adjusted(n[WideBar], barWidthAdjust), scale);
        w.space[1] = scaled(adjusted(n[NarrowSpace], -barWidthAdjust), scale);
        w.space[2] = scaled(adjusted(n[WideSpace], -barWidthAdjust), scale);
        if (type == FieldType::Code39)
            w.gap = scaled(adjusted(n[InterCharGap], -barWidthAdjust), scale);
        // Codabar's gap is the narrow space. Every other wide/narrow type except Code 39 keeps a
        // gap of 0.
        if (type == FieldType::Codabar)
            w.gap = w.space[1];
    } else {
        const auto& m = table.M(t, printerClass, density);
        // Module symbologies: M entries 0..3 are the bar widths for 1..4 modules, and entries 4..7
        // are the space widths.
        for (size_t k = 1; k <= 4; ++k) {
            w.bar[k] = scaled(adjusted(m[k - 1], barWidthAdjust), scale);
            w.space[k] = scaled(adjusted(m[k + 3], -barWidthAdjust), scale);
        }
        // The termination bar is as wide as a bar of that many modules. A count of 0 leaves no
        // termination bar.
        const int term = terminationBarModules(type);
        if (term)
            w.termination = w.bar[size_t(term)];
    }
    return w;
}

namespace {

// Total width and per-character correction of a symbol; `perCharacter` sees each drawn
// character's index and width before the correction.
template <typename PerCharacter>
CharacterMeasure measure(const DensityTable& table, FieldType type, int printerClass, int density,
    std::string_view encoded, bool printing, double scale, int barWidthAdjust, const ElementWidths& w,
    PerCharacter&& perCharacter)
{
    CharacterMeasure m;
    int drawn = 0;
    int unscaledTotal = 0;
    // u holds the widths at scale 1.0, giving the symbol's true width. When printing, the scale is
    // already 1, so w serves as u.
    const ElementWidths u
        = printing ? w : MakeElementWidths(table, type, printerClass, density, 1.0, barWidthAdjust);
    for (size_t i = 0; i < encoded.size(); ++i) {
        const auto code = static_cast<unsigned char>(encoded[i]);
        if (!draws(type, code))
            continue;
        const ElementPattern& p = elementPattern(type, code);
        const int width = characterWidth(p, w, type);
        perCharacter(i, width);
        m.total += width;
        unscaledTotal += characterWidth(p, u, type);
        ++drawn;
    }
    // The rounding error is spread evenly over the drawn characters. Example: unscaled total 200
    // at scale 0.5 gives an ideal of 100. A scaled total of 90 over 10 characters gives a
    // correction of 1 and a total of 100. The correction can be negative.
    if (!printing && drawn > 0) {
        // Keep the symbol's true proportion on the screen.
        const long ideal = std::lround(unscaledTotal * scale);
        m.correction = int(std::lround(double(ideal - m.total) / drawn));
        m.total += m.correction * drawn;
    }
    // The termination bar is added after the correction, so it is never stretched.
    if (drawn > 0)
        m.total += w.termination;
    return m;
}

// Calls bar(x, width) for every bar of the symbol, x from the symbol's start.
template <typename Bar>
void forEachBar(FieldType type, std::string_view encoded, const ElementWidths& w, int correction, Bar&& bar)
{
    int cx = 0;
    bool any = false;
    for (char ch : encoded) {
        const auto code = static_cast<unsigned char>(ch);
        if (!draws(type, code))
            continue;
        any = true;
        const ElementPattern& p = elementPattern(type, code);
        bool isBar = !p.startsWithSpace;
        for (uint8_t i = 0; i < p.count; ++i) {
            const int width = isBar ? w.bar[p.widths[i]] : w.space[p.widths[i]];
            if (isBar)
                bar(cx, width);
            cx += width;
            isBar = !isBar;
        }
        // Advancing by gap plus correction after each drawn character reproduces measure's total.
        // The termination bar therefore starts at total minus its width.
        cx += w.gap + correction;
    }
    if (any && w.termination)
        bar(cx, w.termination);
}

// The symbol's pixels along its axis, spaces and bars, or false when a bar leaves the
// symbol's box (only a strongly negative correction does that).
bool symbolRow(std::vector<QRgb>& row, FieldType type, std::string_view encoded, const ElementWidths& w,
    const CharacterMeasure& m, QRgb bar, QRgb space)
{
    row.assign(size_t(m.total), space);
    bool inside = true;
    forEachBar(type, encoded, w, m.correction, [&](int x, int width) {
        // A bar outside the row clears the flag instead of writing, and the caller then falls back
        // to the painter.
        if (x < 0 || x + width > m.total)
            inside = false;
        else
            std::fill_n(row.begin() + x, width, bar);
    });
    return inside;
}

// Writes the symbol straight into the image; false when the general path must draw it.
bool drawDirect(const RasterTarget& target, int x, int y, int height, int rotationTenths, FieldType type,
    std::string_view encoded, const ElementWidths& w, const CharacterMeasure& m, const BitmapBarStyle& style)
{
    const QRgb bar = style.bar.rgba(), space = style.space.rgba();
    // Direct writes replace pixels rather than blend them, so translucent colours must go through
    // the painter.
    if (!IsOpaque(bar) || (style.paintSpaces && !IsOpaque(space)))
        return false;
    static thread_local std::vector<QRgb> row;
    // Without painted spaces the row marks them with a colour never written.
    const QRgb rowSpace = style.paintSpaces ? space : bar ^ 1u;
    if (!symbolRow(row, type, encoded, w, m, bar, rowSpace))
        return false;
    const int X = target.originX() + x, Y = target.originY() + y, n = m.total;
    // One symbol column s lands on a device column (0, 1800) or line (900, 2700).
    auto paints = [&](int s) { return style.paintSpaces || row[size_t(s)] == bar; };
    switch (rotationTenths) {
    // At 1800 the reversed row is placed at X - n and Y - height, so the symbol extends left and
    // up from the anchor point.
    case 1800:
        std::reverse(row.begin(), row.end());
        [[fallthrough]];
    case 0: {
        const int top = rotationTenths ? Y - height : Y;
        const int left = rotationTenths ? X - n : X;
        if (style.paintSpaces) {
            target.copyRow(row.data(), left, n, top, top + height);
        } else {
            // Each run of bar pixels becomes one fill. After s = e, the loop's ++s steps past
            // pixel e, which the while loop found to be a space.
            for (int s = 0; s < n; ++s)
                if (row[size_t(s)] == bar) {
                    int e = s;
                    while (e < n && row[size_t(e)] == bar)
                        ++e;
                    target.fill(left + s, top, left + e, top + height, bar);
                    s = e;
                }
        }
        return true;
    }
    // Symbol column s becomes the device line Y - 1 - s, and the bar height extends to the right
    // of X.
    case 900: // the symbol runs up the device
        for (int s = 0; s < n; ++s)
            if (paints(s))
                target.fill(X, Y - 1 - s, X + height, Y - s, row[size_t(s)]);
        return true;
    // Symbol column s becomes line Y + s, and the height extends to the left of X.
    case 2700: // and down
        for (int s = 0; s < n; ++s)
            if (paints(s))
                target.fill(X - height, Y + s, X, Y + s + 1, row[size_t(s)]);
        return true;
    // Other angles are left to the painter path.
    default:
        return false;
    }
}

} // namespace

CharacterMeasure MeasureBitmapCharacters(const DensityTable& table, FieldType type, int printerClass,
    int density, std::string_view encoded, bool printing, double deviceDpi, int barWidthAdjust)
{
    // Printing uses the table's dots as they are. The screen scales them by the device dpi over
    // the class's reference dpi.
    const double scale = printing ? 1.0 : deviceDpi / ClassReferenceDpi(printerClass);
    const ElementWidths w = MakeElementWidths(table, type, printerClass, density, scale, barWidthAdjust);
    std::vector<int> widths(encoded.size(), 0);
    CharacterMeasure m = measure(table, type, printerClass, density, encoded, printing, scale, barWidthAdjust,
        w, [&](size_t i, int width) { widths[i] = width; });
    // The correction goes only to drawn characters. Skipped bytes keep width 0, so the widths
    // still add up to the total minus the termination bar.
    if (m.correction)
        for (int& width : widths)
            if (width)
                width += m.correction;
    m.widths = std::move(widths);
    return m;
}

void DrawBitmapBars(QPainter& canvas, const DensityTable& table, const BitmapBarSymbol& symbol,
    std::string_view encoded, const BitmapBarPlacement& at, const BitmapBarStyle& style)
{
    const FieldType type = symbol.type;
    const int height = at.height;
    const int rotationTenths = at.rotationTenths;
    const double scale = at.printing ? 1.0 : at.deviceDpi / ClassReferenceDpi(symbol.printerClass);
    const ElementWidths w
        = MakeElementWidths(table, type, symbol.printerClass, symbol.density, scale, symbol.barWidthAdjust);
    const CharacterMeasure m = measure(table, type, symbol.printerClass, symbol.density, encoded, at.printing,
        scale, symbol.barWidthAdjust, w, [](size_t, int) {});
    // An empty symbol or a zero height draws nothing, on either path.
    if (m.total <= 0 || height <= 0)
        return;
    if (const auto target = RasterTarget::of(canvas))
        if (drawDirect(*target, at.x, at.y, height, rotationTenths, type, encoded, w, m, style))
            return;

    canvas.save();
    canvas.translate(at.x, at.y);
    // Any other rotation value draws unrotated.
    if (rotationTenths == 900 || rotationTenths == 1800 || rotationTenths == 2700)
        canvas.rotate(-rotationTenths / 10.0); // counter-clockwise on a y-down device
    // Spaces: one rectangle under the whole symbol in the space colour; then all the bars in
    // one call (a painter call per bar costs a save and restore of its state each).
    canvas.setPen(Qt::NoPen);
    if (style.paintSpaces) {
        canvas.setBrush(style.space);
        canvas.drawRect(QRect(0, 0, m.total, height));
    }
    // The vector is thread_local, so its storage is reused across calls on the same thread.
    thread_local std::vector<QRect> bars;
    bars.clear();
    forEachBar(
        type, encoded, w, m.correction, [&](int bx, int width) { bars.emplace_back(bx, 0, width, height); });
    canvas.setBrush(style.bar);
    canvas.drawRects(bars.data(), int(bars.size()));
    canvas.restore();
}

} // namespace sk
