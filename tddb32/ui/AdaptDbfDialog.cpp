/*
 * Builds a modal dialog from an AdaptRequest that shows the source path, the required and actual
 * field counts, and an explanation chosen by pageText for the request's mode. A spin box for the
 * first column to import is created only in TooMany mode, and startColumn reads it after exec,
 * giving 1 in every other mode. Cancel rejects and Go! accepts. View calls the supplied callback
 * and leaves the dialog open, so the user can inspect the file before deciding.
 */
#include "tddb32/ui/AdaptDbfDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace sk::tddb {

QString AdaptDbfDialog::pageText(AdaptMode mode)
{
    // The switch has no default case. JustRight breaks out to the shared text after the switch,
    // and so would any value not listed.
    switch (mode) {
    case AdaptMode::TooMany:
        return QStringLiteral(
            "Your DBF data file contains too many data fields for this template. You must choose "
            "what fields you want to import.");
    case AdaptMode::NotEnuf:
        return QStringLiteral(
            "Your DBF data file contains fewer data fields than this template requires. KOV will "
            "pad the missing fields with blank fields, so some template fields will print blank.");
    case AdaptMode::JustRight:
        break;
    }
    return QStringLiteral("KOV needs to add configuration fields to the DBF data file in order to print.");
}

AdaptDbfDialog::AdaptDbfDialog(const AdaptRequest& request, std::function<void()> view, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Adapt DBF"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Stikora will attempt to properly configure your data file.")));
    layout->addWidget(new QLabel(QStringLiteral("Data File To Configure:")));
    layout->addWidget(new QLabel(QString::fromStdString(request.source.string())));
    layout->addWidget(
        new QLabel(QStringLiteral("Template Requires Exactly %1 Fields").arg(request.required)));
    layout->addWidget(new QLabel(QStringLiteral("DBF Data File contains %1 Fields").arg(request.actual)));
    auto* page = new QLabel(pageText(request.mode));
    page->setWordWrap(true);
    layout->addWidget(page);
    if (request.mode == AdaptMode::TooMany) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Starting with field #")));
        start_ = new QSpinBox;
        // The upper bound is the last start that still leaves `required` columns to import. For
        // example, actual 12 and required 9 allow starts 1..4. std::max keeps the range at 1..1
        // when actual is not above required.
        start_->setRange(1, std::max(1, request.actual - request.required + 1));
        start_->setValue(1);
        row->addWidget(start_);
        layout->addLayout(row);
    }
    auto* warning = new QLabel(QStringLiteral("WARNING! This will temporarily overwrite your original data "
                                              "file. The file will be restored when you exit "
                                              "KOV. You should make a backup before proceeding!"));
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto* buttons = new QHBoxLayout;
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"));
    auto* viewButton = new QPushButton(QStringLiteral("&View"));
    auto* go = new QPushButton(QStringLiteral("&Go!"));
    buttons->addWidget(cancel);
    buttons->addWidget(viewButton);
    buttons->addWidget(go);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(go, &QPushButton::clicked, this, &QDialog::accept);
    // The lambda holds its own copy of the callback. When the callback is empty, View does
    // nothing.
    connect(viewButton, &QPushButton::clicked, this, [view] {
        if (view)
            view();
    });
}

int AdaptDbfDialog::startColumn() const
{
    // start_ stays null unless the mode was TooMany, so the other modes always report column 1.
    return start_ ? start_->value() : 1;
}

} // namespace sk::tddb
