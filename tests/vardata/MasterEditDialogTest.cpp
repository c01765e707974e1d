/*
 * Opening the dialog on a missing master serial file offers "0", while an existing file offers its
 * first line. Accepting writes the entered text back without the file's CR LF.
 */
#include "vardata/ui/MasterEditDialog.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace sk {
namespace {

TEST(MasterEditDialog, ShowsTheFileAndWritesOnClose)
{
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/m.ser";
    {
        MasterEditDialog dialog(file);
        EXPECT_EQ(dialog.enteredText(), "0");
        dialog.done(QDialog::Accepted);
        EXPECT_EQ(dialog.lastWrite(), MasterWrite::Written);
    }
    EXPECT_EQ(test::readFile(file), "0");
    test::writeFile(file, "000123\r\n");
    MasterEditDialog dialog(file);
    EXPECT_EQ(dialog.enteredText(), "000123");
    dialog.done(QDialog::Accepted);
    EXPECT_EQ(test::readFile(file), "000123");
}

} // namespace
} // namespace sk
