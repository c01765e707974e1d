/*
 * Sends and receives named notices as argument-free D-Bus signals on the session bus.
 * SendBroadcast builds one signal from the fixed path and interface and sends it. Each
 * BroadcastListener owns a Receiver QObject that is connected to that signal from construction
 * onwards and counts every arrival in count_. wait() runs a local event loop and points the
 * Receiver's loop_ at it only while it runs, so onNotice can end the wait early. A timer in the
 * same loop checks the time limit and the caller's giveUp.
 */
#include "platform/Broadcast.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QRegularExpression>
#include <QTimer>

namespace sk {

namespace {

// Letters, digits and underscores, not starting with a digit, at most 255 characters; any other
// name is refused before the bus is touched.
bool validSignalName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,254}$"));
    return re.match(name).hasMatch();
}

} // namespace

bool SendBroadcast(const QString& name)
{
    if (!validSignalName(name))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QDBusMessage signal = QDBusMessage::createSignal(
        QString::fromLatin1(broadcast::kPath), QString::fromLatin1(broadcast::kInterface), name);
    return bus.send(signal);
}

class BroadcastListener::Receiver : public QObject {
    Q_OBJECT
public:
    explicit Receiver(const QString& name)
        : name_(name)
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // The empty service string matches the signal from any sender. connected_ stays false when
        // the name is invalid, there is no bus, or the match cannot be added.
        connected_ = validSignalName(name) && bus.isConnected()
            && bus.connect(QString(), QString::fromLatin1(broadcast::kPath),
                QString::fromLatin1(broadcast::kInterface), name, this, SLOT(onNotice()));
    }
    ~Receiver() override
    {
        // The disconnect has to repeat the exact arguments of the connect to remove the same
        // match.
        if (connected_)
            QDBusConnection::sessionBus().disconnect(QString(), QString::fromLatin1(broadcast::kPath),
                QString::fromLatin1(broadcast::kInterface), name_, this, SLOT(onNotice()));
    }

    bool connected_ = false;
    int count_ = 0;
    QEventLoop* loop_ = nullptr;

public slots:
    void onNotice()
    {
        ++count_;
        if (loop_)
            loop_->quit();
    }

private:
    QString name_;
};

BroadcastListener::BroadcastListener(const QString& name)
    : receiver_(std::make_unique<Receiver>(name))
{
}
BroadcastListener::~BroadcastListener() = default;

bool BroadcastListener::listening() const
{
    return receiver_->connected_;
}
int BroadcastListener::received() const
{
    return receiver_->count_;
}

bool BroadcastListener::wait(std::chrono::milliseconds limit, const std::function<bool()>& giveUp)
{
    // A notice that arrived before wait() counts at once. count_ is never reset, so a later wait()
    // on the same listener also returns true straight away.
    if (receiver_->count_ > 0)
        return true;
    if (!receiver_->connected_)
        return false;
    QEventLoop loop;
    QTimer tick;
    QElapsedTimer clock;
    clock.start();
    // The timer is the only way the loop ends without a notice: each tick compares the elapsed
    // time with the limit and asks giveUp.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (clock.elapsed() >= limit.count() || (giveUp && giveUp()))
            loop.quit();
    });
    // The tick is 100 ms, or the limit when that is shorter, and at least 1 ms: a 30 ms limit
    // ticks every 30 ms, a zero limit every 1 ms.
    tick.start(std::min<int>(100, static_cast<int>(std::max<std::int64_t>(1, limit.count()))));
    receiver_->loop_ = &loop;
    loop.exec();
    receiver_->loop_ = nullptr;
    return receiver_->count_ > 0;
}

} // namespace sk

#include "Broadcast.moc"
