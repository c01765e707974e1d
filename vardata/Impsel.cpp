/*
 * Backs the data import selection. importFileFound looks for a name as given, then beside the
 * template, then as a bare name in the program directory. connect uses that search to decide
 * whether an empty file must be made before the name becomes the outcome. disconnect clears the
 * name and sets the outcome to an empty string, which differs from having no outcome at all.
 */
#include "vardata/Impsel.h"

#include "model/MessageNumbers.h"
#include "model/Reporter.h"
#include "platform/FilePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sk {

namespace fs = std::filesystem;

namespace {

// Where a relative name is looked for (and made) beside the template.
QString besideTemplate(const QString& name, const fs::path& templateDir)
{
    // An absolute name, or an empty template folder, leaves the name as it is.
    if (templateDir.empty() || !QFileInfo(name).isRelative())
        return name;
    return QDir(pathText(templateDir.string())).filePath(name);
}

} // namespace

bool importFileFound(const std::string& name, const fs::path& programDir, const fs::path& templateDir)
{
    const QString given = pathText(name);
    if (given.isEmpty())
        return false;
    if (QFileInfo(given).isFile() || QFileInfo(besideTemplate(given, templateDir)).isFile())
        return true;
    // Backslashes become slashes first, so a name such as C:\data\a.csv still yields the bare name
    // a.csv.
    QString bare = given;
    bare.replace(QLatin1Char('\\'), QLatin1Char('/'));
    bare = QFileInfo(bare).fileName();
    std::error_code ec;
    return !bare.isEmpty() && fs::is_regular_file(programDir / pathBytes(bare), ec);
}

ImportSelection::ImportSelection(
    std::string connected, fs::path programDir, Reporter* reporter, fs::path templateDir)
    : connected_(std::move(connected))
    , programDir_(std::move(programDir))
    , reporter_(reporter)
    , templateDir_(std::move(templateDir))
    , name_(connected_)
{
}

bool ImportSelection::canConnect() const
{
    // A name made only of blanks cannot be connected.
    return name_.find_first_not_of(' ') != std::string::npos;
}

bool ImportSelection::connect()
{
    if (!canConnect())
        return false;
    if (!importFileFound(name_, programDir_, templateDir_)) {
        // A new data file: made empty, never over something that appeared meanwhile.
        QFile file(besideTemplate(pathText(name_), templateDir_));
        // A directory under the name also fails, with the same missing-file message.
        if (QFileInfo(file.fileName()).isDir() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (reporter_)
                reporter_->ShowMessageBox(kMsgImportFileMissing, tableTextFromPath(name_));
            return false;
        }
    }
    outcome_ = name_;
    return true;
}

void ImportSelection::disconnect()
{
    name_.clear();
    outcome_ = std::string();
}

} // namespace sk
