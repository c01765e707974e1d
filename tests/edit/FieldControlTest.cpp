/*
 * Tests for bar-code data checking, the Field Control page and serial status choices, and
 * FieldControlState, the editing state behind the Field Control dialog. begin() opens a field for
 * editing, setData, setMeasure, setAngle, spin and the apply calls change the field in the list as
 * they go and ask for a redraw through updateCanvas, and then either ok() checks the data and
 * returns Ok, StayOpen or Cancel, or cancel() restores the field as begin() found it. Problems are
 * reported through a RecordingReporter, so tests compare the message numbers shown and their text.
 */
#include "edit/BarcodeDataCheck.h"
#include "edit/Fldctl.h"

#include "model/MessageNumbers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sk {
namespace {

// Field number 3 is what the messages name, so the expected text below reads " in field 3".
pFastRec barcode(FieldType type, std::vector<Option> options = {})
{
    pFastRec f;
    f.type = type;
    f.fieldNum = 3;
    for (Option o : options)
        f.options.set(o);
    return f;
}

// The data check as a table: what passes, and which message stops what does not.
TEST(BarcodeDataCheck, MessagesByTypeAndData)
{
    struct Row {
        pFastRec field;
        std::string data;
        int message; // 0: passes
    };
    // UPC-A takes 12 or 11 digits, so 10 and 13 fail on length. Data with @n@ links or !n! serial
    // markers is not length-checked, and empty data passes, but blanks alone count as invalid
    // characters. Code39 refuses lower case unless FASCII is set. For Codabar a start/stop
    // character inside the data is refused, and with UCCtop Code128 needs 19 digits, so 18 is too
    // short.
    const std::vector<Row> rows = {
        { barcode(FieldType::UpcEan, { UPCA }), "012345678905", 0 },
        { barcode(FieldType::UpcEan, { UPCA }), "01234567890", 0 },
        { barcode(FieldType::UpcEan, { UPCA }), "0123456789", kMsgBadLength },
        { barcode(FieldType::UpcEan, { UPCA }), "0123456789012", kMsgBadLength },
        { barcode(FieldType::UpcEan, { UPCA }), "012@1@", 0 }, // link markers are not length-checked
        { barcode(FieldType::UpcEan, { UPCA }), "0!12345!", 0 }, // nor serial markers
        { barcode(FieldType::UpcEan, { UPCA }), "", 0 },
        { barcode(FieldType::UpcEan, { UPCA }), "   ", kMsgInvalidCharacters },
        { barcode(FieldType::UpcEan, { UPCA }), "01234567890A", kMsgInvalidCharacters },
        { barcode(FieldType::Code39), "ABC-123", 0 },
        { barcode(FieldType::Code39), "ABc", kMsgInvalidCharacters },
        { barcode(FieldType::Code39, { FASCII }), "ABc", 0 },
        { barcode(FieldType::Codabar), "a0123b", 0 },
        { barcode(FieldType::Codabar), "a01b23b", kMsgCodabarStartStop },
        { barcode(FieldType::Codabar), "a01*3b", kMsgCodabarStartStop },
        { barcode(FieldType::Codabar), "a01n3t", kMsgCodabarStartStop },
        { barcode(FieldType::Codabar), "a01A3b", kMsgInvalidCharacters },
        { barcode(FieldType::Code128, { UCCtop }), "1234567890123456789", 0 },
        { barcode(FieldType::Code128, { UCCtop }), "123456789012345678", kMsgBadLength },
        { barcode(FieldType::Code39), "(#175)ABC(#175)", 0 }, // escapes: three characters at most
        { barcode(FieldType::I2of5), "12(#175)3x", kMsgInvalidCharacters },
    };
    for (const Row& row : rows) {
        test::RecordingReporter r;
        // The check returns true when the data must be corrected, which has to agree with whether
        // the row expects a message.
        EXPECT_EQ(BarcodeDataMustBeCorrected(row.field, row.data, r.reporter), row.message != 0) << row.data;
        if (row.message == 0) {
            EXPECT_TRUE(r.presenter.shown.empty()) << row.data;
        } else {
            ASSERT_EQ(r.presenter.numbers(), std::vector<int> { row.message }) << row.data;
            // The Codabar start/stop message is the only one here that does not end with the field
            // number.
            if (row.message != kMsgCodabarStartStop) {
                EXPECT_TRUE(r.presenter.showedText(" in field 3")) << r.presenter.shown[0].text;
            }
        }
    }
    // The length message also states the length required, 11 for UPC-A.
    test::RecordingReporter r;
    BarcodeDataMustBeCorrected(barcode(FieldType::UpcEan, { UPCA }), "0123456789", r.reporter);
    EXPECT_TRUE(r.presenter.showedText("the length required is 11 in field 3"));
}

TEST(FieldControl, PagesAndStatusLine)
{
    // Text and the bar codes such as Zip share one page, while the filled circle shares the
    // Box/Circle page.
    EXPECT_EQ(fieldControlPageFor(FieldType::Zip), FieldControlPage::TextBarCode);
    EXPECT_EQ(fieldControlPageFor(FieldType::Text), FieldControlPage::TextBarCode);
    EXPECT_EQ(fieldControlPageFor(FieldType::Pdf417), FieldControlPage::Pdf417);
    EXPECT_EQ(fieldControlPageFor(FieldType::FillCircle), FieldControlPage::BoxCircle);
    EXPECT_EQ(fieldControlPageCaption(FieldControlPage::BoxCircle), "Box/Circle");

    // With NotFixed set the field is marked as importing its serial. Then a valid serial gets the
    // "imported" message, while without it the same text gives no message. A serial of ten digits
    // is too many, and letters or a minus sign give "digits only" even while importing, so that
    // check comes first. A single "!" is not a serial at all.
    AttributeSet importing;
    importing.set(NotFixed);
    struct Row {
        const char* typed;
        bool notFixed;
        int message;
    };
    const std::vector<Row> rows = {
        { "No !0001!", true, kMsgSerialImported },
        { "No !0001!", false, 0 },
        { "No !0123456789!", false, kMsgSerialTooManyDigits },
        { "No !12a!", false, kMsgSerialDigitsOnly },
        { "No !-12!", true, kMsgSerialDigitsOnly },
        { "No serial", true, 0 },
        { "One ! only", false, 0 },
    };
    for (const Row& row : rows)
        EXPECT_EQ(serialStatusMessage(row.typed, row.notFixed ? importing : AttributeSet {}), row.message)
            << row.typed;
}

struct Fixture {
    FieldList list;
    tUndo undo;
    test::RecordingReporter r;
    std::vector<int> redraws;

    // unitFactor converts stored inches into the units shown, and every redraw request is recorded
    // with its mode.
    FieldControlEnv env(double unitFactor = 1.0)
    {
        FieldControlEnv e;
        e.list = &list;
        e.undo = &undo;
        e.reporter = &r.reporter;
        e.unitFactor = unitFactor;
        e.updateCanvas = [this](int mode) { redraws.push_back(mode); };
        return e;
    }
    int add(FieldType type, std::string data, double left = 1.0, double top = 0.5)
    {
        const int n = list.addField(type);
        list.at(n).data = std::move(data);
        list.at(n).left = left;
        list.at(n).top = top;
        // Rectangle types get a size of 1 by 0.5, and placeSecondCorner derives their other corner
        // from it.
        if (isRectangleType(type)) {
            list.at(n).width = 1.0;
            list.at(n).height = 0.5;
            list.at(n).placeSecondCorner();
        }
        return n;
    }
};

TEST(FieldControl, LiveEditsAndCancelRestoreTheField)
{
    Fixture fx;
    const int n = fx.add(FieldType::Text, "Hello");
    const pFastRec before = fx.list.at(n);
    // With a factor of 2.54 the shown values are the stored ones times 2.54, with three decimals:
    // left 1.0 shows "2.540", top 0.5 shows "1.270". begin() of an existing field records one undo
    // entry.
    FieldControlState s(fx.env(2.54));
    ASSERT_TRUE(s.begin(n, false));
    EXPECT_EQ(fx.undo.size(), 1);
    EXPECT_EQ(s.measureText(FieldMeasure::X), "2.540");
    EXPECT_EQ(s.measureText(FieldMeasure::Y), "1.270");

    ASSERT_TRUE(s.setData("Changed"));
    EXPECT_EQ(fx.list.at(n).data, "Changed");
    // The typed 5.08 is divided back by 2.54, giving 2.0 inches stored.
    ASSERT_TRUE(s.setMeasure(FieldMeasure::X, "5.08"));
    EXPECT_DOUBLE_EQ(fx.list.at(n).left, 2.0);
    ASSERT_TRUE(s.setAngle("90"));
    EXPECT_EQ(fx.list.at(n).rotation, 90);
    EXPECT_EQ(fx.list.at(n).mainFont.rotation, 90); // the angle a text field is written with
    EXPECT_EQ(fx.list.at(n).hriFont.rotation, 90);
    // Each of the three live edits asks for a redraw with mode 2.
    EXPECT_EQ(fx.redraws, (std::vector<int> { 2, 2, 2 }));

    s.setUpdateWhileEditing(false);
    // One spin step adds 0.1 in shown units, so 1.270 becomes 1.370. The field still changes, but
    // no redraw is asked for.
    ASSERT_TRUE(s.spin(FieldMeasure::Y, +1));
    EXPECT_EQ(s.measureText(FieldMeasure::Y), "1.370");
    EXPECT_EQ(fx.redraws.size(), 3u); // no redraw while live update is off

    // cancel() restores the field exactly, takes back the undo entry begin() made, and redraws
    // with mode 6.
    s.cancel();
    EXPECT_EQ(fx.list.at(n), before);
    EXPECT_EQ(fx.undo.size(), 0);
    EXPECT_EQ(fx.redraws.back(), 6);
}

// Whatever a box holds that it cannot take changes nothing.
TEST(FieldControl, BoxesRefuseWhatTheyCannotTake)
{
    Fixture fx;
    const int line = fx.add(FieldType::Line, "");
    const int text = fx.add(FieldType::Text, "T");
    FieldControlState s(fx.env());
    ASSERT_TRUE(s.begin(line, false));
    const pFastRec before = fx.list.at(line);
    // Angles must be whole numbers from 0 to 359, written as plain digits, so text, an empty
    // value, inner blanks or an exponent are refused.
    for (const char* angle : { "360", "-1", "1000", "abc", "", "9 0", "4e1" })
        EXPECT_FALSE(s.setAngle(angle)) << angle;
    // A measure must be a finite number with a dot as its decimal sign.
    for (const char* value : { "abc", "", "1,5", "nan", "inf", "1e999", "--1" })
        EXPECT_FALSE(s.setMeasure(FieldMeasure::X, value)) << value;
    EXPECT_FALSE(s.setMeasure(FieldMeasure::Length, "-0.5"));
    EXPECT_FALSE(s.setMeasure(FieldMeasure::Width, "1.0")); // a line has no width box
    // None of the refused values changed the line.
    EXPECT_EQ(fx.list.at(line), before);
    ASSERT_TRUE(s.setAngle("359"));
    EXPECT_EQ(fx.list.at(line).mainFont.rotation, 359); // as the line is read back once stored
    ASSERT_TRUE(s.setMeasure(FieldMeasure::Length, "2.5"));
    EXPECT_DOUBLE_EQ(fx.list.at(line).length, 2.5);

    FieldControlState t(fx.env());
    ASSERT_TRUE(t.begin(text, false));
    // Too long for the table: never applied, and OK refuses it with 17.
    EXPECT_FALSE(t.setData(std::string(kMaxLineData + 1, 'x')));
    EXPECT_EQ(fx.list.at(text).data, "T");
    EXPECT_EQ(t.ok(), FieldControlResult::StayOpen);
    EXPECT_EQ(fx.r.presenter.numbers(), std::vector<int> { kMsgDataTooLong });
    EXPECT_TRUE(fx.r.presenter.showedText("254 in field 2"));
    EXPECT_TRUE(t.setData(std::string(kMaxLineData, 'x')));
    // The move clamp keeps the field on the label (4 x 2 in).
    ASSERT_TRUE(t.setMeasure(FieldMeasure::X, "100"));
    EXPECT_LE(fx.list.at(text).left, 4.0);
    ASSERT_TRUE(t.spin(FieldMeasure::X, -1));
    // Top starts at 0.5, and a hundred steps down stop at zero instead of going negative.
    for (int i = 0; i < 100; ++i)
        t.spin(FieldMeasure::Y, -1);
    EXPECT_EQ(t.measureText(FieldMeasure::Y), "0.000");
}

TEST(FieldControl, MarkedDataWaitsForOk)
{
    Fixture fx;
    fx.add(FieldType::Text, "Other");
    // Field 1 is only there so that this marked field is number 2.
    const int n = fx.add(FieldType::Text, "Lot !0042!");
    FieldControlState s(fx.env());
    ASSERT_TRUE(s.begin(n, false));
    // Data with !n! serial markers is not applied live: setData accepts it, but the field keeps
    // its old data until OK.
    EXPECT_TRUE(s.dataHeldUntilOk());
    ASSERT_TRUE(s.setData("Lot !0043!"));
    EXPECT_EQ(fx.list.at(n).data, "Lot !0042!");
    EXPECT_EQ(s.ok(), FieldControlResult::Ok);
    EXPECT_EQ(fx.list.at(n).data, "Lot !0043!");
    // On OK the digits between the markers become the serial value, 0043 giving 43, and the list
    // is marked modified.
    EXPECT_EQ(fx.list.at(n).attr.autoInc.serialValue, 43);
    EXPECT_TRUE(fx.list.modified());
}

TEST(FieldControl, OkChecksTheDataAsTheTypeNeeds)
{
    struct Row {
        FieldType type;
        std::vector<Option> options;
        std::string typed;
        FieldControlResult result;
        int message;
        std::string stored; // the field's data after OK (escapes decoded)
    };
    const std::string blank175(1, char(175));
    // Empty text ends as Cancel with the old data kept, for Text, PDF417 and Picture alike, but a
    // journal box refuses it. Blanks alone, or a trailing blank in Text or Zip, keep the dialog
    // open. In Code39 a blank at either end is stored as the escaped character, and only the last
    // of two trailing blanks is replaced. In Code93 a leading blank is stored as "[".
    const std::vector<Row> rows = {
        { FieldType::Text, {}, "", FieldControlResult::Cancel, 0, "Before" },
        { FieldType::Text, {}, "   ", FieldControlResult::StayOpen, kMsgOnlyBlanks, "" },
        { FieldType::Text, {}, "Hi  ", FieldControlResult::StayOpen, kMsgEndsWithBlank, "" },
        { FieldType::Code39, {}, " AB ", FieldControlResult::Ok, 0, blank175 + "AB" + blank175 },
        { FieldType::Code39, {}, "AB  ", FieldControlResult::Ok, 0, "AB " + blank175 }, // one blank only
        { FieldType::Zip, {}, "12345 ", FieldControlResult::StayOpen, kMsgEndsWithBlank, "" },
        { FieldType::Code93, {}, " AB", FieldControlResult::Ok, 0, "[AB" },
        { FieldType::Code39, {}, "abc", FieldControlResult::StayOpen, kMsgInvalidCharacters, "" },
        { FieldType::Code39, { FASCII }, "abc", FieldControlResult::Ok, 0, "abc" },
        { FieldType::UpcEan, { UPCA }, "012345678905", FieldControlResult::Ok, 0, "012345678905" },
        { FieldType::UpcEan, { UPCA }, "0123456789", FieldControlResult::StayOpen, kMsgBadLength, "" },
        { FieldType::Codabar, {}, "a12b34b", FieldControlResult::StayOpen, kMsgCodabarStartStop, "" },
        { FieldType::Journal, {}, "", FieldControlResult::StayOpen, kMsgJournalNeedsText, "" },
        { FieldType::Pdf417, {}, "", FieldControlResult::Cancel, 0, "Before" },
        { FieldType::Picture, {}, "", FieldControlResult::Cancel, 0, "Before" },
    };
    for (const Row& row : rows) {
        // A fresh fixture for each row, so message lists and undo entries never carry over between
        // rows.
        Fixture fx;
        const int n = fx.add(row.type, "Before");
        for (Option o : row.options)
            fx.list.at(n).options.set(o);
        FieldControlState s(fx.env());
        ASSERT_TRUE(s.begin(n, false));
        s.setData(row.typed);
        EXPECT_EQ(s.ok(), row.result) << row.typed;
        EXPECT_EQ(
            fx.r.presenter.numbers(), row.message ? std::vector<int> { row.message } : std::vector<int> {})
            << row.typed;
        // The stored data is only compared once the dialog has closed.
        if (row.result != FieldControlResult::StayOpen) {
            EXPECT_EQ(fx.list.at(n).data, row.stored) << row.typed;
        }
        if (row.result == FieldControlResult::StayOpen) {
            // Still open: Cancel takes the live edits back.
            s.cancel();
            EXPECT_EQ(fx.list.at(n).data, "Before");
        }
    }
}

TEST(FieldControl, TypedCharactersTheTableCannotHoldKeepTheDialogOpen)
{
    Fixture fx;
    const int n = fx.add(FieldType::Text, "Before");
    FieldControlState s(fx.env());
    ASSERT_TRUE(s.begin(n, false));
    // The second argument carries characters that the field table cannot hold, so OK keeps the
    // dialog open with the invalid-characters message.
    s.setData("Price ?", "\xE2\x82\xAC");
    EXPECT_EQ(s.ok(), FieldControlResult::StayOpen);
    EXPECT_EQ(fx.r.presenter.numbers(), std::vector<int> { kMsgInvalidCharacters });
}

TEST(FieldControl, DateFieldShowsTheDateAndKeepsItsData)
{
    Fixture fx;
    const int n = fx.add(FieldType::Text, "stored");
    fx.list.at(n).attr.set(Date);
    FieldControlEnv env = fx.env();
    // For a field with the Date attribute the data box shows the text dateText builds from the
    // field.
    env.dateText = [](const pFastRec&) { return std::string("12/13/26"); };
    FieldControlState s(env);
    ASSERT_TRUE(s.begin(n, false));
    EXPECT_EQ(s.dataText(), "12/13/26");
    EXPECT_EQ(s.ok(), FieldControlResult::Ok);
    // OK does not write the shown date back, so the stored data stays.
    EXPECT_EQ(fx.list.at(n).data, "stored");
}

TEST(FieldControl, NewFieldRecordsNothingAndAttributesRefreshTheData)
{
    Fixture fx;
    const int n = fx.add(FieldType::Text, "");
    FieldControlState s(fx.env());
    // begin() for a new field records no undo entry.
    ASSERT_TRUE(s.begin(n, true));
    EXPECT_EQ(fx.undo.size(), 0);
    s.setData("A @1@ link");
    // Typing a @1@ link marks the field as having links at once.
    EXPECT_TRUE(fx.list.at(n).attr.link.hasLinks);
    tAttrCtl block;
    block.set(Dummy);
    // The attribute block carries no link state, so after Dummy is applied hasLinks is recomputed
    // from the data and stays set.
    s.applyAttributes(block);
    EXPECT_TRUE(fx.list.at(n).attr.has(Dummy));
    EXPECT_TRUE(fx.list.at(n).attr.link.hasLinks); // refreshed from the data
    EXPECT_EQ(s.ok(), FieldControlResult::Ok);
}

// A new field whose dialog is cancelled keeps the defaults its tool gave it: nothing typed or
// chosen in the dialog (and applied live) stays, refused data least of all.
TEST(FieldControl, CancelledNewFieldKeepsItsDefaults)
{
    Fixture fx;
    const int n = fx.add(FieldType::Code39, "");
    const pFastRec made = fx.list.at(n);
    FieldControlState s(fx.env());
    ASSERT_TRUE(s.begin(n, true));
    pFastRec chosen = made;
    chosen.type = FieldType::Codabar;
    // The symbology chosen for the new field is applied live, and so is data that Codabar will
    // refuse.
    s.applyBarcode(chosen);
    s.setData("a01b23b");
    ASSERT_EQ(fx.list.at(n).data, "a01b23b") << "applied live";
    EXPECT_EQ(s.ok(), FieldControlResult::StayOpen);
    EXPECT_EQ(fx.r.presenter.numbers(), std::vector<int> { kMsgCodabarStartStop });
    s.cancel();
    // After OK refuses the data, cancel restores the whole record, type included, and still leaves
    // no undo entry.
    EXPECT_EQ(fx.list.at(n), made);
    EXPECT_EQ(fx.undo.size(), 0);
}

// A new bar code turned into PDF417 in "Select Bar Code" takes the symbol settings chosen there
// and its data on the PDF417 page, in the memo that holds more than one line; and back.
TEST(FieldControl, ChosenSymbologyBringsItsPageAndSettings)
{
    Fixture fx;
    const int n = fx.add(FieldType::Code128, "");
    fx.list.at(n).attr.fillColor = kWhite; // what a bar code takes from the tool
    FieldControlState s(fx.env());
    ASSERT_TRUE(s.begin(n, true));
    // A Code128 field starts on the text and bar code page.
    ASSERT_EQ(s.page(), FieldControlPage::TextBarCode);
    pFastRec chosen = fx.list.at(n);
    chosen.type = FieldType::Pdf417;
    chosen.length = 1002; // error control level 2
    chosen.attr.width = 30; // width/height ratio 3.0
    chosen.attr.fillColor = 1003; // automatic rows, row height 3
    chosen.attr.fillBrush = 4; // columns
    chosen.attr.lineColor = 0; // rows
    // Choosing PDF417 switches the page and copies the symbol settings from the chosen record into
    // the field.
    s.applyBarcode(chosen);
    EXPECT_EQ(s.page(), FieldControlPage::Pdf417);
    const pFastRec& made = fx.list.at(n);
    EXPECT_EQ(made.length, 1002);
    EXPECT_EQ(made.attr.width, 30);
    EXPECT_EQ(made.attr.fillColor, 1003u);
    EXPECT_EQ(made.attr.fillBrush, 4);
    EXPECT_EQ(made.attr.lineColor, 0u);
    // Two lines and over 300 characters: PDF417 data is checked as a memo, not as one line.
    const std::string lines = "first line\r\nsecond line " + std::string(300, 'x');
    EXPECT_TRUE(s.setData(lines)) << "a memo's length, not a line's";
    EXPECT_EQ(s.ok(), FieldControlResult::Ok);
    EXPECT_EQ(fx.list.at(n).data, lines);
    chosen.type = FieldType::Code39;
    // Going back to Code39 returns the dialog to the text and bar code page.
    s.applyBarcode(chosen);
    EXPECT_EQ(s.page(), FieldControlPage::TextBarCode);
}

} // namespace
} // namespace sk
