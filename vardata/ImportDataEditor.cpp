/*
 * Turns data-file bytes into editable text and back, and wraps this in an editor object.
 * decodeImportData records the first line end and normalises every line end to '\n'.
 * encodeImportData restores the recorded line end on the way out. ImportDataEditor remembers the
 * file and its line end between open and save, writes through QSaveFile and reports failures
 * through the optional Reporter.
 */
#include "vardata/ImportDataEditor.h"

#include "model/MessageNumbers.h"
#include "model/Reporter.h"
#include "platform/Cp1252.h"
#include "platform/FilePath.h"
#include "vardata/Datactl.h"
#include "vardata/ImportReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <set>

namespace sk {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Only the first line end counts. Bytes with none give CrLf; "a\rb" gives Cr; a '\r' that is the
// last byte also gives Cr.
LineEnd firstLineEnd(std::string_view bytes)
{
    const size_t at = bytes.find_first_of("\r\n");
    if (at == std::string_view::npos || bytes[at] == '\n')
        return at == std::string_view::npos ? LineEnd::CrLf : LineEnd::Lf;
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
}

std::string_view lineEndBytes(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    case LineEnd::CrLf:
        break;
    }
    return "\r\n";
}

// Each character is converted on its own to test whether it maps. Unmappable characters are listed
// once each, in order of first appearance, e.g. "U+4E2D U+6587".
std::string unmappableList(const QString& text)
{
    std::set<char32_t> seen;
    std::string list;
    for (const char32_t c : text.toUcs4()) {
        bool lossless = true;
        toCp1252(QString::fromUcs4(&c, 1), &lossless);
        if (lossless || !seen.insert(c).second)
            continue;
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
        list += (list.empty() ? "" : " ") + std::string(code);
    }
    return list;
}

} // namespace

ImportDataText decodeImportData(std::string_view bytes)
{
    ImportDataText out;
    // Taken from the raw bytes before the byte-order mark is stripped; the mark holds no CR or LF,
    // so the result is the same.
    out.lineEnd = firstLineEnd(bytes);
    if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
        bytes.remove_prefix(kUtf8Bom.size());
        out.text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    } else if (isUtf8WithNonAscii(bytes)) {
        out.text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    } else {
        out.text = fromCp1252(bytes);
    }
    // "\r\n" must be replaced before a lone '\r', or each CRLF pair would become two lines.
    out.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

std::optional<std::string> encodeImportData(const QString& text, LineEnd lineEnd, std::string* unmappable)
{
    bool lossless = true;
    // The whole text is converted before any line end is expanded, so a single unmappable
    // character leaves nothing written.
    const std::string bytes = toCp1252(text, &lossless);
    if (!lossless) {
        if (unmappable)
            *unmappable = unmappableList(text);
        return std::nullopt;
    }
    const std::string_view end = lineEndBytes(lineEnd);
    std::string out;
    // Extra room for line ends that grow from one byte to two.
    out.reserve(bytes.size() + bytes.size() / 16);
    for (const char c : bytes) {
        if (c == '\n')
            out += end;
        else
            out += c;
    }
    return out;
}

QString appendLines(const QString& text, const std::vector<std::string>& lines)
{
    QString out = text;
    // Adds a line end first only when the existing text lacks one, so the new lines never join the
    // last old line.
    if (!out.isEmpty() && !out.endsWith(QLatin1Char('\n')))
        out += QLatin1Char('\n');
    for (const std::string& line : lines)
        out += fromCp1252(line) + QLatin1Char('\n');
    return out;
}

std::optional<QString> ImportDataEditor::open(const fs::path& file)
{
    QFile in(pathText(file.string()));
    // A directory is rejected before opening. On any failure file_ and lineEnd_ keep their
    // previous values.
    if (QFileInfo(in.fileName()).isDir() || !in.open(QIODevice::ReadOnly)) {
        if (reporter_)
            reporter_->ShowMessageBox(kMsgImportFileMissing, tableTextFromPath(file.string()));
        return std::nullopt;
    }
    const QByteArray bytes = in.readAll();
    ImportDataText data = decodeImportData(std::string_view(bytes.constData(), size_t(bytes.size())));
    file_ = file;
    // Remembered so write() puts back the line ends the file had.
    lineEnd_ = data.lineEnd;
    return std::move(data.text);
}

void ImportDataEditor::newFile()
{
    file_.clear();
    lineEnd_ = LineEnd::CrLf;
}

bool ImportDataEditor::save(const QString& text)
{
    // Without a current file this returns false with no message; the caller must use saveAs
    // instead.
    return hasFile() && write(file_, text);
}

bool ImportDataEditor::saveAs(const fs::path& file, const QString& text)
{
    // file_ changes only after a successful write. lineEnd_ is kept, so a saved copy takes the
    // line ends of the file last opened.
    if (file.empty() || !write(file, text))
        return false;
    file_ = file;
    return true;
}

bool ImportDataEditor::write(const fs::path& file, const QString& text)
{
    std::string unmappable;
    const std::optional<std::string> bytes = encodeImportData(text, lineEnd_, &unmappable);
    const std::string name = tableTextFromPath(file.string());
    if (!bytes) {
        if (reporter_)
            reporter_->ShowText(
                "The data file was not saved: Windows-1252 text cannot hold these characters: " + unmappable);
        return false;
    }
    QSaveFile out(pathText(file.string()));
    // The steps short-circuit, and commit runs only after a complete write. A failed open or a
    // short write never replaces the target.
    const bool written = out.open(QIODevice::WriteOnly)
        && out.write(bytes->data(), qint64(bytes->size())) == qint64(bytes->size()) && out.commit();
    if (!written) {
        if (reporter_)
            reporter_->ShowText(
                "The data file cannot be written: " + name + " (" + toCp1252(out.errorString()) + ")");
        return false;
    }
    return true;
}

QString ImportDataEditor::caption() const
{
    return hasFile() ? pathText(file_.string()) : QString();
}

std::optional<QString> ImportDataEditor::withExample(const QString& text, const FieldList& labelFields) const
{
    const std::vector<std::string> lines = exampleImportData(labelFields);
    if (lines.empty()) {
        if (reporter_)
            reporter_->ShowMessageBox(kMsgNoImportableField);
        return std::nullopt;
    }
    return appendLines(text, lines);
}

UnsavedChoice ImportDataEditor::askAboutChanges(bool modified) const
{
    // Unmodified text always gives Discard. Modified text with no reporter to ask gives StayOpen.
    if (!modified || !reporter_)
        return modified ? UnsavedChoice::StayOpen : UnsavedChoice::Discard;
    // Ok saves, Cancel discards, and Abort keeps the window open.
    switch (reporter_->ThreeWayBox(kMsgDataFileChanged)) {
    case BoxResult::Ok:
        return UnsavedChoice::Save;
    case BoxResult::Cancel:
        return UnsavedChoice::Discard;
    case BoxResult::Abort:
        break;
    }
    return UnsavedChoice::StayOpen;
}

} // namespace sk
