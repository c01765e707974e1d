/*
 * Converts a field font to a QFont, runs Qt's own font dialog (not the native one) and converts
 * the result back through fontFromChoice. Field heights are 96-dpi pixels and the dialog works in
 * points, so both directions scale by 96/72.
 */
#include "edit/ui/PlainFontDlg.h"

#include "edit/TextFont.h"
#include "platform/Cp1252.h"

#include <QFont>
#include <QFontDialog>

#include <algorithm>
#include <cmath>

namespace sk {

namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0; // field heights are 96-dpi pixels

QFont toQFont(const FieldFont& font)
{
    QFont f(fromCp1252(font.name));
    // A 16-pixel height becomes 12 points; the rounded size is never below 1 point, so a height of
    // 0 opens at 1 point.
    f.setPointSize(std::max(1, int(std::lround(font.height / kPixelsPerPoint))));
    f.setBold(font.style & StyleBold);
    f.setItalic(font.style & StyleItalic);
    f.setUnderline(font.style & StyleUnderline);
    f.setStrikeOut(font.style & StyleStrikeOut);
    return f;
}

} // namespace

std::optional<FieldFont> ShowPlainFont(const FieldFont& font, QWidget* parent)
{
    QFontDialog dialog(toQFont(font), parent);
    dialog.setObjectName(QStringLiteral("PlainFontDialog"));
    dialog.setWindowTitle(QString::fromLatin1(kPlainFontCaption));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QFont chosen = dialog.selectedFont();
    TextFontChoice c;
    c.name = toCp1252(chosen.family());
    // 12 points returns as 16 pixels. The weight is QFont's own value, the colour is kept from the
    // input font, and rotation is always 0.
    c.height = int(std::lround(chosen.pointSizeF() * kPixelsPerPoint));
    c.weight = chosen.weight();
    c.italic = chosen.italic();
    c.underline = chosen.underline();
    c.strikeOut = chosen.strikeOut();
    c.color = font.color;
    c.rotation = 0;
    return fontFromChoice(c);
}

} // namespace sk
