/*
 * One dialog object serves both as the modal question box and as the modeless status box, and
 * present() switches it between the two. fill() writes the caption, text and button labels and
 * decides how many of the three fixed buttons show. present() then either runs exec or only shows
 * the window. finish() and reject() store the answer in result_, which present() returns once exec
 * ends.
 */
#include "shell/ui/MessageDlg.h"

#include "platform/Cp1252.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sk {
namespace {

const QColor kTeal(0, 128, 128);

// A catalogue without the button texts still gives usable buttons.
QString label(const std::vector<std::string>& buttons, size_t i, const char* fallback)
{
    // Only an index with a non-empty catalogue text is used; a missing or empty entry falls back
    // to the built-in English label.
    if (i < buttons.size() && !buttons[i].empty())
        return fromCp1252(buttons[i]);
    return QString::fromLatin1(fallback);
}

} // namespace

TMessageDlg::TMessageDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kDefaultCaption);
    setModal(true);

    auto* panel = new QFrame(this);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kTeal);
    pal.setColor(QPalette::WindowText, Qt::white);
    panel->setPalette(pal);
    panel->setFrameShape(QFrame::StyledPanel);

    text_ = new QLabel(panel);
    text_->setWordWrap(true);
    text_->setTextFormat(Qt::PlainText);
    // Plain text with mouse selection only, so message text is never read as markup and can still
    // be selected.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setPalette(pal);
    text_->setMinimumWidth(360);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(14, 14, 14, 14);
    panelLayout->addWidget(text_);

    ok_ = new QPushButton(this);
    cancel_ = new QPushButton(this);
    third_ = new QPushButton(this);
    // The three buttons are built once and relabelled by fill() for each request; each click
    // passes its fixed result to finish().
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { finish(BoxResult::Ok); });
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(BoxResult::Cancel); });
    connect(third_, &QPushButton::clicked, this, [this] { finish(BoxResult::Abort); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(third_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(buttons);
}

void TMessageDlg::fill(const MessageRequest& request)
{
    setWindowTitle(
        request.caption.empty() ? QString::fromLatin1(kDefaultCaption) : fromCp1252(request.caption));
    text_->setText(fromCp1252(request.text));
    // Status boxes show no buttons; any other kind shows one button per catalogue text, at least
    // one. Example: buttons {"Yes","No"} gives n = 2, so OK and Cancel show with those labels and
    // the third stays hidden.
    const size_t n = request.kind == BoxKind::Status ? 0 : std::max<size_t>(request.buttons.size(), 1);
    ok_->setText(label(request.buttons, 0, "OK"));
    cancel_->setText(label(request.buttons, 1, "Cancel"));
    third_->setText(label(request.buttons, 2, "Abort"));
    ok_->setVisible(n >= 1);
    cancel_->setVisible(n >= 2);
    third_->setVisible(n >= 3);
    adjustSize();
}

BoxResult TMessageDlg::present(const MessageRequest& request)
{
    if (request.kind == BoxKind::Status) {
        if (isVisible() && isModal())
            return BoxResult::Ok; // a modal box is up; the status text waits for it
        setModal(false);
        fill(request);
        show();
        raise();
        // Lets the newly shown status text paint before control goes back to a caller that may not
        // return to the event loop soon.
        QApplication::processEvents();
        return BoxResult::Ok;
    }
    if (isVisible() && isModal()) {
        // Already waiting for an answer: a second exec of the one box would never return.
        // Nobody saw this request, so a question is not agreed to.
        const bool question = request.buttons.size() > 1 || request.kind == BoxKind::Confirm
            || request.kind == BoxKind::ThreeWay;
        return question ? BoxResult::Cancel : BoxResult::Ok;
    }
    if (isVisible())
        hide(); // a modeless status box gives way to the question
    setModal(true);
    fill(request);
    // Preset for a box closed without a button; finish() or reject() overwrite it before exec
    // returns.
    result_ = BoxResult::Ok;
    exec();
    third_->hide();
    return result_;
}

void TMessageDlg::hideStatus()
{
    if (!isModal())
        hide();
    // A status fill hides every button, so OK is shown again for the next box.
    ok_->show();
}

QString TMessageDlg::shownText() const
{
    return text_->text();
}

void TMessageDlg::finish(BoxResult result)
{
    result_ = result;
    // When modal, done() ends exec, with Accepted only for OK; a modeless status box has nobody
    // waiting on it, so it only hides.
    if (isModal())
        done(result == BoxResult::Ok ? QDialog::Accepted : QDialog::Rejected);
    else
        hide();
}

// Escape or the window's close button: Cancel when offered, else as OK.
void TMessageDlg::reject()
{
    result_ = cancel_->isVisible() ? BoxResult::Cancel : BoxResult::Ok;
    QDialog::reject();
}

} // namespace sk
