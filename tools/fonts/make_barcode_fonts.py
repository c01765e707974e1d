#!/usr/bin/python3
"""Builds the barcode fonts and the auxiliary fonts of the program directory.

    make_barcode_fonts.py <glyph table> <output dir> <DejaVu font dir> <stamp file>

The glyph table comes from dump_barcode_glyphs (the element tables and the density file that
also draw the Bitmap bars). Each "font" block becomes <file>.ttf with the given face name;
each glyph is its bars as rectangles, mapped at the code point equal to its byte value, with
the exact advance width. The auxiliary fonts are derived from the free DejaVu fonts
(fonts-dejavu-core; their licence travels in each font's name table):

    file          face                       contents
    OCRBMARG.ttf  "OCRBMatrixA"              DejaVu Sans Mono, whose digits stand in for OCR-B
    Currency.ttf  "VidarovuCurrency"         DejaVu Sans with raised cents digits at "A".."J"
    ZIP4dpbc.ttf  "Zip4 Delivery Point"      PostNet bars (from the glyph table above)
    APPECNRG.ttf  "Stikora Symbols"          label handling symbols, DejaVu Sans
    APPECSRG.ttf  "Stikora Symbols Small"    the same map from DejaVu Sans Condensed
    APPECWRG.ttf  "Stikora Symbols Wide"     the same map, DejaVu Sans drawn 1.25 times as wide
    THINGDNG.ttf  "Stikora Dingbats"         dingbats (U+2701..U+27BE) and a few more symbols
    Apperg__.ttf  "Stikora Arrows"           arrows (U+2190..U+21FF and the other arrow blocks)
    Appezrg_.ttf  "Stikora Shapes"           geometric shapes, box drawing, block elements

The six "Stikora" faces are symbol fonts: every byte 0x21..0xFF of a text set in one of them
prints one symbol. Their maps are the tables SYMBOLS_MAP, DINGBATS_MAP, ARROWS_MAP and
SHAPES_MAP below (runs of source code points laid on consecutive bytes from a first byte). A
byte's glyph is mapped at the character the byte stands for in Windows-1252 (so a typed "A"
prints the symbol at 0x41 and a typed "\u00e9" the one at 0xE9) and at U+F000 + byte, as in
the barcode fonts. Only the glyphs used are copied, outlines decomposed; a code point the
DejaVu font lacks, or a glyph without outline, stops the build with an error.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont


def read_table(path):
    fonts = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("font "):
                file_name, face, upem, avg = line[5:].split("\t")
                fonts.append({"file": file_name, "face": face, "upem": int(upem), "avg": int(avg), "glyphs": []})
            elif line.startswith("glyph "):
                v = [int(x) for x in line[6:].split()]
                rects = [tuple(v[i:i + 4]) for i in range(2, len(v), 4)]
                fonts[-1]["glyphs"].append((v[0], v[1], rects))
    return fonts


def rect_glyph(rects):
    pen = TTGlyphPen(None)
    for x0, y0, x1, y1 in rects:
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()
    return pen.glyph()


def build_barcode_font(font_def, out_dir):
    upem = font_def["upem"]
    order = [".notdef", "space"]
    cmap = {32: "space"}
    glyphs = {".notdef": rect_glyph([]), "space": rect_glyph([])}
    metrics = {".notdef": (0, 0), "space": (font_def["avg"], 0)}
    for code, advance, rects in font_def["glyphs"]:
        name = "c%03d" % code
        order.append(name)
        cmap[code] = name
        cmap[0xF000 + code] = name  # the private-use alias the drawing uses (no shaping rules)
        glyphs[name] = rect_glyph(rects)
        metrics[name] = (advance, rects[0][0] if rects else 0)
    fb = FontBuilder(upem, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=upem, descent=0)
    fb.setupNameTable({"familyName": font_def["face"], "styleName": "Regular",
                       "uniqueFontIdentifier": font_def["file"], "fullName": font_def["face"],
                       "psName": font_def["file"]})
    fb.setupOS2(sTypoAscender=upem, sTypoDescender=0, sTypoLineGap=0, usWinAscent=upem,
                usWinDescent=0, xAvgCharWidth=font_def["avg"], fsType=0)
    fb.setupPost()
    fb.save(os.path.join(out_dir, font_def["file"] + ".ttf"))


def rename(font, family):
    name = font["name"]
    for record in list(name.names):
        if record.nameID in (1, 3, 4, 6, 16, 17):
            name.removeNames(nameID=record.nameID)
    ps = family.replace(" ", "")
    for nid, text in ((1, family), (2, "Regular"), (3, ps), (4, family), (6, ps)):
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)


def build_ocr_digits(dejavu_dir, out_dir):
    font = TTFont(os.path.join(dejavu_dir, "DejaVuSansMono.ttf"))
    rename(font, "OCRBMatrixA")
    font.save(os.path.join(out_dir, "OCRBMARG.ttf"))


def build_currency(dejavu_dir, out_dir):
    font = TTFont(os.path.join(dejavu_dir, "DejaVuSans.ttf"))
    glyph_set = font.getGlyphSet()
    glyf = font["glyf"]
    hmtx = font["hmtx"]
    digits = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"]
    cap = getattr(font["OS/2"], "sCapHeight", 0) or 1493
    for i, digit in enumerate(digits):
        name = "cents.%d" % i
        pen = TTGlyphPen(glyph_set)
        # Raised cents: 60 % high, top aligned with the capitals.
        glyph_set[digit].draw(TransformPen(pen, (0.6, 0, 0, 0.6, 0, cap * 0.4)))
        glyf[name] = pen.glyph()
        advance, _ = hmtx[digit]
        hmtx[name] = (int(advance * 0.6), 0)
    for table in font["cmap"].tables:
        if table.isUnicode():
            for i in range(10):
                table.cmap[ord("A") + i] = "cents.%d" % i
    rename(font, "VidarovuCurrency")
    font.save(os.path.join(out_dir, "Currency.ttf"))


# --- Symbol fonts -------------------------------------------------------------------------------
# Each map is a list of runs (first byte, code points of DejaVu Sans, what they are); the code
# points of a run ("2701-2704 2706") take consecutive bytes from the first byte on. The runs of a
# map fill every byte 0x21..0xFF exactly once (symbol_layout checks it).

SYMBOLS_MAP = (
    (0x21, "21C8 2191 2193 21CA 2602 2614 2744 2746 2600 263C 2668 2615 2601 2603",
     "handling: this way up, up, down, this way down, keep dry (umbrella, rain), keep cold "
     "(snowflakes), keep from sunlight, keep from heat, hot, cloud, snowman"),
    (0x2F, "26A0 26A1 2620 2621 2622 2623 2695 2624 267F 2697 269B",
     "hazards: warning, high voltage, poison, caution, radioactive, biohazard, medical, "
     "caduceus, wheelchair, chemical, atom"),
    (0x3A, "2672-267E", "recycling: universal, plastics 1..7, generic, black, paper, "
                        "partly recycled paper, permanent paper"),
    (0x47, "2708 2709 2693 2302 260E 260F 2706 2690 2691 2699 2692 2696 2328 2318 2139",
     "transport and contact: air, mail, sea, house, telephones, telephone sign, flags, gear, "
     "tools, scales, keyboard, place of interest, information"),
    (0x56, "2701-2704", "cut here: scissors"),
    (0x5A, "2610-2613 2713-2718 274F-2752", "check boxes, check marks and crosses, shadowed boxes"),
    (0x68, "2605 2606 2726 2727 2729-2730 2734-2736", "stars"),
    (0x77, "261A-261F 270C-2712", "pointing hands, victory and writing hands, pencils, nibs"),
    (0x84, "2460-2469 2776-2793", "circled numbers 1..10: white, black, sans white, sans black"),
    (0xAC, "2190-2199 21E6-21E9 2B05-2B0D 2794 279C 27A1 27A4", "arrows"),
    (0xC7, "25A0 25A1 25B2 25B3 25B6 25B7 25BC 25BD 25C0 25C1 25C6 25C7 25C9 25CB 25CE 25CF",
     "squares, triangles, diamonds, circles"),
    (0xD7, "00A9 00AE 2122 2117 2116 2103 2109 2030",
     "marks: copyright, registered, trade mark, sound recording, numero, degrees C and F, per mille"),
    (0xDF, "2660-2667 2640 2642 263A 263B 2639 2764 2669-266C 2680-2685 2618 2698 273F-2741",
     "card suits, female and male, faces, heart, notes, dice, shamrock, flowers"),
    (0xFC, "2B24 25EF 2B1F 2B22", "large circles, pentagon, hexagon"),
)

DINGBATS_MAP = (
    (0x21, "2701-2704 2706-2709 270C-2727 2729-274B 274D 274F-2752 2756 2758-275E 2761-2794 "
           "2798-27AF 27B1-27BE", "the dingbats block as DejaVu Sans has it, in order"),
    (0xCF, "2600-2606 260E-2615 2618 261A-261F 263A-263C 2660-2667 2669-266F 2680-2685",
     "weather, stars, telephones, check boxes, umbrella, hot drink, shamrock, pointing hands, "
     "faces, card suits, music, dice"),
    (0xFD, "2690 2691 2698", "flags, flower"),
)

ARROWS_MAP = (
    (0x21, "2190-21FF", "the arrows block"),
    (0x91, "27F0-27FF", "supplemental arrows: quadruple, circle, long arrows"),
    (0xA1, "2B00-2B11", "white and black arrows, arrows with bent tips"),
    (0xB3, "2794 2798-27AF 27B1-27BE", "dingbat arrows"),
    (0xDA, "2906 2907 290A 290B 2940 2941", "double arrows from bar, triple arrows, circle arrows"),
    (0xE0, "261A-261F", "pointing hands"),
    (0xE6, "25B2-25C5", "pointing triangles"),
    (0xFA, "2303 2304 2324 2301 23CE 23CF", "arrowheads, electric arrow, return, eject"),
)

SHAPES_MAP = (
    (0x21, "25A0-25FF", "the geometric shapes block"),
    (0x81, "2500-254B", "box drawing: light and heavy lines, corners, tees and crosses"),
    (0xCD, "2550-2570", "box drawing: double lines and arcs"),
    (0xEE, "2580-2590 2592", "block elements: eighths, halves, full block, medium shade"),
)

# file base name, face name, DejaVu source file, horizontal scale, map
SYMBOL_FONTS = (
    ("APPECNRG", "Stikora Symbols", "DejaVuSans.ttf", 1.0, SYMBOLS_MAP),
    ("APPECSRG", "Stikora Symbols Small", "DejaVuSansCondensed.ttf", 1.0, SYMBOLS_MAP),
    ("APPECWRG", "Stikora Symbols Wide", "DejaVuSans.ttf", 1.25, SYMBOLS_MAP),
    ("THINGDNG", "Stikora Dingbats", "DejaVuSans.ttf", 1.0, DINGBATS_MAP),
    ("Apperg__", "Stikora Arrows", "DejaVuSans.ttf", 1.0, ARROWS_MAP),
    ("Appezrg_", "Stikora Shapes", "DejaVuSans.ttf", 1.0, SHAPES_MAP),
)

FIRST_SYMBOL_BYTE = 0x21
LAST_SYMBOL_BYTE = 0xFF


class FontSourceError(Exception):
    pass


def parse_code_points(text):
    points = []
    for item in text.split():
        first, _, last = item.partition("-")
        points.extend(range(int(first, 16), int(last or first, 16) + 1))
    return points


def symbol_layout(runs, file_name):
    """byte -> code point of a map; every byte 0x21..0xFF once, or an error."""
    layout = {}
    for first, points, _ in runs:
        for offset, point in enumerate(parse_code_points(points)):
            byte = first + offset
            if not FIRST_SYMBOL_BYTE <= byte <= LAST_SYMBOL_BYTE:
                raise FontSourceError("%s: U+%04X falls on byte 0x%X, outside 0x21..0xFF" % (file_name, point, byte))
            if byte in layout:
                raise FontSourceError("%s: byte 0x%02X holds both U+%04X and U+%04X"
                                      % (file_name, byte, layout[byte], point))
            layout[byte] = point
    empty = [b for b in range(FIRST_SYMBOL_BYTE, LAST_SYMBOL_BYTE + 1) if b not in layout]
    if empty:
        raise FontSourceError("%s: no symbol at byte(s) %s" % (file_name, " ".join("0x%02X" % b for b in empty)))
    return layout


def byte_character(byte):
    """The character a Windows-1252 byte stands for (the five undefined bytes: their C1 control)."""
    try:
        return ord(bytes([byte]).decode("cp1252"))
    except UnicodeDecodeError:
        return byte


class DejaVuSource:
    """One DejaVu font, opened once however many symbol fonts draw from it."""

    def __init__(self, path):
        self.name = os.path.basename(path)
        self.font = TTFont(path, lazy=True)
        self.cmap = self.font.getBestCmap()
        self.glyph_set = self.font.getGlyphSet()
        self.hmtx = self.font["hmtx"]

    def outline(self, point, scale):
        """The glyph of `point` with its outline decomposed and widened by `scale`, and its advance."""
        glyph_name = self.cmap.get(point)
        if glyph_name is None:
            raise FontSourceError("%s has no glyph for U+%04X" % (self.name, point))
        recording = DecomposingRecordingPen(self.glyph_set)
        self.glyph_set[glyph_name].draw(recording)
        if not recording.value:
            raise FontSourceError("%s has an empty glyph for U+%04X" % (self.name, point))
        pen = TTGlyphPen(None)
        recording.replay(TransformPen(pen, (scale, 0, 0, 1, 0, 0)))
        glyph = pen.glyph()
        glyph.recalcBounds(None)
        advance = int(round(self.hmtx[glyph_name][0] * scale))
        return glyph, (advance, glyph.xMin)


def build_symbol_font(file_name, face, source, scale, runs, out_dir):
    layout = symbol_layout(runs, file_name)
    font = source.font
    upem = font["head"].unitsPerEm
    order = [".notdef", "space"]
    glyphs = {".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph()}
    space_advance = int(round(source.hmtx[source.cmap[0x20]][0] * scale))
    metrics = {".notdef": (space_advance, 0), "space": (space_advance, 0)}
    cmap = {0x20: "space", 0xF020: "space"}
    for byte in sorted(layout):
        name = "sym%02X" % byte
        try:
            glyphs[name], metrics[name] = source.outline(layout[byte], scale)
        except FontSourceError as e:
            raise FontSourceError("%s (byte 0x%02X of %s.ttf)" % (e, byte, file_name))
        order.append(name)
        cmap[byte_character(byte)] = name
        cmap[0xF000 + byte] = name
    hhea = font["hhea"]
    os2 = font["OS/2"]
    names = font["name"]
    fb = FontBuilder(upem, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=hhea.ascent, descent=hhea.descent, lineGap=hhea.lineGap)
    ps_name = face.replace(" ", "")
    fb.setupNameTable({
        "familyName": face, "styleName": "Regular", "fullName": face, "psName": ps_name,
        "uniqueFontIdentifier": "Stikora: " + face, "version": "Version 1.0",
        "copyright": names.getDebugName(0) or "",
        "description": "Symbols from %s laid on bytes 0x21..0xFF." % source.name,
        "licenseDescription": names.getDebugName(13) or "",
        "licenseInfoURL": names.getDebugName(14) or "",
    })
    advances = [a for a, _ in metrics.values()]
    fb.setupOS2(sTypoAscender=os2.sTypoAscender, sTypoDescender=os2.sTypoDescender,
                sTypoLineGap=os2.sTypoLineGap, usWinAscent=os2.usWinAscent,
                usWinDescent=os2.usWinDescent, xAvgCharWidth=sum(advances) // len(advances), fsType=0)
    fb.setupPost()
    fb.save(os.path.join(out_dir, file_name + ".ttf"))


def build_symbol_fonts(dejavu_dir, out_dir):
    sources = {}
    for file_name, face, source_file, scale, runs in SYMBOL_FONTS:
        if source_file not in sources:
            sources[source_file] = DejaVuSource(os.path.join(dejavu_dir, source_file))
        build_symbol_font(file_name, face, sources[source_file], scale, runs, out_dir)


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    table, out_dir, dejavu_dir, stamp = argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    for font_def in read_table(table):
        build_barcode_font(font_def, out_dir)
    build_ocr_digits(dejavu_dir, out_dir)
    build_currency(dejavu_dir, out_dir)
    try:
        build_symbol_fonts(dejavu_dir, out_dir)
    except FontSourceError as e:
        sys.stderr.write("make_barcode_fonts.py: %s\n" % e)
        return 1
    with open(stamp, "w") as f:
        f.write("fonts built\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
