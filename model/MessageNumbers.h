#pragma once
// Numbers of the messages of the designer's catalogue (KOV3.MSG) that the code shows or logs,
// each declared once, grouped by area, with what the message is for.

namespace sk {

// ---- message boxes: captions and buttons -------------------------------------------------
inline constexpr int kMsgCaptionConfirm = 14; // questions (ConfirmBox, ThreeWayBox)
inline constexpr int kMsgCaptionOk = 15; // ShowOkBox
inline constexpr int kMsgCaptionMessage = 16; // ShowMessageBox (also kMsgIoError's text)
inline constexpr int kMsgButtonYes = 116;
inline constexpr int kMsgButtonNo = 117;
inline constexpr int kMsgButtonOk = 118;
inline constexpr int kMsgButtonCancel = 119;
inline constexpr int kMsgButtonAbort = 120;
inline constexpr int kMsgCaptionWorking = 241; // the status box

// ---- templates and form setup --------------------------------------------------------------
inline constexpr int kMsgAskTemplatePath = 1; // saving a template without a path
inline constexpr int kMsgFileNotFound = 2; // not a template; also the conversion offer
inline constexpr int kMsgIoError = 16; // with detail " IO Error"
inline constexpr int kMsgLabelBaseExists = 70; // Save As: replace that record table? detail: its path
inline constexpr int kMsgNotA32BitTemplate = 182; // detail of the conversion offer
inline constexpr int kMsgConverterNotInstalled = 183; // no conversion program for old templates
inline constexpr int kMsgNoTemplateMembers = 184; // the archive holds no template; then 185
inline constexpr int kMsgNoTemplateMembersHint = 185; // form layouts load from Form Setup
inline constexpr int kMsgFormDataReadFailed = 235; // the template's form setup is unreadable

// ---- fields and links ----------------------------------------------------------------------
inline constexpr int kMsgPictureMissing = 37; // a picture field's file cannot be found (detail: its name)
inline constexpr int kMsgLinkBeyondLast = 49; // a reference beyond the last field
inline constexpr int kMsgFieldIsLinked = 50; // a field cannot be deleted while others link to it
inline constexpr int kMsgLinksTooDeep = 67; // references nested more than 200 deep
inline constexpr int kMsgFieldNumberMissing = 180; // fields numbered again (detail: the missing number)
inline constexpr int kMsgLinkToItself = 68; // a field refers to itself

// ---- serial numbers ------------------------------------------------------------------------
inline constexpr int kMsgMasterSerialBad = 39; // master file missing or not a number
inline constexpr int kMsgSerialTooLong = 40; // more than 11 characters between the marks
inline constexpr int kMsgSerialNegative = 86; // a serial would become negative (once per run)
inline constexpr int kMsgMasterFileMissing = 181; // the master serial file does not exist
inline constexpr int kMsgMasterSerialTooLong = 244; // master file text longer than 9 characters

// ---- import data ---------------------------------------------------------------------------
inline constexpr int kMsgNoImportableField = 22; // no field of the label can take variable data
inline constexpr int kMsgInvalidCharacters = 23; // characters the field cannot print
inline constexpr int kMsgConvertedToUpper = 24; // the value was upper-cased
inline constexpr int kMsgBadLength = 25; // wrong length, detail the required one
inline constexpr int kMsgIncompleteRecord = 26; // the data ended in the middle of a record
inline constexpr int kMsgCheckDataFile = 27; // the last record is incomplete, not printed
inline constexpr int kMsgImportDone = 28; // the run with import data completed
// The run stopped: a value was rejected, a record could not be read, or the user cancelled.
inline constexpr int kMsgImportStopped = 29;
inline constexpr int kMsgUnknownCommand = 30; // an unknown command in the data
inline constexpr int kMsgImportFileMissing = 31; // the data file cannot be opened
inline constexpr int kMsgBadIncrement = 32; // INCSTEP or INCDUPES without a whole number
inline constexpr int kMsgScanning = 64; // status: scanning the data file for errors
inline constexpr int kMsgPrinting = 65; // status: printing labels
inline constexpr int kMsgTableViewFailed = 66; // a data table cannot be shown
inline constexpr int kMsgScanCancelled = 81; // the scan was cancelled, nothing printed
inline constexpr int kMsgNoRecords = 242; // a data file (dBASE or ASCII) without records

// ---- printing ------------------------------------------------------------------------------
inline constexpr int kMsgPrinterNotInstalled = 79; // printer missing; the last one is used
inline constexpr int kMsgArchiveNotWritten = 199; // the template archive cannot be written

} // namespace sk
