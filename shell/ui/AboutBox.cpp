/*
 * One dialog with two modes. showAsSplash makes it frameless and always on top, hides OK and
 * installs an application-wide event filter. endSplash undoes that when called from the timer, the
 * filter, closeEvent or showAbout. showAbout then restores the dialog flags and runs the box
 * modally. splash_ records the active mode and guards the teardown so it runs once.
 */
#include "shell/ui/AboutBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace sk {
namespace {

QLabel* addLabel(QVBoxLayout* layout, QWidget* parent, std::string_view text, int pointSizeDelta, bool bold)
{
    // The text is read as UTF-8, and the accessible name repeats it for screen readers.
    auto* label = new QLabel(QString::fromUtf8(text.data(), qsizetype(text.size())), parent);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(label->text());
    QFont font = label->font();
    // The delta is added to the default point size: the product line gets +10 and bold, the others
    // keep the default size.
    font.setPointSize(font.pointSize() + pointSizeDelta);
    font.setBold(bold);
    label->setFont(font);
    layout->addWidget(label);
    return label;
}

} // namespace

TAboutBox::TAboutBox(Registry& registry, bool automationMode, QWidget* parent)
    : QDialog(parent)
{
    // The version is recorded when the box is built, before it is ever shown.
    RecordProgramVersion(registry);
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(kAboutProductName.data()));
    setAccessibleName(windowTitle());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 22, 28, 18);
    layout->setSpacing(8);
    addLabel(layout, this, kAboutProductName, 10, true)->setObjectName("product");
    addLabel(layout, this, kAboutDescription, 0, false)->setObjectName("description");
    version_ = addLabel(layout, this, AboutVersionLine(automationMode), 0, false);
    version_->setObjectName("version");

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName("ok");
    ok_->setAccessibleName(QStringLiteral("OK"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addStretch();
    layout->addSpacing(6);
    layout->addLayout(buttons);

    splashTimer_.setSingleShot(true);
    connect(&splashTimer_, &QTimer::timeout, this, &TAboutBox::endSplash);
}

TAboutBox::~TAboutBox()
{
    // The filter is only installed while splash_ is set, so it is removed here only when the box
    // is destroyed during the splash.
    if (splash_)
        qApp->removeEventFilter(this);
}

QString TAboutBox::versionLine() const
{
    return version_->text();
}

void TAboutBox::showAsSplash(int milliseconds)
{
    splash_ = true;
    ok_->hide();
    setModal(false);
    // Changing window flags hides the widget, which is why show() follows.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The size is recomputed without the hidden OK button before centring, so the centre matches
    // the shown size.
    adjustSize();
    centreOnScreen();
    qApp->installEventFilter(this);
    show();
    raise();
    // Zero or a negative count leaves the timer off, so only a key or mouse press ends the splash.
    if (milliseconds > 0)
        splashTimer_.start(milliseconds);
}

int TAboutBox::showAbout()
{
    if (splash_)
        endSplash();
    // The splash flags would otherwise stay. Setting the flags hides the window again, and exec()
    // shows it modally.
    setWindowFlags(Qt::Dialog);
    ok_->show();
    adjustSize();
    centreOnScreen();
    return exec();
}

void TAboutBox::centreOnScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame's centre is moved to the centre of the screen's available area. Without a primary
    // screen the position stays unchanged.
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TAboutBox::endSplash()
{
    // The timer, the filter and closing can all call this, so later calls return at once.
    if (!splash_)
        return;
    splash_ = false;
    splashTimer_.stop();
    qApp->removeEventFilter(this);
    hide();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (splash_) {
        const QEvent::Type type = event->type();
        // Any key or mouse press anywhere in the program ends the splash. The event is still
        // passed on, not consumed.
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)
            endSplash();
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::closeEvent(QCloseEvent* event)
{
    endSplash();
    QDialog::closeEvent(event);
}

} // namespace sk
