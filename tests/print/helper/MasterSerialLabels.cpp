// Test helper: prints labels whose field takes its serial from a shared master serial file, as a
// program of its own, so that tests can print from one file in two processes at the same time.
//
//   master_serial_labels <master file> <labels>
//
// Waits until "<master file>.go" exists, prints the labels through the print engine onto a
// recording queue and writes the number printed on each label on a line of standard output.
#include "MasterSerialRig.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const std::string file = argv[1];
    const int labels = std::atoi(argv[2]);
    const QString go = QString::fromLocal8Bit(argv[1]) + QStringLiteral(".go");
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(go)) {
        if (waited.hasExpired(60000))
            return 3;
        QThread::msleep(1);
    }
    sk::test::MasterSerialRun run(file, nullptr);
    const sk::RunResult result = run.print(labels);
    for (const std::string& text : run.preparer.printed)
        std::printf("%s\n", text.c_str());
    return result.labelsPrinted == labels ? 0 : 1;
}
