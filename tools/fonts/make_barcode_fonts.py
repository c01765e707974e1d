#!/usr/bin/python3
"""Builds the barcode fonts and the auxiliary fonts of the program directory.

    make_barcode_fonts.py <glyph table> <output dir> <DejaVu font dir> <stamp file>

The glyph table comes from dump_barcode_glyphs (the element tables and the density file that
also draw the Bitmap bars). Each "font" block becomes <file>.ttf with the given face name;
each glyph is its bars as rectangles, mapped at the code point equal to its byte value, with
the exact advance width. The auxiliary fonts are derived from the free DejaVu fonts:
"OCRBMatrixA" (OCRBMARG.ttf) from DejaVu Sans Mono, whose digits stand in for OCR-B, and
"VidarovuCurrency" (Currency.ttf) from DejaVu Sans with the raised cents digits at "A".."J".
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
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


def build_barcode_font(spec, out_dir):
    upem = spec["upem"]
    order = [".notdef", "space"]
    cmap = {32: "space"}
    glyphs = {".notdef": rect_glyph([]), "space": rect_glyph([])}
    metrics = {".notdef": (0, 0), "space": (spec["avg"], 0)}
    for code, advance, rects in spec["glyphs"]:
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
    fb.setupNameTable({"familyName": spec["face"], "styleName": "Regular",
                       "uniqueFontIdentifier": spec["file"], "fullName": spec["face"],
                       "psName": spec["file"]})
    fb.setupOS2(sTypoAscender=upem, sTypoDescender=0, sTypoLineGap=0, usWinAscent=upem,
                usWinDescent=0, xAvgCharWidth=spec["avg"], fsType=0)
    fb.setupPost()
    fb.save(os.path.join(out_dir, spec["file"] + ".ttf"))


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


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    table, out_dir, dejavu_dir, stamp = argv[1:]
    os.makedirs(out_dir, exist_ok=True)
    for spec in read_table(table):
        build_barcode_font(spec, out_dir)
    build_ocr_digits(dejavu_dir, out_dir)
    build_currency(dejavu_dir, out_dir)
    with open(stamp, "w") as f:
        f.write("fonts built\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
