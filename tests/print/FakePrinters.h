#pragma once
// A print queue that records what the engine sends it (documents, pages and copies), a monitor
// that records where labels were drawn, and the sheet the engine tests print on.
#include "platform/print/PrinterBackend.h"
#include "print/PrintJob.h"

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <vector>

namespace sk::test {

struct SpooledDocument {
    int pages = 1;
    int copies = 1;
    bool finished = false;
    bool aborted = false;
};

struct Spool {
    std::vector<SpooledDocument> documents;
    std::function<void()> onFinish; // called as each document is handed over
    int refuseDocument = -1; // the document of this number (0-based) cannot begin
};

class RecordingSurface final : public PrintSurface {
public:
    RecordingSurface(Spool& spool, const DeviceMode& mode, PageGeometry g)
        : spool_(spool)
        , geometry_(g)
    {
        spool_.documents.push_back({ 1, mode.copies, false, false });
        page_ = QImage(g.physicalWidth / 4, g.physicalHeight / 4, QImage::Format_RGB32);
        page_.fill(Qt::white);
        painter_.begin(&page_);
    }
    QPainter* painter() override { return &painter_; }
    void newPage() override { ++spool_.documents.back().pages; }
    bool finish() override
    {
        painter_.end();
        if (spool_.onFinish)
            spool_.onFinish();
        spool_.documents.back().finished = true;
        return true;
    }
    void abort() override
    {
        painter_.end();
        spool_.documents.back().aborted = true;
    }
    PageGeometry geometry() const override { return geometry_; }
    int pagesStarted() const override { return spool_.documents.back().pages; }

private:
    Spool& spool_;
    PageGeometry geometry_;
    QImage page_;
    QPainter painter_;
};

// One 300 dpi laser queue, "Label Laser", on Letter paper with a quarter-inch unprintable edge.
class RecordingQueue final : public PrinterBackend {
public:
    explicit RecordingQueue(Spool& spool)
        : spool_(spool)
    {
    }
    QList<PrinterDevice> printers() const override
    {
        return { { QStringLiteral("Label Laser"), QStringLiteral("Generic Laser 300"), QStringLiteral("CUPS"),
            QStringLiteral("Label Laser") } };
    }
    QString defaultPrinter() const override { return QStringLiteral("Label Laser"); }
    bool owns(const PrinterDevice& p) const override { return p.device == QStringLiteral("Label Laser"); }
    std::optional<DeviceMode> defaultDeviceMode(const PrinterDevice&) const override
    {
        DeviceMode m;
        m.yResolution = 300;
        m.hasResolution = true;
        return m;
    }
    PageGeometry geometry(const PrinterDevice&, const DeviceMode&) const override
    {
        PageGeometry g;
        g.dpiX = g.dpiY = 300;
        g.physicalWidth = 2550;
        g.physicalHeight = 3300;
        g.offsetX = g.offsetY = 75;
        return g;
    }
    std::unique_ptr<PrintSurface> begin(
        const PrinterDevice& p, const DeviceMode& m, const QString&, QString* error) override
    {
        if (spool_.refuseDocument == int(spool_.documents.size())) {
            *error = QStringLiteral("The queue refused the document");
            return nullptr;
        }
        return std::make_unique<RecordingSurface>(spool_, m, geometry(p, m));
    }

private:
    Spool& spool_;
};

// Records the position of every label drawn; presses the stop button after `stopAfter` labels.
struct CellMonitor final : PrintMonitor {
    std::vector<std::pair<int, int>> cells;
    int stopAfter = -1;
    void labelDrawn(int row, int column) override { cells.emplace_back(row, column); }
    bool stopRequested() override { return stopAfter >= 0 && int(cells.size()) >= stopAfter; }
};

// Three labels across and two down, 2.75 x 1 in apart.
inline SheetLayout threeByTwoSheet()
{
    SheetLayout s;
    s.columns = 3;
    s.rows = 2;
    s.colOffset = 2.75;
    s.rowOffset = 1.0;
    s.leftMargin = 0.25;
    s.topMargin = 0.5;
    return s;
}

} // namespace sk::test
