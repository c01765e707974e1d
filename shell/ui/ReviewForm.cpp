/*
 * Shows one summary page at a time in a fixed-size white window and prints pages by painting that
 * window. showPage() empties the grid with clearBody(), then adds one three-column row per field
 * and an optional monospaced block of lines below them. PrintSummaryPages() calls showPage() for
 * each page in turn and paints the window, scaled, onto its own printer page, so afterwards the
 * window shows the last page.
 */
#include "shell/ui/ReviewForm.h"

#include "model/Reporter.h"
#include "platform/Cp1252.h"
#include "print/SysPrint.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace sk {
namespace {

// The window is a US Letter page at 96 pixels per inch.
constexpr int kPageWidth = 816;
// 816 × 1056 is 8.5 × 11 inches at 96 pixels per inch.
constexpr int kPageHeight = 1056;

QLabel* cell(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QString twoLines(const std::string& first, const std::string& second)
{
    return fromCp1252(first) + QLatin1Char('\n') + fromCp1252(second);
}

} // namespace

TReviewForm::TReviewForm(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TReviewForm"));
    setWindowTitle(QStringLiteral("Template Summary"));
    setAccessibleName(windowTitle());
    setFixedSize(kPageWidth, kPageHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("title"));
    QFont big = title_->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    title_->setFont(big);
    body_ = new QGridLayout;
    body_->setHorizontalSpacing(24);
    body_->setVerticalSpacing(6);
    // Column 0, the field number, keeps its natural width; columns 1 and 2 share the remaining
    // width equally.
    body_->setColumnStretch(1, 1);
    body_->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 48, 48, 48);
    layout->addWidget(title_);
    layout->addSpacing(12);
    layout->addLayout(body_);
    layout->addStretch();
}

void TReviewForm::clearBody()
{
    // takeAt(0) is repeated until it returns null; each widget is deleted along with its item so
    // labels of the previous page do not stay as children of the window.
    while (QLayoutItem* item = body_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void TReviewForm::showPage(const SummaryPage& page)
{
    clearBody();
    title_->setText(fromCp1252(page.title));
    int row = 0;
    for (const SummaryField& f : page.fields) {
        body_->addWidget(cell(fromCp1252(f.number), this), row, 0);
        // Each field row holds the number, then font over data, then attributes over position, two
        // lines per cell.
        body_->addWidget(cell(twoLines(f.font, f.data), this), row, 1);
        body_->addWidget(cell(twoLines(f.attributes, f.position), this), row, 2);
        ++row;
    }
    if (!page.lines.empty()) {
        QStringList lines;
        for (const std::string& line : page.lines)
            lines << fromCp1252(line);
        QLabel* text = cell(lines.join(QLatin1Char('\n')), this);
        text->setObjectName(QStringLiteral("lines"));
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        mono.setStyleHint(QFont::Monospace);
        mono.setPointSize(font().pointSize());
        text->setFont(mono);
        // The lines span all three columns in the row after the last field.
        body_->addWidget(text, row, 0, 1, 3);
    }
    // Applies the new layout at once, so a render right after showPage() paints the new page with
    // its own geometry.
    layout()->activate();
}

bool PrintSummaryPages(
    TReviewForm& form, const std::vector<SummaryPage>& pages, TSysPrinter& printer, Reporter* reporter)
{
    try {
        printer.beginDocument(QStringLiteral("KOV3"));
        for (size_t i = 0; i < pages.size(); ++i) {
            if (i > 0)
                printer.newPage();
            form.showPage(pages[i]);
            QPainter* painter = printer.surface()->painter();
            if (!painter)
                continue;
            const PageGeometry g = printer.surface()->geometry();
            const double printableWidth = g.physicalWidth - 2.0 * g.offsetX;
            const double printableHeight = g.physicalHeight - 2.0 * g.offsetY;
            // The smaller ratio keeps the whole page inside the printable area. Example: printable
            // 4800 × 6000 gives 4800/816 ≈ 5.88 and 6000/1056 ≈ 5.68, so 5.68 is used and the
            // height limits.
            const double scale = std::min(printableWidth / form.width(), printableHeight / form.height());
            painter->save();
            painter->scale(scale, scale);
            form.render(painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
            painter->restore();
        }
        printer.endDocument();
        return true;
    } catch (const PrinterError& e) {
        // abort() is called only while a document is still printing; the reason is shown only when
        // a reporter was given.
        if (printer.printing())
            printer.abort();
        if (reporter)
            reporter->ShowText(e.what());
        return false;
    }
}

} // namespace sk
