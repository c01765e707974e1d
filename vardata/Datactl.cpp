/*
 * Holds a template's import data connection and reads records from it for the print engine.
 * connect only records the name; open resolves it to a file and builds either an AsciiImportSource
 * or, through a TddbImportApi, a DbaseImportSource, which readRecord then drains. readRecord
 * checks the job's record limit and hands over to readLayer, which takes values in field-list
 * order and passes each to handleValue to tell data from comments and embedded commands; data goes
 * through storeValue for validation. source_, tddb_, incVal_ and partial_ are shared across these
 * calls, and open and disconnect both call close first, so at most one source is live.
 */
#include "vardata/Datactl.h"

#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "vardata/ImportCommands.h"
#include "vardata/ImportValidation.h"
#include "vardata/Links.h"
#include "vardata/Serials.h"

#include <QFileInfo>

namespace sk {

namespace fs = std::filesystem;

// The match is case-sensitive and may fall anywhere in the name: "a.dbf.txt" counts, "a.Dbf" does
// not.
bool isDbaseImportName(std::string_view fileName)
{
    return fileName.find(".DBF") != std::string_view::npos || fileName.find(".dbf") != std::string_view::npos;
}

// A field qualifies only when it is not fixed, or when it is a serial and increment-value mode is
// on. Master serials, date, time and note fields, field numbers of zero or less, blank and graphic
// fields, and linked fields are excluded even then.
bool isImportableField(const pFastRec& f, bool incValMode)
{
    const tAttrCtl& a = f.attr;
    const bool takesImport = a.has(NotFixed) || (a.autoInc.hasSerial() && incValMode);
    if (!takesImport)
        return false;
    if (a.has(MasterSer) || a.autoInc.masterSerial || a.has(Date) || a.has(LongDate) || a.has(Time)
        || a.has(Note))
        return false;
    if (f.fieldNum <= 0 || f.type == FieldType::Blank || isGraphicType(f.type))
        return false;
    return !hasLinks(f); // linked data is never imported
}

int importableFieldCount(const FieldList& fields, bool incValMode)
{
    int n = 0;
    for (const pFastRec& f : fields.entries())
        n += isImportableField(f, incValMode) ? 1 : 0;
    return n;
}

// Field numbers are listed with increment-value mode off. The sample line quotes each importable
// field's current data, joined by commas: fields 2 "Name" and 5 "C0000" give "Name","C0000",
// repeated three times.
std::vector<std::string> exampleImportData(const FieldList& labelFields)
{
    std::vector<std::string> lines = {
        ":????:",
        ":????: <-- this is an \"embedded command\" to create a comment or ignored text.",
        ":????: There are other embedded commands available. Refer to your documentation.",
        ":????: Do NOT place an embedded commmand at the very end of your data file!",
        ":????:",
        ":????: These are the field numbers that allow data import in your template:",
    };
    std::string sample;
    bool any = false;
    for (const pFastRec& f : labelFields.entries()) {
        if (!isImportableField(f, false))
            continue;
        lines.push_back(":????: " + std::to_string(f.fieldNum));
        sample += std::string(any ? "," : "") + "\"" + f.data + "\"";
        any = true;
    }
    if (!any)
        return {};
    lines.push_back(":????:");
    lines.push_back(":????: The following is sample data that will print 3 labels.");
    for (int i = 0; i < 3; ++i)
        lines.push_back(sample);
    return lines;
}

// No open source is closed here; only the name and flag change.
void Datactl::connect(std::string fileName)
{
    fileName_ = std::move(fileName);
    connected_ = true;
}

void Datactl::disconnect()
{
    close();
    fileName_.clear();
    connected_ = false;
}

// Backslashes become slashes before the folders are stripped, so "C:\DATA\addr.txt" is looked up
// as "addr.txt" in the program directory.
std::optional<fs::path> Datactl::resolveFileName() const
{
    const QString given = pathText(fileName_);
    if (!given.isEmpty() && QFileInfo(given).isFile())
        return fs::path(fileName_);
    // Names written on Windows may carry backslash folders.
    QString bare = given;
    bare.replace('\\', '/');
    bare = QFileInfo(bare).fileName();
    if (!bare.isEmpty()) {
        const fs::path inProgramDir = program_.programDir / pathBytes(bare);
        if (fs::is_regular_file(inProgramDir))
            return inProgramDir;
    }
    if (program_.reporter)
        program_.reporter->ShowMessageBox(kMsgImportFileMissing, tableTextFromPath(fileName_));
    return std::nullopt;
}

// Flags are reset even when the open then fails, so noRecords() describes only this attempt.
bool Datactl::open(const FieldList& labelFields, const OpenOptions& options)
{
    close();
    partial_ = noRecords_ = false;
    incVal_ = false;
    if (isDbase()) {
        if (!options.tddb)
            return false;
        options.tddb->CloseDataBases();
    }
    // Cleared before resolving, so a missing file leaves foundName() empty.
    foundName_.clear();
    const std::optional<fs::path> file = resolveFileName();
    if (!file)
        return false;
    foundName_ = toCp1252(QString::fromStdString(file->string()));
    if (isDbase())
        return openDbase(*file, labelFields, options);
    auto ascii = std::make_unique<AsciiImportSource>();
    if (!ascii->open(*file, options.mode))
        return false;
    // An opened text file without data is reported like an empty table, and source_ stays unset.
    if (!ascii->holdsData()) {
        noRecords_ = true;
        if (program_.reporter)
            program_.reporter->ShowMessageBox(kMsgNoRecords, foundName_);
        return false;
    }
    source_ = std::move(ascii);
    return true;
}

// "INCVAL" in field 5 switches increment-value mode, which changes the importable field count. The
// mode is read once to give InitImport its count, then again after SeekFirst (with an empty name),
// and the source is built with the count for that later mode.
bool Datactl::openDbase(const fs::path& file, const FieldList& labelFields, const OpenOptions& options)
{
    TddbImportApi& api = *options.tddb;
    const std::string name = file.string();
    incVal_ = api.GetField(name, 5).find("INCVAL") != std::string::npos;
    const int count = importableFieldCount(labelFields, incVal_);
    const std::string error = api.InitImport(name, count, options.unattended);
    if (!error.empty()) {
        if (program_.reporter)
            program_.reporter->ShowText(error);
        return false;
    }
    if (!api.SeekFirst()) {
        noRecords_ = true;
        if (program_.reporter)
            program_.reporter->ShowMessageBox(kMsgNoRecords, tableTextFromPath(name));
        return false;
    }
    incVal_ = api.GetField(std::string(), 5).find("INCVAL") != std::string::npos;
    tddb_ = &api;
    source_ = std::make_unique<DbaseImportSource>(api, importableFieldCount(labelFields, incVal_), incVal_);
    return true;
}

// The source is released before the databases close, and tddb_ is cleared, so a second close does
// nothing to the library.
void Datactl::close()
{
    source_.reset();
    if (tddb_)
        tddb_->CloseDataBases();
    tddb_ = nullptr;
}

// Returns true for any dBASE connection, even when ViewTable reports an error.
bool Datactl::editDbase(TddbImportApi& tddb)
{
    if (!isDbase())
        return false;
    close();
    tddb.CloseDataBases();
    const std::string error = tddb.ViewTable(fileName_);
    if (!error.empty() && program_.reporter)
        program_.reporter->ShowMessageBox(kMsgTableViewFailed, error);
    return true;
}

int Datactl::percentRead() const
{
    return source_ ? source_->percentRead() : 0;
}

// With no dBASE table open this is always true; for ASCII data the end shows up in readRecord
// instead.
bool Datactl::moreRecords() const
{
    if (tddb_)
        return source_ && !source_->endOfFile();
    return true;
}

bool Datactl::readRecord(
    FieldList& fields, FieldList* overlay, bool scan, ImportJob& job, const VarDataContext& context)
{
    partial_ = false;
    job.pageBreak = false;
    // With a record limit the job stops once limit × labels per record have printed: 3 records at
    // 2 labels stop after 6.
    if (job.useRecords > 0 && job.labelsPrinted >= job.useRecords * job.labelsToPrint) {
        job.stopRequested = true;
        return false;
    }
    if (!source_ || source_->endOfFile())
        return false;
    return readLayer(fields, overlay, scan, job, context);
}

bool Datactl::readLayer(
    FieldList& fields, FieldList* overlay, bool scan, ImportJob& job, const VarDataContext& context)
{
    // Field numbers are gathered first, and fields.at then looks each one up.
    std::vector<int> importable;
    for (const pFastRec& f : fields.entries())
        if (isImportableField(f, incVal_))
            importable.push_back(f.fieldNum);
    RecordFacts facts;
    std::string value;
    for (size_t k = 0; k < importable.size(); ++k) {
        pFastRec& field = fields.at(importable[k]);
        // After a PARTIAL command every later field of the record is blanked without reading.
        if (partial_) {
            setFieldData(field, "", context);
            continue;
        }
        const bool last = k + 1 == importable.size();
        ValueStep step = ValueStep::Again;
        // Comments and commands consume values without filling the field, so reading repeats until
        // a data value or a stop.
        while (step == ValueStep::Again) {
            if (!source_->readValue(value)) {
                step = ValueStep::Stop;
                break;
            }
            // An unreadable value ends the record at once, with a beep.
            if (source_->lastValueBad()) {
                facts.valueUnreadable();
                log_.beep();
                step = ValueStep::Stop;
                break;
            }
            step = handleValue(value, fields, overlay, scan, job, context, facts.content);
            if (step == ValueStep::Data)
                storeValue(field, value, scan, job, context);
            // Each step is logged into facts, which JudgeRecord uses to tell a full record from an
            // incomplete or failed one.
            facts.valueRead({ step, last, source_->endOfFile(), partial_ || job.pageBreak });
            // Without this, a file ending in commands would keep returning Again at end of file.
            if (source_->endOfFile() && step == ValueStep::Again)
                step = ValueStep::Stop;
        }
        if (step == ValueStep::Stop || job.pageBreak || source_->endOfFile()) {
            // Blanking starts at k because the field whose value met PARTIAL received no data.
            if (partial_) {
                for (size_t r = k; r < importable.size(); ++r)
                    setFieldData(fields.at(importable[r]), "", context);
            }
            break;
        }
    }
    const RecordVerdict verdict = JudgeRecord(facts, partial_ || job.pageBreak);
    switch (verdict) {
    case RecordVerdict::Incomplete:
        log_.beep();
        log_.statusAdd(kMsgIncompleteRecord, {}, source_->lineNumber());
        log_.statusAdd(kMsgCheckDataFile, {}, source_->lineNumber());
        job.hasError = true;
        break;
    case RecordVerdict::ReadFailed:
        // `value` still holds the last value read, which the message shows.
        log_.statusAdd(kMsgImportStopped, value, source_->lineNumber());
        if (!scan)
            log_.statusAdd(kMsgCheckDataFile, {}, source_->lineNumber());
        job.hasError = true;
        break;
    case RecordVerdict::Record:
    case RecordVerdict::NoRecord:
        break;
    }
    lastIncomplete_ = verdict == RecordVerdict::Incomplete;
    const bool ok = verdict == RecordVerdict::Record;
    // The callback runs only for a full record, never for an incomplete or failed one.
    if (ok && onRecordFilled)
        onRecordFilled(fields);
    return ok;
}

void Datactl::storeValue(
    pFastRec& field, std::string& value, bool scan, ImportJob& job, const VarDataContext& context)
{
    ValidationInput input;
    input.line = source_->lineNumber();
    input.scanning = scan;
    input.unmappable = source_->unmappable();
    // A rejected value leaves the field's earlier data in place and flags the job.
    if (!validateImportValue(field, value, input, log_)) {
        job.hasError = true;
        return;
    }
    replaceEdgeBlanks(field.type, value);
    setFieldData(field, value, context);
}

// A value with characters Windows-1252 lacks is judged by its form in the data, since the "?"
// that stand for them could make it look like a "??" comment or a ":????:" command. The marks of
// the other forms are ASCII and come through unchanged, so only a value that does not read as
// field data needs this. `asRead` is the form of the value as read; its argument is kept.
ClassifiedValue Datactl::formAsWritten(ClassifiedValue asRead) const
{
    const std::string_view written = source_->valueAsWritten();
    if (written.empty())
        return asRead;
    const ClassifiedValue asWritten = classifyValue(written);
    asRead.form = asWritten.form;
    asRead.command = asWritten.command;
    return asRead;
}

ValueStep Datactl::handleValue(std::string& value, FieldList& fields, FieldList* overlay, bool scan,
    ImportJob& job, const VarDataContext& context, bool& content)
{
    // Only values not read as field data are classified again in their written form.
    ClassifiedValue c = classifyValue(value);
    if (c.form != ValueForm::FieldData)
        c = formAsWritten(std::move(c));
    // Once a value that is neither a comment nor blank data has been seen, content stays true for
    // the rest of the record.
    if (!content) {
        const bool comment = c.form == ValueForm::Comment
            || (c.form == ValueForm::Command && c.command == ImportCommand::Comment);
        const bool blank = c.form == ValueForm::FieldData && trimBlanks(value).empty();
        content = !(comment || blank);
    }
    // Numbers are parsed only when a case needs them; unparsable or negative values are ignored.
    const auto number = [&]() { return parseImportNumber(c.argument); };
    switch (c.form) {
    case ValueForm::FieldData:
        return ValueStep::Data;
    case ValueForm::Comment:
        return ValueStep::Again;
    case ValueForm::UnknownCommand:
        log_.statusAdd(kMsgUnknownCommand, value, source_->lineNumber());
        return ValueStep::Again;
    // While skipping to the start, a page break does not set pageBreak but still ends the record.
    case ValueForm::PageBreak:
        if (!job.skippingToStart)
            job.pageBreak = true;
        return ValueStep::Stop;
    case ValueForm::LabelCount:
        // Unlike the commands below, a label count applies while scanning too.
        if (auto n = number(); n && *n >= 0)
            job.labelsToPrint = int(*n);
        return ValueStep::Again;
    case ValueForm::PageCopies:
        if (auto n = number(); n && *n >= 0 && !scan) {
            job.pageCopies = int(*n);
            job.restartDocument = true;
        }
        return ValueStep::Again;
    case ValueForm::Command:
        break;
    }
    switch (c.command) {
    case ImportCommand::Dupes:
        if (auto n = number(); n && *n >= 0 && !scan) {
            job.pageCopies = int(*n);
            job.restartDocument = true;
        }
        return ValueStep::Again;
    case ImportCommand::Copies:
        if (auto n = number(); n && *n >= 0 && !scan)
            job.labelsToPrint = int(*n);
        return ValueStep::Again;
    case ImportCommand::IncDupes:
    case ImportCommand::IncStep:
        if (!scan)
            applySerialSetting(fields, c.argument, c.command == ImportCommand::IncDupes);
        return ValueStep::Again;
    case ImportCommand::Template:
    case ImportCommand::Comment:
        return ValueStep::Again;
    case ImportCommand::Overlay:
        // Overlays go only one level deep. The nested readLayer gets no overlay of its own, and
        // partial_ is restored so a PARTIAL inside the overlay does not blank the label layer.
        if (overlay && overlayDepth_ == 0) {
            ++overlayDepth_;
            const bool keepPartial = partial_;
            readLayer(*overlay, nullptr, scan, job, context);
            partial_ = keepPartial;
            --overlayDepth_;
        }
        return ValueStep::Again;
    case ImportCommand::Form:
        if (!job.skippingToStart)
            job.pageBreak = true;
        return ValueStep::Stop;
    case ImportCommand::Data:
        if (!scan) {
            const FieldArgument a = splitFieldArgument(c.argument);
            // A DATA command for a field number that is not in the list is dropped.
            if (pFastRec* target = fields.find(a.field))
                setFieldData(*target, a.value, context);
        }
        return ValueStep::Again;
    case ImportCommand::Partial:
        partial_ = true;
        return ValueStep::Stop;
    case ImportCommand::SkipLine:
        source_->skipLine();
        return ValueStep::Again;
    }
    return ValueStep::Again;
}

void Datactl::applySerialSetting(FieldList& fields, const std::string& argument, bool interval)
{
    const FieldArgument a = splitFieldArgument(argument);
    const std::optional<long> v = parseImportNumber(a.value);
    // Values outside the int32 range are refused with a message, before any field changes.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) {
        if (program_.reporter)
            program_.reporter->ShowMessageBox(kMsgBadIncrement, argument, true);
        return;
    }
    const auto apply = [&](pFastRec& f) {
        if (interval)
            f.attr.autoInc.incEvery = int32_t(*v);
        else
            f.attr.autoInc.incBy = int32_t(*v);
    };
    // Field 0 applies the setting to every field in the list; any other number applies it to that
    // field alone.
    if (a.field == 0) {
        for (pFastRec& f : fields.entries())
            apply(f);
    } else if (pFastRec* f = fields.find(a.field)) {
        apply(*f);
    }
}

} // namespace sk
