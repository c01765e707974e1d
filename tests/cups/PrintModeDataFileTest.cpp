// kov3_32 in print mode with a data file it cannot use: it ends with a failure status and says
// why on standard error once (the message box is that line), and prints nothing.
#include "PrivateCups.h"

#include "support/RunDirectory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace sk;

namespace {

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(PrintModeDataFile, MissingOrEmptyDataFileFailsWithItsMessageOnce)
{
    struct Case {
        const char* data; // file name in the run directory; nullptr: not created
        const char* name;
        const char* messageStart; // the catalogue text
    };
    const Case cases[] = {
        { nullptr, "absent.txt", "The data file cannot be opened: " },
        { "", "empty.txt", "The data file holds no records: " },
        { "\r\n  \n\n", "blank.txt", "The data file holds no records: " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RunDirectory run;
        run.writeSettings("[PROGRAM]\r\nPdfOutput=" + run.file("out.pdf").toStdString() + "\r\n");
        const QString data = run.file(c.name);
        if (c.data)
            test::writeFile(data.toStdString(), c.data);
        const QProcessEnvironment env = run.environment();
        const auto printed = test::runCommand(run.file("kov3_32"),
            { run.file("samples/address-sheet.lbz") + "/" + data }, 60, run.pathText(), &env);
        const std::string err = printed.err.toStdString();
        EXPECT_NE(printed.exitCode, 0) << err;
        EXPECT_EQ(occurrences(err, std::string(c.messageStart) + data.toStdString()), 1) << err;
        EXPECT_FALSE(QFileInfo::exists(run.file("out.pdf")));
    }
}
