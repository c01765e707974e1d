// The "Select Bar Code" window driven as a user drives it: controls found by their accessible
// names, OK through the one entry every caller uses, and the preview read back by ZXing-C++.
#include "barcode/FontFace.h"
#include "barcode/ui/BarcodeFontDialog.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

#include <functional>

using namespace sk;

namespace {

// The result of one decode. When ok is false no symbol was found, and format and text stay empty.
struct Decoded {
    bool ok = false;
    std::string format, text;
};

Decoded decode(const QImage& image, ZXing::BarcodeFormats formats, bool addOn = false)
{
    // ZXing reads an 8-bit luminance buffer, so the preview is converted to greyscale first.
    // bytesPerLine is passed as the stride because Qt may pad each scanline.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(
        grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(formats);
    // Downscaling is turned off so the preview is read at its own resolution.
    hints.setTryDownscale(false);
    // With addOn set, the reading must include a supplement, so an EAN symbol without one fails to
    // decode. Otherwise any add-on is ignored.
    hints.setEanAddOnSymbol(addOn ? ZXing::EanAddOnSymbol::Require : ZXing::EanAddOnSymbol::Ignore);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    Decoded d;
    d.ok = r.isValid();
    if (d.ok) {
        d.format = ZXing::ToString(r.format());
        // The text is built from the raw result bytes. For EAN-13 with a supplement, it contains
        // the main digits, a space, and the add-on digits.
        d.text.assign(r.bytes().begin(), r.bytes().end());
    }
    return d;
}

// The one control named `name` below `root` (the option pages repeat names, so callers look
// inside the page that shows).
template <typename W> W* control(QWidget* root, const QString& name)
{
    W* found = nullptr;
    for (W* w : root->findChildren<W*>())
        if (w->accessibleName() == name && w->window() == root->window()) { // not in a child window
            // A second match records a failure, but the loop goes on and returns the last match.
            EXPECT_EQ(found, nullptr) << "two controls named " << name.toStdString();
            found = w;
        }
    // After recording the failure the function returns null. click checks for that, while direct
    // callers would dereference null.
    EXPECT_NE(found, nullptr) << "no control named " << name.toStdString();
    return found;
}

QWidget* page(TBARCODEFONT2& dialog)
{
    // The option page is the current widget of the stack named "OptionsNotebook". Searching inside
    // that page keeps the repeated names on hidden pages out of the search.
    return dialog.findChild<QStackedWidget*>("OptionsNotebook")->currentWidget();
}

// A mouse click on a shown button, once the layouts caught up with what the last change showed.
// Radio buttons and check boxes take clicks only on their mark and caption: click near the mark.
void click(QWidget* root, const QString& name)
{
    // Processing events first lets the show and hide changes from the previous click take effect,
    // so isVisible and the button's geometry are current.
    QCoreApplication::processEvents();
    auto* b = control<QAbstractButton>(root, name);
    if (!b)
        return;
    EXPECT_TRUE(b->isVisible()) << name.toStdString() << " is hidden";
    const bool marked = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
    // For a radio button 100 wide and 20 high, the click lands at (8, 10), on the mark. A narrower
    // button is clicked at half its width. Other buttons are clicked at their centre.
    const QPoint at = marked ? QPoint(std::min(8, b->width() / 2), b->height() / 2) : b->rect().center();
    QTest::mouseClick(b, Qt::LeftButton, {}, at);
}

// The density table is loaded from the built program directory. fontCalls records each font hook
// call as text, so tests can check the order and count of registrations.
struct DialogFixture : ::testing::Test {
    test::RecordingReporter reporter;
    DensityTable table;
    BarcodeFontTemplate label { true, 0 };
    std::vector<std::string> fontCalls;

    DialogFixture() { table.load(test::builtProgramDir() / kDensityFileName); }

    BarcodeFontHooks hooks()
    {
        BarcodeFontHooks h;
        h.smartFontLoading = [] { return true; };
        // Each hook reports success and records its arguments. For example, size 4, density 1 and
        // class 0 are recorded as "load 4 1 0".
        h.loadFontIfNotAlready = [this](int s, int d, int c, bool) {
            fontCalls.push_back(
                "load " + std::to_string(s) + " " + std::to_string(d) + " " + std::to_string(c));
            return true;
        };
        h.addFontName = [this](std::string_view n) {
            fontCalls.push_back("add " + std::string(n));
            return true;
        };
        h.unloadAllFonts = [this](int c, bool) {
            fontCalls.push_back("unloadAll " + std::to_string(c));
            return true;
        };
        h.unloadFontName = [this](std::string_view n) {
            fontCalls.push_back("unload " + std::string(n));
            return true;
        };
        return h;
    }

    // Runs the entry as the menu does; `drive` acts on the open dialog, then OK (or Cancel).
    bool run(TBARCODEFONT2& dialog, pFastRec& field, const std::function<void()>& drive, bool ok = true)
    {
        // The zero-delay timer fires only once ShowSelectBarCode has started the dialog's modal
        // loop. drive therefore acts on the open dialog and then closes it with OK or Cancel.
        // Without the timer, the call would block waiting for input.
        QTimer::singleShot(0, &dialog, [&] {
            drive();
            click(&dialog, ok ? "OK" : "Cancel");
        });
        // The tests expect true after OK and false after Cancel.
        return ShowSelectBarCode(dialog, field, 0);
    }
};

pFastRec barcodeField(FieldType type, std::string data)
{
    pFastRec f;
    f.type = type;
    f.density = Density::Medium;
    // Every field starts with a Code 39 face, whatever its type, so tests can check that OK
    // replaces the face with one for the chosen symbology.
    f.mainFont = { "Code 39 Medium LJ4", 24, 0, kBlack, 0 };
    f.hriFont = { "Arial", 10, 0, kBlack, 0 };
    f.data = std::move(data);
    return f;
}

} // namespace

TEST_F(DialogFixture, Code128WithHumanReadableOnTop)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    pFastRec field = barcodeField(FieldType::Code39, "ABC-123");
    field.options.set(hriC39bot);
    Decoded shown;
    ASSERT_TRUE(run(dialog, field, [&] {
        click(&dialog, "Code 128");
        EXPECT_EQ(page(dialog)->accessibleName(), "Code 128");
        click(&dialog, "High");
        // The HRI position block stays hidden until this box is ticked, which is checked on the
        // next line.
        click(page(dialog), "Include Human Readable");
        EXPECT_TRUE(control<QGroupBox>(page(dialog), "Position")->isVisible())
            << "the HRI block shows once ticked";
        click(page(dialog), "Top");
        click(page(dialog), "Center");
        EXPECT_EQ(control<QLabel>(&dialog, "Description")->text().toStdString(), reporter.catalogue.text(44));
        // The preview is decoded while the dialog is still open, before OK saves anything.
        shown = decode(dialog.previewImage(), ZXing::BarcodeFormat::Code128);
    }));
    EXPECT_TRUE(shown.ok) << "the preview shows a readable symbol";
    EXPECT_EQ(shown.text, "ABC-123");
    EXPECT_EQ(field.type, FieldType::Code128);
    EXPECT_EQ(field.density, Density::High);
    EXPECT_EQ(field.mainFont.name, "Code 128 High LJ4");
    EXPECT_EQ(field.mainFont.height, 24);
    for (Option o : { std128, SubSetABC, hri128top, hri128ctr })
        EXPECT_TRUE(field.options.has(o)) << kOptionNames[o];
    EXPECT_FALSE(field.options.has(hriC39bot)) << "OK clears the HRI flags of other symbologies";
    // The last hook call is the one OK makes for the chosen face: size 4, density 1, class 0.
    EXPECT_EQ(fontCalls.back(), "load 4 1 0") << "OK asks for the chosen font";
}

TEST_F(DialogFixture, Ean13WithFiveDigitAddOn)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    pFastRec field = barcodeField(FieldType::Code39, "59012341234552495");
    Decoded shown;
    ASSERT_TRUE(run(dialog, field, [&] {
        click(&dialog, "UPC/EAN");
        // The caption has two spaces and must match the accessible name exactly.
        click(page(dialog), "EAN-13  (12 digits)");
        click(page(dialog), "5 Digit Supplement");
        click(page(dialog), "Include Human Readable");
        shown = decode(dialog.previewImage(), ZXing::BarcodeFormat::EAN13, true);
    }));
    EXPECT_TRUE(shown.ok);
    // The data holds 12 digits, 590123412345, followed by the supplement 52495. The symbol adds
    // the check digit 7, so the decoded main part reads 5901234123457.
    EXPECT_EQ(shown.text, "5901234123457 52495");
    EXPECT_EQ(field.type, FieldType::UpcEan);
    EXPECT_EQ(field.mainFont.name, "UPC/EAN Medium LJ4");
    for (Option o : { EAN13, SUP5, hriUPC })
        EXPECT_TRUE(field.options.has(o)) << kOptionNames[o];
    EXPECT_FALSE(field.options.has(UPCA));
}

TEST_F(DialogFixture, Pdf417SettingsLandInTheField)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    pFastRec field = barcodeField(FieldType::Code128, "Stikora label 0042");
    Decoded shown;
    ASSERT_TRUE(run(dialog, field, [&] {
        click(&dialog, "PDF417");
        EXPECT_FALSE(control<QSpinBox>(&dialog, "Size (pts):")->isVisible());
        QWidget* pdf = page(dialog);
        click(pdf, "Level");
        auto* error = control<QSpinBox>(pdf, "Error Control:");
        // With Level chosen the box allows only 0..8, so 15 is clamped to 8 before the test sets
        // 5.
        error->setValue(15);
        EXPECT_EQ(error->value(), 8) << "Level allows 0..8";
        error->setValue(5);
        click(pdf, "wider");
        // The ratio label after "wider" reads 2.10:1, and the same ratio is saved as 21.
        EXPECT_EQ(control<QLabel>(pdf, "Ratio")->text(), "2.10:1");
        shown = decode(dialog.previewImage(), ZXing::BarcodeFormat::PDF417);
    }));
    EXPECT_TRUE(shown.ok);
    EXPECT_EQ(shown.text, "Stikora label 0042");
    EXPECT_EQ(field.type, FieldType::Pdf417);
    EXPECT_EQ(field.mainFont.name, "PDF417 Medium LJ4");
    const Pdf417Settings s = FieldPdf417Settings(field);
    EXPECT_EQ(s.eccValue, 1005);
    EXPECT_EQ(s.ratio, 21);
    EXPECT_EQ(s.rowHeightValue, 1003);
}

TEST_F(DialogFixture, Pdf417FixedDimensionsStayWithinTheLimit)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    pFastRec field = barcodeField(FieldType::Pdf417, "x");
    StoreFieldPdf417Settings(field, { 10, 20, 3, 20, 30 });
    ASSERT_TRUE(run(dialog, field, [&] {
        QWidget* pdf = page(dialog);
        EXPECT_FALSE(control<QCheckBox>(pdf, "Automatic")->isChecked());
        EXPECT_FALSE(control<QGroupBox>(pdf, "Overall Width/Height Ratio:")->isVisible());
        // Raising the column count makes the dialog recompute the row count, and the recomputed 23
        // is also what gets saved.
        control<QSpinBox>(pdf, "Column Count:")->setValue(40);
        EXPECT_EQ(control<QSpinBox>(pdf, "Row Count:")->value(), 23);
        // Ticking Automatic disables the row box, and ticking it again returns to fixed
        // dimensions, so the saved settings keep 23 rows by 40 columns.
        click(pdf, "Automatic");
        EXPECT_FALSE(control<QSpinBox>(pdf, "Row Count:")->isEnabled());
        click(pdf, "Automatic");
    }));
    const Pdf417Settings s = FieldPdf417Settings(field);
    EXPECT_EQ(s.rows, 23);
    EXPECT_EQ(s.columns, 40);
    EXPECT_EQ(s.rowHeightValue, 3);
}

TEST_F(DialogFixture, ZipHidesSizeAndDensityAndCancelKeepsTheField)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    pFastRec field = barcodeField(FieldType::Code39, "12345");
    const pFastRec before = field;
    EXPECT_FALSE(run(
        dialog, field,
        [&] {
            click(&dialog, "Zip (PostNet)");
            EXPECT_FALSE(control<QGroupBox>(&dialog, "Density")->isVisible());
            EXPECT_FALSE(control<QSpinBox>(&dialog, "Size (pts):")->isVisible());
            // The size box is hidden but still holds 19, the size a Zip symbol is saved with.
            EXPECT_EQ(control<QSpinBox>(&dialog, "Size (pts):")->value(), 19);
        },
        false));
    // After Cancel, the whole field must compare equal to its copy taken before the run.
    EXPECT_EQ(field, before);

    // The same dialog object is run again after Cancel. The field is still Code 39, so the dialog
    // opens on that page, where the density names are visible.
    ASSERT_TRUE(run(dialog, field, [&] {
        EXPECT_EQ(control<QAbstractButton>(&dialog, "B-3/B-10")->isVisible(), true)
            << "Code 39 names its AIAG densities";
        click(&dialog, "Zip (PostNet)");
    }));
    EXPECT_EQ(field.mainFont.name, "Zip4 Delivery Point");
    EXPECT_EQ(field.mainFont.height, 19);
}

TEST_F(DialogFixture, FontsAreRegisteredWhileTheDialogLives)
{
    {
        TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
        ASSERT_FALSE(fontCalls.empty());
        EXPECT_EQ(fontCalls.front(), "load 2 2 0");
        // Construction makes 10 registration calls, and destruction makes another 10, the first of
        // which is "unloadAll 0".
        EXPECT_EQ(fontCalls.size(), 10u);
        EXPECT_EQ(dialog.windowTitle(), "Select Bar Code");
    }
    EXPECT_EQ(fontCalls.size(), 20u);
    EXPECT_EQ(fontCalls[10], "unloadAll 0");
}

TEST_F(DialogFixture, OpeningShowsTheFieldsOwnChoices)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    pFastRec ups = barcodeField(FieldType::I2of5, "1234567890123");
    ups.options.set(UPS);
    ups.rotation = 100;
    // The field opens with rotation 100, which shows as the 90° button. Switching to Standard
    // shows the density group, and switching back to UPS hides it again, so the saved density is
    // Low.
    ASSERT_TRUE(run(dialog, ups, [&] {
        EXPECT_FALSE(control<QGroupBox>(&dialog, "Density")->isVisible())
            << "the shipping container is always Low";
        EXPECT_TRUE(control<QAbstractButton>(page(dialog), "UPC Shipping Container")->isChecked());
        EXPECT_TRUE(control<QAbstractButton>(&dialog, QString::fromUtf8("90°"))->isChecked());
        click(page(dialog), "Standard I 2 of 5");
        EXPECT_TRUE(control<QGroupBox>(&dialog, "Density")->isVisible());
        click(page(dialog), "UPC Shipping Container");
    }));
    EXPECT_EQ(ups.density, Density::Low);
    EXPECT_EQ(ups.rotation, 90);
    // The saved rotation is copied to both the main font and the HRI font.
    EXPECT_EQ(ups.mainFont.rotation, 90);
    EXPECT_EQ(ups.hriFont.rotation, 90);
    EXPECT_TRUE(ups.options.has(UPS));

    pFastRec subset = barcodeField(FieldType::Code128, "abc");
    subset.options.set(std128);
    subset.options.set(SubSetC);
    // The dialog is reused for a second field. The Code 128 captions come from the catalogue, so
    // the test looks them up by message number.
    ASSERT_TRUE(run(dialog, subset, [&] {
        QWidget* p128 = page(dialog);
        EXPECT_TRUE(control<QAbstractButton>(p128, QString::fromStdString(reporter.catalogue.text(213)))
                        ->isChecked());
        EXPECT_FALSE(
            control<QAbstractButton>(p128, QString::fromStdString(reporter.catalogue.text(209)))->isEnabled())
            << "subset B only keeps the standard mode";
    }));
    EXPECT_TRUE(subset.options.has(SubSetB));
    EXPECT_FALSE(subset.options.has(SubSetC));
}

TEST_F(DialogFixture, HriFontButtonSetsTheFontAndItsLabel)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    // Replacing chooseHriFont stops a font window from opening. The hook receives the field's HRI
    // font with height 10 and returns 13 points. The test then expects 13pt in the label while the
    // stored height stays 10.
    dialog.chooseHriFont = [](FieldFont& font, int& points) {
        EXPECT_EQ(font.height, 10);
        font.name = "DejaVu Sans";
        font.style = StyleBold;
        points = 13;
        return true;
    };
    pFastRec field = barcodeField(FieldType::Code93, "CODE 93");
    field.options.set(hriC93bot);
    ASSERT_TRUE(run(dialog, field, [&] {
        click(&dialog, QString::fromUtf8("180°"));
        click(page(dialog), "Font");
        EXPECT_EQ(control<QLabel>(page(dialog), "HRI Font")->text().toStdString(),
            "DejaVu Sans 13pt" + reporter.catalogue.text(167));
    }));
    EXPECT_EQ(field.hriFont.name, "DejaVu Sans");
    EXPECT_EQ(field.hriFont.height, 10);
    EXPECT_EQ(field.hriFont.style, StyleBold);
    EXPECT_EQ(field.hriFont.rotation, 180);
    EXPECT_TRUE(field.options.has(hriC93bot));
    EXPECT_TRUE(field.options.has(hriC93lft));
}

TEST_F(DialogFixture, AdvisorSuggestsWithoutChangingTheDialog)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    pFastRec field = barcodeField(FieldType::Msi, "123");
    QWidget* advisorSeen = nullptr;
    ASSERT_TRUE(run(dialog, field, [&] {
        // The Advice click starts the advisor's own modal loop, which blocks drive. A 5 ms timer,
        // owned by the dialog, therefore polls for a modal widget other than the dialog and drives
        // the advisor from inside that loop.
        auto* poll = new QTimer(&dialog);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            QWidget* advisor = QApplication::activeModalWidget();
            if (!advisor || advisor == &dialog)
                return;
            poll->stop();
            advisorSeen = advisor;
            EXPECT_EQ(advisor->windowTitle(), "Bar Code Choice Advisor");
            auto* choices = control<QListWidget>(advisor, "Choices");
            EXPECT_EQ(choices->count(), 4) << "numeric data of any length";
            click(advisor, "Alpha-Numeric Mix (0..9,A..Z)");
            click(advisor, "Control Characters");
            // Ticking both character kinds narrows the list from 4 to 3. ASSERT stops this lambda
            // if the count differs, before row 0 is used.
            ASSERT_EQ(choices->count(), 3);
            choices->setCurrentRow(0);
            EXPECT_EQ(control<QLabel>(advisor, "Details")->text().toStdString(),
                reporter.catalogue.text(42) + reporter.catalogue.text(72));
            click(advisor, "OK");
        });
        poll->start();
        click(&dialog, "Advice");
        // This line runs only after the advisor closes. The page still shows MSI, so the advisor's
        // OK leaves the dialog's type unchanged.
        EXPECT_EQ(page(dialog)->accessibleName(), "MSI");
    }));
    EXPECT_NE(advisorSeen, nullptr);
    EXPECT_EQ(field.type, FieldType::Msi);
}

TEST_F(DialogFixture, EveryControlHasAnAccessibleName)
{
    TBARCODEFONT2 dialog(reporter.catalogue, &table, hooks(), label);
    int controls = 0;
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Only buttons and spin boxes are counted, since those are what the tests find by
        // accessible name.
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QSpinBox*>(w))
            continue;
        if (w->parent() && qobject_cast<QSpinBox*>(w->parentWidget()))
            continue; // the spin box's own arrows
        ++controls;
        EXPECT_FALSE(w->accessibleName().isEmpty())
            << w->metaObject()->className() << " " << w->objectName().toStdString();
    }
    // Requiring more than 60 controls guards against the loop passing because it found almost
    // nothing.
    EXPECT_GT(controls, 60);
}
