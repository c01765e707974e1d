// The shared library in a process without a display (the designer's print mode): its message
// boxes and its "Adapt DBF" dialog must never wait for an answer nobody can give.
#include "TddbTestSupport.h"

#include "platform/NobodyAtTheDisplay.h"
#include "tddb32/TddbBinding.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QTimer>

namespace sk::tddb {
namespace {

namespace fs = std::filesystem;

// Notes and closes any modal window that comes up, so a window that would wait for ever makes
// the test fail instead of hang.
class ModalWatch {
public:
    ModalWatch()
    {
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                seen.push_back(w->windowTitle().toStdString());
                if (auto* dialog = qobject_cast<QDialog*>(w))
                    dialog->reject();
                else
                    w->close();
            }
        });
        timer_.start();
    }
    std::vector<std::string> seen;

private:
    QTimer timer_;
};

// The program's word that nobody is at the display, for the length of a test.
struct NobodyAtTheDisplay {
    NobodyAtTheDisplay() { setNobodyAtTheDisplay(true); }
    ~NobodyAtTheDisplay() { setNobodyAtTheDisplay(false); }
};

TEST(TddbUnattended, NoWindowWaitsWithoutADisplay)
{
    const NobodyAtTheDisplay unattended;
    TddbBinding bound;
    ASSERT_TRUE(bound.load(sk::test::builtProgramDir() / "libTddb32.so")) << bound.error();
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    const fs::path data = test::makeTable(root / "few.dbf", { "A", "B" }, { { "a", "b" } });
    const std::string original = sk::test::readFile(data);

    ModalWatch watch;
    testing::internal::CaptureStderr();
    bound.CloseDataBases();
    // The designer reads the first record's command column before the import: two columns only.
    EXPECT_EQ(bound.GetField(data.string(), 5), "GetFieldErrorTDS");
    // Fewer columns than the template's four fields: the dialog's mode that unattended runs
    // still show.
    const std::string error = bound.InitImport(data.string(), 4, true);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(watch.seen.empty()) << "a window waited: " << watch.seen.front();
    EXPECT_NE(err.find("List range error detected"), std::string::npos) << err;
    EXPECT_EQ(error.rfind("Print Cancelled: few.dbf has 2 fields, the template needs 4", 0), 0u) << error;
    EXPECT_EQ(sk::test::readFile(data), original);
    EXPECT_FALSE(fs::exists(root / "kov_save.dbf"));
}

} // namespace
} // namespace sk::tddb
