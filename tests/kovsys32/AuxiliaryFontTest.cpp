// The nine auxiliary font files the barcode dialog registers by name: each ships in the program
// directory, registers under its face, draws, and is gone after removal; the six symbol fonts
// hold the DejaVu glyph of their map at every byte, both at the byte's Windows-1252 character
// and at U+F000 + byte. The font generator refuses a DejaVu font that lacks a mapped glyph.
#include "KovsysTestSupport.h"

#include "kovsys32/Fontinst.h"
#include "kovsys32/ui/KovsysLibrary.h"
#include "platform/Cp1252.h"
#include "shell/KovsysBridge.h"
#include "support/TestSupport.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace sk::kovsys;
using namespace sk::kovsys::test;

namespace {

struct AuxiliaryFont {
    const char* file;
    const char* face;
    const char* sample; // Windows-1252 bytes that draw in the face
    bool symbolsEveryByte; // a symbol font: every byte 0x21..0xFF typed draws
};

const AuxiliaryFont kAuxiliaryFonts[] = {
    { "OCRBMARG", "OCRBMatrixA", "0123456789", false },
    { "APPECNRG", "Stikora Symbols", "!%/CW\xe9\x80", true },
    { "APPECSRG", "Stikora Symbols Small", "!%/CW\xe9\x80", true },
    { "APPECWRG", "Stikora Symbols Wide", "!%/CW\xe9\x80", true },
    { "ZIP4dpbc", "Zip4 Delivery Point", "0123456789", false },
    { "THINGDNG", "Stikora Dingbats", "\"ABC\xfc\xff", true },
    { "Apperg__", "Stikora Arrows", "!\"#\x90\xff", true },
    { "Appezrg_", "Stikora Shapes", "!\"#\x81\xff", true },
    { "Currency", "VidarovuCurrency", "$12.AB", false },
};

// The soft hyphen (0xAD) is hidden by the text layout whatever the font holds; its symbol is
// reached only at U+F0AD.
constexpr unsigned char kSoftHyphen = 0xAD;

QString text1252(std::string_view bytes)
{
    return sk::fromCp1252(bytes);
}

int inkOf(const QString& family, std::string_view bytes)
{
    return inkedPixels(family, text1252(bytes));
}

} // namespace

TEST(AuxiliaryFonts, AllNineShipRegisterByNameUnderTheirFacesDrawAndUnload)
{
    ASSERT_EQ(std::size(sk::kAuxiliaryFontFiles), std::size(kAuxiliaryFonts));
    const sk::test::TempProgramDir program;
    TempFolders dirs;
    for (const char* name : sk::kAuxiliaryFontFiles) {
        const fs::path file = program.file(std::string(name) + ".ttf");
        ASSERT_TRUE(fs::exists(file)) << file;
        fs::copy_file(file, dirs.fontSource() / file.filename());
    }

    KovsysLibrary::Hooks hooks;
    hooks.refreshFontFolder = [](const fs::path&) {};
    KovsysLibrary lib(dirs.folders(), hooks);
    FontInstaller& fonts = lib.fonts();
    AppFontRegistry& registry = lib.registry();
    for (const AuxiliaryFont& f : kAuxiliaryFonts) {
        SCOPED_TRACE(f.file);
        ASSERT_TRUE(fonts.AddFontName(f.file)) << dirs.readLog();
        const std::string file = std::string(f.file) + ".ttf";
        EXPECT_EQ(registry.families(file), std::vector<std::string> { f.face });
        EXPECT_TRUE(QFontDatabase::families().contains(QString::fromLatin1(f.face)));
        EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(f.face))).family(), QString::fromLatin1(f.face));
        EXPECT_GT(inkOf(QString::fromLatin1(f.face), f.sample), 300);
        for (int b = 0x21; f.symbolsEveryByte && b <= 0xFF; ++b) {
            if (b != kSoftHyphen) {
                EXPECT_GT(inkOf(QString::fromLatin1(f.face), std::string(1, char(b))), 20) << "byte " << b;
            }
        }
    }
    for (const AuxiliaryFont& f : kAuxiliaryFonts) {
        SCOPED_TRACE(f.file);
        EXPECT_TRUE(fonts.UnloadFontName(f.file));
        EXPECT_FALSE(registry.isRegistered(std::string(f.file) + ".ttf"));
    }
    // "Zip4 Delivery Point" is also the face of ZIP.ttf, which this test never registered.
    for (const AuxiliaryFont& f : kAuxiliaryFonts)
        EXPECT_FALSE(QFontDatabase::families().contains(QString::fromLatin1(f.face))) << f.face;
    EXPECT_EQ(dirs.readLog(), "");
}

namespace {

struct SymbolSample {
    unsigned char byte;
    char32_t source; // the DejaVu character the map lays on that byte
};

struct SymbolFont {
    const char* file;
    const char* face;
    const char* dejaVuFile;
    double widthScale;
    std::vector<SymbolSample> samples;
};

const std::vector<SymbolFont>& symbolFonts()
{
    // Samples: the first and last byte, the handling symbols a label wants, and bytes whose
    // Windows-1252 character is not Latin-1 (0x80 is the euro sign, 0x81 and 0x90 undefined).
    static const std::vector<SymbolSample> handling = {
        { 0x21, U'\u21C8' },
        { 0x25, U'\u2602' },
        { 0x2F, U'\u26A0' },
        { 0x43, U'\u267B' },
        { 0x57, U'\u2702' },
        { 0x5B, U'\u2611' },
        { 0x80, U'\u270F' },
        { 0xE9, U'\u263A' },
        { 0xFF, U'\u2B22' },
    };
    static const std::vector<SymbolFont> fonts = {
        { "APPECNRG", "Stikora Symbols", "DejaVuSans.ttf", 1.0, handling },
        { "APPECSRG", "Stikora Symbols Small", "DejaVuSansCondensed.ttf", 1.0, handling },
        { "APPECWRG", "Stikora Symbols Wide", "DejaVuSans.ttf", 1.25, handling },
        { "THINGDNG", "Stikora Dingbats", "DejaVuSans.ttf", 1.0,
            { { 0x21, U'\u2701' }, { 0x22, U'\u2702' }, { 0x81, U'\u276D' }, { 0xCE, U'\u27BE' },
                { 0xFF, U'\u2698' } } },
        { "Apperg__", "Stikora Arrows", "DejaVuSans.ttf", 1.0,
            { { 0x21, U'\u2190' }, { 0x90, U'\u21FF' }, { 0x91, U'\u27F0' }, { 0xFF, U'\u23CF' } } },
        { "Appezrg_", "Stikora Shapes", "DejaVuSans.ttf", 1.0,
            { { 0x21, U'\u25A0' }, { 0x80, U'\u25FF' }, { 0x81, U'\u2500' }, { 0xFF, U'\u2592' } } },
    };
    return fonts;
}

quint32 glyphOf(const QRawFont& font, const QString& text)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    return glyphs.size() == 1 ? glyphs[0] : 0;
}

} // namespace

TEST(SymbolFonts, EveryByteMapsAtItsCharacterAndAtF000PlusByteToTheDejaVuGlyph)
{
    constexpr double kPixels = 200;
    for (const SymbolFont& f : symbolFonts()) {
        SCOPED_TRACE(f.file);
        const fs::path file = sk::test::builtProgramDir() / (std::string(f.file) + ".ttf");
        const QRawFont font(QString::fromStdString(file.string()), kPixels, QFont::PreferNoHinting);
        ASSERT_TRUE(font.isValid()) << file;
        EXPECT_EQ(font.familyName(), QString::fromLatin1(f.face));

        // Every byte 0x21..0xFF has an inked glyph, the same one at both code points.
        for (int b = 0x21; b <= 0xFF; ++b) {
            const QString typed = text1252(std::string(1, char(b)));
            const quint32 glyph = glyphOf(font, typed);
            EXPECT_NE(glyph, 0u) << "byte " << b;
            EXPECT_EQ(glyphOf(font, QString(QChar(char16_t(0xF000 + b)))), glyph) << "byte " << b;
            EXPECT_FALSE(font.pathForGlyph(glyph).isEmpty()) << "byte " << b;
        }

        // The sampled bytes carry the source glyph: same height, the width and advance scaled.
        const QString sourcePath = QString::fromLatin1(SK_DEJAVU_DIR "/") + QString::fromLatin1(f.dejaVuFile);
        const QRawFont source(sourcePath, kPixels, QFont::PreferNoHinting);
        ASSERT_TRUE(source.isValid()) << sourcePath.toStdString();
        for (const SymbolSample& s : f.samples) {
            SCOPED_TRACE(testing::Message() << "byte " << int(s.byte));
            const quint32 ours = glyphOf(font, text1252(std::string(1, char(s.byte))));
            const quint32 theirs = glyphOf(source, QString::fromUcs4(&s.source, 1));
            ASSERT_NE(theirs, 0u);
            const QRectF a = font.pathForGlyph(ours).boundingRect();
            const QRectF b = source.pathForGlyph(theirs).boundingRect();
            EXPECT_NEAR(a.height(), b.height(), 0.5);
            EXPECT_NEAR(a.top(), b.top(), 0.5);
            EXPECT_NEAR(a.width(), b.width() * f.widthScale, 0.5);
            EXPECT_NEAR(a.left(), b.left() * f.widthScale, 0.5);
            const qreal advanceOurs = font.advancesForGlyphIndexes(QList<quint32> { ours })[0].x();
            const qreal advanceTheirs = source.advancesForGlyphIndexes(QList<quint32> { theirs })[0].x();
            EXPECT_NEAR(advanceOurs, advanceTheirs * f.widthScale, 0.5);
        }
    }
}

namespace {

// Runs /usr/bin/python3 with `args`; the exit code and what it wrote on stderr.
std::pair<int, std::string> runPython(const QStringList& args)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), args);
    if (!python.waitForFinished(120000))
        return { -1, "python3 did not finish" };
    return { python.exitStatus() == QProcess::NormalExit ? python.exitCode() : -1,
        python.readAllStandardError().toStdString() };
}

} // namespace

TEST(SymbolFonts, TheGeneratorStopsWhenDejaVuLacksAMappedGlyphOrItsOutline)
{
    // A DejaVu folder whose DejaVu Sans lost the umbrella (U+2602) of the handling symbols:
    // first from its character map, then only its outline.
    static const char* kBreak = R"PY(
import sys
from fontTools.ttLib import TTFont
from fontTools.pens.ttGlyphPen import TTGlyphPen
source, target, how = sys.argv[1:]
font = TTFont(source)
glyph = font.getBestCmap()[0x2602]
if how == "unmapped":
    for table in font["cmap"].tables:
        table.cmap.pop(0x2602, None)
else:
    font["glyf"][glyph] = TTGlyphPen(None).glyph()
font.save(target)
)PY";
    const QString dejaVu = QString::fromLatin1(SK_DEJAVU_DIR);
    const QString script = QString::fromLatin1(SK_SOURCE_DIR "/tools/fonts/make_barcode_fonts.py");
    for (const char* how : { "unmapped", "empty" }) {
        SCOPED_TRACE(how);
        TempFolders dirs;
        const fs::path root = dirs.folders().configDir;
        const fs::path fontDir = root / "dejavu";
        const fs::path out = root / "out";
        fs::create_directories(fontDir);
        for (const char* kept : { "DejaVuSansMono.ttf", "DejaVuSansCondensed.ttf" })
            fs::create_symlink(fs::path(dejaVu.toStdString()) / kept, fontDir / kept);
        const auto [broke, brokeErr] = runPython(
            { QStringLiteral("-c"), QString::fromLatin1(kBreak), dejaVu + QStringLiteral("/DejaVuSans.ttf"),
                QString::fromStdString((fontDir / "DejaVuSans.ttf").string()), QString::fromLatin1(how) });
        ASSERT_EQ(broke, 0) << brokeErr;
        sk::test::writeFile(root / "glyphs.txt", "");

        const fs::path stamp = root / "fonts.stamp";
        const auto [code, err] = runPython({ script, QString::fromStdString((root / "glyphs.txt").string()),
            QString::fromStdString(out.string()), QString::fromStdString(fontDir.string()),
            QString::fromStdString(stamp.string()) });
        EXPECT_NE(code, 0);
        EXPECT_NE(err.find("U+2602"), std::string::npos) << err;
        EXPECT_NE(err.find("APPECNRG.ttf"), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(stamp)) << "a failed run leaves the build step to run again";
    }
}
