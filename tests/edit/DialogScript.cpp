#include "DialogScript.h"

#include <QApplication>
#include <QDialog>

namespace sk::test {

namespace {
constexpr int kPollMs = 20;
constexpr int kGiveUpTicks = 20000 / kPollMs;
} // namespace

DialogScript::DialogScript()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(kPollMs);
}

DialogScript& DialogScript::then(const QString& title, Action action)
{
    steps_.push_back({ title, std::move(action) });
    return *this;
}

void DialogScript::poll()
{
    ++ticks_;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || acting_)
        return;
    if (!steps_.empty() && modal->windowTitle() == steps_.front().title && ticks_ < kGiveUpTicks) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        acting_ = true;
        // Queued, so that a window the action opens runs its loop outside this timer's call.
        QTimer::singleShot(0, modal, [this, modal, action = std::move(step.action)] {
            acting_ = false;
            ++running_;
            action(modal);
            --running_;
        });
        return;
    }
    if ((!steps_.empty() || running_ > 0) && ticks_ < kGiveUpTicks)
        return; // a step's dialog is still to come (a nested one, or the next use)
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        ++unexpected_;
        dialog->reject();
    }
}

} // namespace sk::test
