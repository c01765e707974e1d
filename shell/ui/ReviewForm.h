#pragma once
// The template summary window: one page of the summary (shell/TemplateSummary.h) at a time,
// laid out as a printed page, and the command that prints every page as a picture of it.
#include "shell/TemplateSummary.h"

#include <QWidget>

#include <vector>

class QGridLayout;
class QLabel;

namespace sk {

class Reporter;
class TSysPrinter;

class TReviewForm : public QWidget {
    Q_OBJECT
public:
    explicit TReviewForm(QWidget* parent = nullptr);

    // Fills the window with `page`.
    void showPage(const SummaryPage& page);

private:
    void clearBody();

    QLabel* title_ = nullptr;
    QGridLayout* body_ = nullptr;
};

// Prints each page onto one printer page, the window's picture scaled to the printable width or
// height, whichever fits. False (the printer's reason shown) when the document failed.
bool PrintSummaryPages(
    TReviewForm& form, const std::vector<SummaryPage>& pages, TSysPrinter& printer, Reporter* reporter);

} // namespace sk
