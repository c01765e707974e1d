/*
 * Returns field fonts from a small cache keyed by face name, pixel height, style bits and stretch.
 * A miss builds a QFont; it is appended while fewer than kKept are held, and after that it
 * overwrites the slots in turn, starting from the first.
 */
#include "render/FieldFonts.h"

#include "platform/Cp1252.h"
#include "platform/FaceFont.h"

#include <algorithm>

namespace sk {
namespace {

QFont makeFont(const FieldFont& f, int pixelHeight, int stretch)
{
    // An empty face name falls back to Arial. At a stretch of exactly 100 setStretch is not
    // called, so the font keeps the stretch it was made with.
    QFont font = FaceFont(fromCp1252(f.name.empty() ? std::string("Arial") : f.name));
    font.setPixelSize(pixelHeight);
    font.setBold(f.style & StyleBold);
    font.setItalic(f.style & StyleItalic);
    font.setUnderline(f.style & StyleUnderline);
    font.setStrikeOut(f.style & StyleStrikeOut);
    if (stretch != 100)
        font.setStretch(stretch);
    return font;
}

} // namespace

const QFont& FieldFonts::font(const FieldFont& f, int pixelHeight, int stretch)
{
    pixelHeight = std::max(1, pixelHeight);
    for (const Kept& k : kept_)
        if (k.pixelHeight == pixelHeight && k.style == f.style && k.stretch == stretch && k.name == f.name)
            return k.font;
    Kept made { f.name, pixelHeight, f.style, stretch, makeFont(f, pixelHeight, stretch) };
    if (kept_.size() < kKept) {
        kept_.push_back(std::move(made));
        return kept_.back().font;
    }
    Kept& slot = kept_[next_];
    next_ = (next_ + 1) % kKept;
    slot = std::move(made);
    return slot.font;
}

} // namespace sk
