/*
 * Helpers that give each font test a private folder tree and a font registry that only counts
 * registrations. TempFolders creates just the configuration and program folders; the documents and
 * user font folders appear only when the code under test or a test makes them. RecordingRegistry
 * files every registration under fontRegistryKey of the file name, so case-different spellings
 * share one count and a file added twice must be removed twice. writeBarFontFixture builds a real
 * TrueType file by running python3 with fontTools. inkedPixels renders text into a white image and
 * counts dark pixels, so a face whose glyphs draw gives a large count and a missing face gives
 * about zero.
 */
#include "KovsysTestSupport.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace sk::kovsys::test {

// The root is the QTemporaryDir's folder, which QTemporaryDir removes again when the object is
// destroyed.
TempFolders::TempFolders()
{
    const fs::path root = dir_.path().toStdString();
    folders_.configDir = root / "config";
    folders_.documentsDir = root / "documents";
    folders_.userFontDir = root / "fonts";
    folders_.programDir = root / "program";
    // Only configuration and program are created; readLog relies on an empty read when the
    // documents folder does not exist yet.
    fs::create_directories(folders_.configDir);
    fs::create_directories(folders_.programDir);
}

void TempFolders::writeConfig(const std::string& text) const
{
    // Binary mode writes the text byte for byte.
    std::ofstream(folders_.configFile(), std::ios::binary) << text;
}

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A missing file leaves the stream failed, and the range is then empty, so the result is "".
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::string TempFolders::readLog() const
{
    return readText(folders_.documentsDir / "KOCFG.LOG");
}

void TempFolders::touchFonts(const std::vector<std::string>& fileNames) const
{
    for (const auto& n : fileNames)
        std::ofstream(folders_.programDir / n, std::ios::binary) << "font";
}

FontRegistration RecordingRegistry::add(const fs::path& file)
{
    // The counter goes up on failed adds as well.
    ++adds;
    if (!fs::exists(file))
        return { 2, "No such file or directory: " + file.string() };
    ++counts_[fontRegistryKey(file.filename().string())];
    return {};
}

bool RecordingRegistry::remove(const std::string& fileName)
{
    // Every call is counted, including removes that find nothing, which is what the AutoLoad
    // test's zero count relies on.
    ++removes;
    auto it = counts_.find(fontRegistryKey(fileName));
    if (it == counts_.end() || it->second == 0)
        return false;
    // The entry is erased at zero, so registered() lists only names still registered.
    if (--it->second == 0)
        counts_.erase(it);
    return true;
}

bool RecordingRegistry::isRegistered(const std::string& fileName) const
{
    return count(fileName) > 0;
}

int RecordingRegistry::count(const std::string& fileName) const
{
    auto it = counts_.find(fontRegistryKey(fileName));
    return it == counts_.end() ? 0 : it->second;
}

std::vector<std::string> RecordingRegistry::registered() const
{
    std::vector<std::string> out;
    // std::map keeps the keys sorted.
    for (const auto& [name, n] : counts_)
        out.push_back(name);
    return out;
}

bool writeBarFontFixture(const fs::path& file, const std::string& family)
{
    // Units are 1000 per em. Glyph "bar" is a 500-wide, 800-high filled rectangle on an advance of
    // 1000, mapped from code 0x31, while space and .notdef are empty outlines.
    static const char* kScript = R"PY(
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
out, family = sys.argv[1], sys.argv[2]
fb = FontBuilder(1000, isTTF=True)
fb.setupGlyphOrder([".notdef", "space", "bar"])
fb.setupCharacterMap({0x20: "space", 0x31: "bar"})
def bar(width):
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0)); pen.lineTo((0, 800)); pen.lineTo((width, 800)); pen.lineTo((width, 0)); pen.closePath()
    return pen.glyph()
fb.setupGlyf({".notdef": TTGlyphPen(None).glyph(), "space": TTGlyphPen(None).glyph(), "bar": bar(500)})
fb.setupHorizontalMetrics({".notdef": (500, 0), "space": (500, 0), "bar": (1000, 0)})
fb.setupHorizontalHeader(ascent=800, descent=-200)
fb.setupNameTable({"familyName": family, "styleName": "Regular"})
fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
fb.setupPost()
fb.save(out)
)PY";
    QProcess python;
    // With -c, the script sees the output path as sys.argv[1] and the family as sys.argv[2].
    python.start("/usr/bin/python3",
        { "-c", kScript, QString::fromStdString(file.string()), QString::fromStdString(family) });
    // A missing interpreter fails to start, and one that hangs fails to finish; both return false.
    if (!python.waitForStarted(10000) || !python.waitForFinished(60000))
        return false;
    return python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0 && fs::exists(file);
}

int inkedPixels(const QString& family, const QString& text)
{
    // Each character gets 110 pixels of width plus a 20-pixel margin; the 80-pixel face sits on a
    // baseline at y 110.
    QImage image(int(text.size()) * 110 + 20, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font(family);
    font.setPixelSize(80);
    // NoFontMerging stops Qt from borrowing missing glyphs from another face, so only this face's
    // own glyphs can add ink.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::NoAntialias));
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(10, 110, text);
    p.end();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace sk::kovsys::test
