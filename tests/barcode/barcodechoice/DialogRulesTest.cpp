// The rules the barcode dialog's controls follow, the font registration around it and the advisor.
#include "barcode/BarcodeFontLoading.h"
#include "barcode/Bcfntctl.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace sk;

namespace {

// Builds the dialog state the way opening a field does: flags into a tOptsCtl, Load with the type,
// then LoadPdf so the PDF417 settings land on top of what Load set. The braces for pdf give
// eccValue, ratio, rowHeightValue, columns, rows, as the saved values below show (10, 12 comes
// back as 12 rows and 10 columns).
TBarcodeChoice opened(FieldType type, std::initializer_list<Option> flags = {}, Pdf417Settings pdf = {})
{
    tOptsCtl o;
    for (Option x : flags)
        o.set(x);
    TBarcodeChoice choice;
    choice.Load(type, 2, o, 36, 0);
    choice.LoadPdf(pdf);
    return choice;
}

} // namespace

TEST(BarcodeDialogRules, Pdf417DimensionsNeverPassTheCodewordLimit)
{
    // 30 x 30 is 900 codewords; raising columns to 40 cuts rows to 928 / 40 = 23, rounded down,
    // 920 in all.
    TBarcodeChoice c = opened(FieldType::Pdf417, {}, { 0, 20, 3, 30, 30 });
    ASSERT_FALSE(c.choices().automatic) << "a row height below 1001 opens with Automatic unticked";
    EXPECT_TRUE(c.controls().pdfDimensionsEnabled);
    c.SetColumns(40);
    EXPECT_EQ(c.choices().rows, 23) << "30 rows x 40 columns is over 928";
    EXPECT_EQ(c.choices().columns, 40);

    struct Case {
        int rows, changedColumns, rowsAfter;
    } cases[] = { { 400, 7, 132 }, { 400, 3, 309 }, { 30, 20, 30 }, { 400, 0, 400 } };
    for (const Case& k : cases) {
        TBarcodeChoice t = opened(FieldType::Pdf417, {}, { 0, 20, 3, 1, 1 });
        t.SetRows(k.rows);
        t.SetColumns(k.changedColumns);
        EXPECT_EQ(t.choices().rows, k.rowsAfter) << k.rows << " x " << k.changedColumns;
        EXPECT_LE(t.choices().rows * t.choices().columns, kMaxPdf417Codewords);
    }

    // A rowHeightValue of 1003 opens with Automatic ticked, which replaces the stored 5 x 5 with
    // 90 rows and 30 columns, locks the dimension fields and shows the ratio group.
    TBarcodeChoice automatic = opened(FieldType::Pdf417, {}, { 0, 20, 1003, 5, 5 });
    EXPECT_EQ(automatic.choices().rows, 90);
    EXPECT_EQ(automatic.choices().columns, 30);
    EXPECT_FALSE(automatic.controls().pdfDimensionsEnabled);
    EXPECT_TRUE(automatic.controls().ratioGroupVisible);
    automatic.SetColumns(40);
    EXPECT_EQ(automatic.choices().rows, 90) << "with Automatic ticked the counts are not held to 928";
}

TEST(BarcodeDialogRules, Pdf417ErrorControlAndRatioRoundTrip)
{
    // eccValue 15 opens as a plain value, while 1004 below opens as Level 4 and saves back as
    // 1004. Switching to Level clamps 15 to 8; switching back lets values reach 400, and 500 is
    // clamped to that.
    TBarcodeChoice c = opened(FieldType::Pdf417, {}, { 15, 20, 1003, 0, 0 });
    EXPECT_FALSE(c.choices().errorLevel);
    EXPECT_EQ(c.choices().errorValue, 15);
    c.ChooseErrorLevel(true);
    EXPECT_EQ(c.choices().errorValue, 8) << "Level allows 0..8";
    c.SetErrorValue(500);
    EXPECT_EQ(c.choices().errorValue, 8);
    c.ChooseErrorLevel(false);
    c.SetErrorValue(500);
    EXPECT_EQ(c.choices().errorValue, 400);

    TBarcodeChoice r = opened(FieldType::Pdf417, {}, { 1004, 99, 1002, 0, 0 });
    EXPECT_TRUE(r.choices().errorLevel);
    EXPECT_EQ(r.choices().errorValue, 4);
    EXPECT_EQ(r.choices().rowHeight, 2);
    // Two steps from 99 end at 100, so the ratio goes no higher; RatioText shows tenths divided by
    // ten with two decimals.
    r.RatioWider();
    r.RatioWider();
    EXPECT_EQ(r.choices().ratioTenths, 100);
    EXPECT_EQ(RatioText(r.choices().ratioTenths), "10.00:1");
    // With Level and Automatic on, SavePdf writes 1004 and 1002 back as they were loaded and
    // stores the automatic 90 x 30.
    const Pdf417Settings saved = r.SavePdf();
    EXPECT_EQ(saved.eccValue, 1004);
    EXPECT_EQ(saved.ratio, 100);
    EXPECT_EQ(saved.rowHeightValue, 1002);
    EXPECT_EQ(saved.rows, 90);
    EXPECT_EQ(saved.columns, 30);

    // rowHeightValue 3 keeps Automatic off; RatioTaller at 1 stays at 1, and SavePdf returns the
    // manual 12 rows and 10 columns unchanged.
    TBarcodeChoice low = opened(FieldType::Pdf417, {}, { 0, 1, 3, 10, 12 });
    low.RatioTaller();
    EXPECT_EQ(low.choices().ratioTenths, 1);
    EXPECT_EQ(RatioText(2), "0.20:1");
    const Pdf417Settings fixed = low.SavePdf();
    EXPECT_EQ(fixed.rowHeightValue, 3);
    EXPECT_EQ(fixed.rows, 12);
    EXPECT_EQ(fixed.columns, 10);
}

TEST(BarcodeDialogRules, Code128ModeAndSubsetExcludeEachOther)
{
    // Subset B Only and the Code 128 mode exclude each other: ticking subset B forces Standard and
    // disables the mode, and choosing UCC/EAN-128 clears subset B and disables it. An SCC14 flag
    // opens in the shipping-container mode with the subset disabled.
    TBarcodeChoice c = opened(FieldType::Code128, { std128, SubSetABC });
    EXPECT_TRUE(c.controls().code128ModeEnabled);
    EXPECT_TRUE(c.controls().code128SubsetEnabled);
    c.ChooseSubsetBOnly(true);
    EXPECT_EQ(c.choices().code128Mode, Code128Choice::Standard);
    EXPECT_FALSE(c.controls().code128ModeEnabled);
    c.ChooseSubsetBOnly(false);
    EXPECT_TRUE(c.controls().code128ModeEnabled);
    c.ChooseCode128Mode(Code128Choice::UccEan128);
    EXPECT_FALSE(c.choices().subsetBOnly);
    EXPECT_FALSE(c.controls().code128SubsetEnabled);

    TBarcodeChoice scc = opened(FieldType::Code128, { SCC14 });
    EXPECT_EQ(scc.choices().code128Mode, Code128Choice::ShippingContainer);
    EXPECT_FALSE(scc.controls().code128SubsetEnabled);
}

TEST(BarcodeDialogRules, TypeChoiceSetsSizeDensityAndVisibility)
{
    TBarcodeChoice c = opened(FieldType::Code39, { UPS });
    EXPECT_TRUE(c.controls().sizeVisible);
    // With UPS in the options, switching to I 2 of 5 sets the shipping container, fixes density 5
    // and hides the density choice until shipping is turned off.
    c.ChooseType(FieldType::I2of5);
    EXPECT_TRUE(c.choices().upsShipping) << "UPS in the option set forces the shipping container";
    EXPECT_EQ(c.choices().density, 5);
    EXPECT_FALSE(c.controls().densityVisible);
    c.ChooseI25Shipping(false);
    EXPECT_TRUE(c.controls().densityVisible);

    // The size survives a switch to PDF417, but Zip resets it to 19 and hides both size and
    // density.
    c.choices().pointSize = 50;
    c.ChooseType(FieldType::Pdf417);
    EXPECT_EQ(c.choices().pointSize, 50) << "choosing PDF417 leaves the size";
    EXPECT_FALSE(c.controls().sizeVisible);
    EXPECT_TRUE(c.controls().densityVisible);
    c.ChooseType(FieldType::Zip);
    EXPECT_EQ(c.choices().pointSize, 19);
    EXPECT_FALSE(c.controls().sizeVisible);
    EXPECT_FALSE(c.controls().densityVisible);
    EXPECT_EQ(opened(FieldType::Pdf417).choices().pointSize, 36) << "a PDF417 field opens at 36";

    struct Item {
        int item, code;
    } items[] = { { 0, 1 }, { 1, 2 }, { 2, 5 }, { 3, 3 }, { 4, 4 } };
    for (const Item& i : items) {
        EXPECT_EQ(DensityCodeOfItem(i.item), i.code);
        EXPECT_EQ(DensityItemOfCode(i.code), i.item);
    }
    EXPECT_EQ(DensityItemOfCode(0), 1);
    EXPECT_EQ(DensityItemOfCode(6), 1);
    EXPECT_EQ(DensityCaptions(FieldType::Code39)[3], "B-3/B-10");
    EXPECT_EQ(DensityCaptions(FieldType::Code39)[4], "B-4");
    EXPECT_EQ(DensityCaptions(FieldType::Code93)[3], "Alt 1");
}

TEST(BarcodeDialogRules, OkKeepsThePdf417FontHeight)
{
    tOptsCtl o;
    TBarcodeChoice c;
    c.Load(FieldType::Pdf417, 2, o, 48, 0);
    std::string face;
    int height = 48, rotation = 0;
    // Save fills face, height and rotation as out parameters; for PDF417 the height given to Load
    // comes back unchanged.
    c.Save(o, face, height, rotation, 0);
    EXPECT_EQ(height, 48);
    EXPECT_EQ(face, "PDF417 Medium LJ4");
}

namespace {

// Records every hook call in order as text; three switches set what the two settings hooks and the
// single-font load report.
struct FontCalls {
    std::vector<std::string> calls;
    bool smart = true;
    bool loadSucceeds = true;
    bool autoLoad = true;

    BarcodeFontHooks hooks()
    {
        BarcodeFontHooks h;
        h.autoLoadBarCodeFonts = [this] { return autoLoad; };
        h.smartFontLoading = [this] { return smart; };
        // The bool prints as 0 or 1, so "load 2 2 1 0" is the four arguments in order.
        h.loadFontIfNotAlready = [this](int s, int d, int c, bool m) {
            calls.push_back("load " + std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(c)
                + " " + std::to_string(m));
            return loadSucceeds;
        };
        h.addAllFonts = [this](int c, bool) {
            calls.push_back("addAll " + std::to_string(c));
            return true;
        };
        h.addFontName = [this](std::string_view n) {
            calls.push_back("add " + std::string(n));
            return true;
        };
        h.unloadAllFonts = [this](int c, bool) {
            calls.push_back("unloadAll " + std::to_string(c));
            return true;
        };
        h.unloadFontName = [this](std::string_view n) {
            calls.push_back("unload " + std::string(n));
            return true;
        };
        h.fontsChanged = [this] { calls.push_back("broadcast"); };
        return h;
    }
};

} // namespace

TEST(BarcodeFontRegistration, SmartLoadingFallsBackToBitmapMode)
{
    struct Case {
        const char* name;
        bool smart, succeeds, trueType;
        std::string first;
        bool trueTypeAfter;
    } cases[] = {
        { "smart, font found", true, true, true, "load 2 2 1 0", true },
        { "smart, font missing", true, false, true, "load 2 2 1 0", false },
        { "all fonts", false, true, true, "addAll 1", true },
        { "bitmap template", true, true, false, "add OCRBMARG", false },
    };
    // Smart loading asks for one font, passing the template's second field third, and on failure
    // drops the template to Bitmap mode; without it addAll gets that field; a Bitmap template adds
    // OCRBMARG first. Every path then adds nine names and broadcasts last.
    for (const Case& k : cases) {
        FontCalls f;
        f.smart = k.smart;
        f.loadSucceeds = k.succeeds;
        BarcodeFontTemplate label { k.trueType, 1 };
        EXPECT_TRUE(RegisterBarcodeFonts(f.hooks(), label)) << k.name;
        ASSERT_FALSE(f.calls.empty());
        EXPECT_EQ(f.calls.front(), k.first) << k.name;
        EXPECT_EQ(label.trueTypeMode, k.trueTypeAfter) << k.name;
        // The prefix "add " with its space leaves out "addAll", so only named adds count.
        EXPECT_EQ(std::count_if(f.calls.begin(), f.calls.end(),
                      [](const std::string& c) { return c.rfind("add ", 0) == 0; }),
            9)
            << k.name;
        EXPECT_EQ(f.calls.back(), "broadcast") << k.name;
    }

    // When autoLoad reports false, registration returns false before any other hook is called.
    FontCalls off;
    off.autoLoad = false;
    BarcodeFontTemplate label { true, 0 };
    EXPECT_FALSE(RegisterBarcodeFonts(off.hooks(), label));
    EXPECT_TRUE(off.calls.empty()) << "the command-line switch keeps the fonts out";

    FontCalls end;
    // Unregistering makes ten calls: unloadAll with the given value, then nine named unloads
    // ending with Currency.
    UnregisterBarcodeFonts(end.hooks(), 3);
    ASSERT_EQ(end.calls.size(), 10u);
    EXPECT_EQ(end.calls[0], "unloadAll 3");
    EXPECT_EQ(end.calls[9], "unload Currency");
}

TEST(BarcodeFontRegistration, ChosenFontIsAskedForOnlyInTrueTypeMode)
{
    FontCalls f;
    f.loadSucceeds = false;
    BarcodeFontTemplate label { true, 0 };
    // In TrueType mode a failed load returns false and switches the template to Bitmap, so the
    // next call returns true without calling the hook.
    EXPECT_FALSE(LoadChosenFont(f.hooks(), label, 4, 1));
    EXPECT_EQ(f.calls, std::vector<std::string> { "load 4 1 0 0" });
    EXPECT_FALSE(label.trueTypeMode);
    EXPECT_TRUE(LoadChosenFont(f.hooks(), label, 4, 1));
    EXPECT_EQ(f.calls.size(), 1u) << "Bitmap mode needs no font";
}

TEST(BarcodeAdvisor, ChoicesFollowTheDataDescription)
{
    using V = std::vector<std::string>;
    struct Case {
        AdvisorQuestion q;
        V choices;
    } cases[] = {
        { { false, false, false, true }, { "UPC/EAN" } },
        { { false, false, false, false }, { "i 2 of 5", "UPC/EAN", "Codabar", "MSI" } },
        { { false, true, true, false }, {} },
        { { true, true, false, true }, { "Code 39" } },
        { { true, true, true, false }, {} },
        { { true, false, true, false }, { "ASCII C39", "Code 128", "Code 93" } },
        { { true, false, false, true }, { "Code 39", "ASCII C39", "Code 128", "Code 93" } },
    };
    for (const Case& k : cases)
        EXPECT_EQ(AdvisorChoices(k.q), k.choices);
    EXPECT_EQ(AdvisorDetailMessages("ASCII C39"), (std::vector<int> { 42, 72 }));
    EXPECT_EQ(AdvisorDetailMessages("i 2 of 5"), (std::vector<int> { 43 }));
    EXPECT_FALSE(AdvisorUpperCaseEnabled({ false, false, false, false }));
    EXPECT_FALSE(AdvisorFixedLengthEnabled({ true, false, false, false }));
}

TEST(BarcodeDialogRules, HriFontLabelAndSizes)
{
    const test::RecordingReporter r;
    // Dialog size and field height convert both ways, 10 to 13 and back; the label joins face,
    // size with "pt" and the style names, or Regular when no style bit is set.
    EXPECT_EQ(HriFontDialogSize(10), 13);
    EXPECT_EQ(HriHeightFromDialogSize(13), 10);
    EXPECT_EQ(HriFontLabel("Arial", 12, StyleBold | StyleItalic, r.catalogue), "Arial 12pt Bold Italic");
    EXPECT_EQ(HriFontLabel("Arial", 9, 0, r.catalogue), "Arial 9pt Regular");
}

namespace {

// Stands in for the system-support library's binding.
struct FakeBinding {
    std::vector<std::string> calls;
    bool AutoLoadBarCodeFonts() { return true; }
    bool SmartFontLoading() { return false; }
    bool LoadFontIfNotAlready(int, int, int, bool) { return true; }
    bool AddAllFonts(int c, bool) { return record("addAll " + std::to_string(c)); }
    bool AddFontName(std::string_view n) { return record("add " + std::string(n)); }
    bool UnloadAllFonts(int c, bool) { return record("unloadAll " + std::to_string(c)); }
    bool UnloadFontName(std::string_view n) { return record("unload " + std::string(n)); }
    bool record(std::string call)
    {
        calls.push_back(std::move(call));
        return true;
    }
};

} // namespace

TEST(BarcodeFontRegistration, HooksOverALibraryBinding)
{
    FakeBinding kovsys;
    BarcodeFontTemplate label { true, 5 };
    // SmartFontLoading is false, so registration takes the addAll path with the template's 5 and
    // then nine named adds: ten recorded calls, Currency last.
    EXPECT_TRUE(RegisterBarcodeFonts(BarcodeFontHooksFor(kovsys), label));
    ASSERT_EQ(kovsys.calls.size(), 10u);
    EXPECT_EQ(kovsys.calls[0], "addAll 5");
    EXPECT_EQ(kovsys.calls[9], "add Currency");
}
