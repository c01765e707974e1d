#pragma once
// The fonts fields are drawn in, made once per face, size and style. A font made anew looks its
// face up in the font database again (for every field of every label); a kept one remembers
// what it found, and its copies share that.
#include "model/FieldAttr.h"

#include <QFont>

#include <string>
#include <vector>

namespace sk {

class FieldFonts {
public:
    // The field font at `pixelHeight` (at least 1), stretched to `stretch` percent (100: not
    // stretched).
    const QFont& font(const FieldFont& f, int pixelHeight, int stretch = 100);

    // Faces kept at most; a label uses a handful.
    static constexpr size_t kKept = 32;

private:
    struct Kept {
        std::string name;
        int pixelHeight = 0;
        uint8_t style = 0;
        int stretch = 100;
        QFont font;
    };
    std::vector<Kept> kept_;
    size_t next_ = 0; // the one replaced when all are taken
};

} // namespace sk
