#pragma once
// The import data editor's file handling and rules, free of widgets: a data file read into
// editable text (Windows-1252 bytes, or UTF-8 the way the import reads it), written back as
// Windows-1252 bytes with the line ends the file had, the example data "&Create" appends, and
// the question (message 74) before unsaved text is given up. The window binds its text edit
// and menus to this.
#include "model/FieldList.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <string>

namespace sk {

class Reporter;

// The question before edited data is given up.
inline constexpr int kMsgDataFileChanged = 74;

// How the lines of a data file end; a new file takes carriage return and line feed.
enum class LineEnd { CrLf, Lf, Cr };

struct ImportDataText {
    QString text; // lines separated by '\n'
    LineEnd lineEnd = LineEnd::CrLf;
};

// The file's bytes as text: Windows-1252, or UTF-8 when the file starts with a UTF-8 byte-order
// mark or is valid UTF-8 holding non-ASCII characters (as the import reads it).
ImportDataText decodeImportData(std::string_view bytes);

// The text as the file's bytes: Windows-1252 with `lineEnd` after each line. None when the
// text holds characters Windows-1252 lacks; `unmappable` then lists them ("U+XXXX", blank
// separated).
std::optional<std::string> encodeImportData(const QString& text, LineEnd lineEnd, std::string* unmappable);

// `text` with `lines` (Windows-1252) appended, each on a line of its own.
QString appendLines(const QString& text, const std::vector<std::string>& lines);

// What closing (or replacing) edited text comes to after message 74.
enum class UnsavedChoice { Save, Discard, StayOpen };

class ImportDataEditor {
public:
    explicit ImportDataEditor(Reporter* reporter)
        : reporter_(reporter)
    {
    }

    // Reads `file`; none (message 31 with its name) when it cannot be read.
    std::optional<QString> open(const std::filesystem::path& file);
    // An empty text without a file.
    void newFile();
    // Writes `text` to the current file (replacing it only once the whole file is written).
    // False, with a message, when the text holds characters Windows-1252 lacks or the file
    // cannot be written; the file is then as it was.
    bool save(const QString& text);
    // Save to `file`, which becomes the current file when written.
    bool saveAs(const std::filesystem::path& file, const QString& text);

    bool hasFile() const { return !file_.empty(); }
    const std::filesystem::path& file() const { return file_; }
    // The window caption: the file name, or nothing for a new file.
    QString caption() const;

    // "E&xample" "&Create": `text` with the example data for the label fields appended; none
    // (message 22) when no label field takes imported data.
    std::optional<QString> withExample(const QString& text, const FieldList& labelFields) const;

    // Message 74 when the text has unsaved changes: Yes saves, No discards, the third button
    // keeps the window open. Without changes: Discard.
    UnsavedChoice askAboutChanges(bool modified) const;

private:
    bool write(const std::filesystem::path& file, const QString& text);

    Reporter* reporter_;
    std::filesystem::path file_;
    LineEnd lineEnd_ = LineEnd::CrLf;
};

} // namespace sk
