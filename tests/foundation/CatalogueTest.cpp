/*
 * Checks the shipped message catalogue: its size, that every message number the programs use has
 * usable text, and the leading and trailing blanks that let texts be joined. It then checks how
 * LoadCatalogue picks a file: a file named from the locale's three-letter abbreviation first, then
 * KOV3.MSG. When nothing can be loaded, the catalogue ends up empty and a message with the path is
 * still shown.
 */
#include "model/MessageCatalogue.h"
#include "model/Reporter.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace fs = std::filesystem;
using namespace sk;

namespace {

// Loads straight from the source tree, so the test checks the file as stored rather than a built
// copy.
MessageCatalogue shipped()
{
    MessageCatalogue c;
    EXPECT_TRUE(c.loadFile(fs::path(SK_SOURCE_DIR) / "data/program/KOV3.MSG"));
    return c;
}

} // namespace

TEST(ShippedCatalogue, EveryMessageTheProgramsUseHasAText)
{
    const MessageCatalogue c = shipped();
    // One numbered message per non-comment line, counting from 0.
    EXPECT_EQ(c.size(), 247) << "numbers 0 to 246, one line each";
    // Every number the programs show, caption or label with.
    const int used[] = { 0, 1, 2, 3, 4, 5, 7, 10, 14, 15, 16, 17, 18, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,
        32, 35, 37, 39, 40, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61,
        62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 78, 79, 80, 81, 82, 83, 84, 85, 86, 90, 112,
        116, 117, 118, 119, 120, 124, 125, 126, 127, 152, 153, 154, 155, 156, 157, 158, 159, 160, 163, 165,
        166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 180, 181, 182, 183, 184, 185, 186,
        187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206,
        207, 208, 209, 210, 211, 212, 213, 220, 221, 222, 223, 224, 225, 226, 227, 228, 231, 232, 233, 234,
        235, 241, 242, 243, 244, 245, 246 };
    // Each used text must be non-empty, must not be a "not used" placeholder, and must be at most
    // 255 characters long.
    for (int n : used) {
        EXPECT_FALSE(c.text(n).empty()) << n;
        EXPECT_EQ(c.text(n).find("not used"), std::string::npos) << n;
        EXPECT_LE(c.text(n).size(), 255u) << n;
    }
    // Texts followed directly by a detail (a value, a name, a number) end so the detail reads on.
    for (int n : { 0, 17, 23, 25, 30, 31, 37, 39, 49, 50, 66, 67, 68, 79, 180, 235, 242, 244 }) {
        const std::string& t = c.text(n);
        EXPECT_TRUE(t.back() == ' ') << n << ": \"" << t << '"';
    }
    // Words appended to other texts start with a blank.
    for (int n :
        { 72, 165, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178, 182, 221, 222, 228, 231, 234 })
        EXPECT_EQ(c.text(n).front(), ' ') << n;
    // The undo caption is built by joining texts 220, 222 and 231, with no separator.
    EXPECT_EQ(c.text(220) + c.text(222) + c.text(231), "&Undo Text Creation");
    EXPECT_EQ(c.text(118), "OK");
    EXPECT_EQ(c.text(119), "Cancel");
}

TEST(CatalogueLoading, LocalisedFileFirstThenTheShippedOne)
{
    struct Case {
        QLocale locale;
        const char* abbreviation;
    };
    // The C locale and any language without a mapping give the empty abbreviation, which
    // LocalisedCatalogueName turns into the shipped KOV3.MSG.
    for (const Case& c : { Case { QLocale(QLocale::English, QLocale::UnitedStates), "ENU" },
             Case { QLocale(QLocale::English, QLocale::UnitedKingdom), "ENG" },
             Case { QLocale(QLocale::German, QLocale::Germany), "DEU" },
             Case { QLocale(QLocale::German, QLocale::Switzerland), "DES" },
             Case { QLocale(QLocale::French, QLocale::France), "FRA" },
             Case { QLocale(QLocale::French, QLocale::Canada), "FRC" },
             Case { QLocale(QLocale::Spanish, QLocale::Spain), "ESN" }, Case { QLocale::c(), "" },
             Case { QLocale(QLocale::Zulu), "" } })
        EXPECT_EQ(LanguageAbbreviation(c.locale), c.abbreviation) << c.locale.name().toStdString();
    EXPECT_EQ(LocalisedCatalogueName("DEU"), "KOV3.DEU");
    EXPECT_EQ(LocalisedCatalogueName(""), "KOV3.MSG");

    sk::test::TempProgramDir dir;
    dir.write("KOV3.MSG", "{ shipped\nnull\neins\n");
    // Lines starting with "{" are comments and take no number, so "null DE" is message 0 even with
    // two comment lines before it.
    dir.write("KOV3.DEU", "{ deutsch\n{ zweiter Kommentar\nnull DE\neins DE\n");
    MessageCatalogue catalogue;
    RecordingPresenter presenter;
    Reporter reporter(catalogue, presenter);

    ASSERT_TRUE(LoadCatalogue(catalogue, dir.path(), "DEU", reporter));
    EXPECT_EQ(catalogue.text(0), "null DE");
    EXPECT_EQ(catalogue.text(1), "eins DE");
    // There is no KOV3.FRA, so loading falls back to KOV3.MSG and replaces the German texts.
    ASSERT_TRUE(LoadCatalogue(catalogue, dir.path(), "FRA", reporter));
    EXPECT_EQ(catalogue.text(1), "eins");
    ASSERT_TRUE(LoadCatalogue(catalogue, dir.path(), "", reporter));
    EXPECT_EQ(catalogue.text(0), "null");
    // A fallback to the shipped file shows no message.
    EXPECT_TRUE(presenter.shown.empty());
}

TEST(CatalogueLoading, MissingOrEmptyCatalogueStillShowsDetails)
{
    sk::test::TempProgramDir dir;
    // Neither KOV3.MSG nor KOV3.ENU exists, so loading fails.
    fs::remove(dir.file("KOV3.MSG"));
    MessageCatalogue catalogue;
    catalogue.loadText("old\n");
    RecordingPresenter presenter;
    Reporter reporter(catalogue, presenter);

    EXPECT_FALSE(LoadCatalogue(catalogue, dir.path(), "ENU", reporter));
    // A failed load also throws away the text loaded earlier.
    EXPECT_EQ(catalogue.size(), 0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    // The path can still be shown, even though the catalogue now holds no texts.
    EXPECT_EQ(presenter.shown[0].text, "Cannot load " + (dir.path() / "KOV3.MSG").string());

    // Message 31 has no text, so the box shows just the detail and an empty caption.
    reporter.ShowMessageBox(31, "/data/missing.txt");
    EXPECT_EQ(presenter.shown.back().text, "/data/missing.txt");
    EXPECT_EQ(presenter.shown.back().caption, "");

    // A directory in the catalogue's place counts as missing; an empty file is an empty catalogue.
    fs::create_directory(dir.file("KOV3.MSG"));
    EXPECT_FALSE(LoadCatalogue(catalogue, dir.path(), "", reporter));
    fs::remove(dir.file("KOV3.MSG"));
    dir.write("KOV3.MSG", "");
    // An empty file counts as a successful load, and every number then gives an empty text.
    EXPECT_TRUE(LoadCatalogue(catalogue, dir.path(), "", reporter));
    EXPECT_EQ(catalogue.size(), 0);
    EXPECT_EQ(catalogue.text(246), "");
    // Lines holding only CRLF-ended comments add no messages.
    dir.write("KOV3.MSG", std::string("{only comments\r\n{\r\n"));
    EXPECT_TRUE(LoadCatalogue(catalogue, dir.path(), "", reporter));
    EXPECT_EQ(catalogue.size(), 0);
}
