/*
 * Every 20 ms, checks the active modal window: if its object name matches the front step, that
 * step is removed and its action queued on the window, with acting_ holding off polls until the
 * action runs. A QDialog that matches no step, arrives after the steps run out, or is seen past
 * the tick limit is rejected and counted in unexpected_.
 */
#include "densinst32/ModalScript.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace sk::test {

namespace {
constexpr int kPollMs = 20;
// 30000 / 20 = 1500 ticks, counted from construction, not per step.
constexpr int kGiveUpTicks = 30000 / kPollMs;
} // namespace

ModalScript::ModalScript()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(kPollMs);
}

ModalScript& ModalScript::then(const QString& objectName, Action action)
{
    steps_.push_back({ objectName, std::move(action) });
    return *this;
}

void ModalScript::poll()
{
    ++ticks_;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || acting_)
        return;
    if (!steps_.empty() && modal->objectName() == steps_.front().objectName && ticks_ < kGiveUpTicks) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        acting_ = true;
        // Queued, so that a window the action opens runs its loop outside this timer's call.
        QTimer::singleShot(0, modal, [this, modal, action = std::move(step.action)] {
            acting_ = false;
            action(modal);
        });
        return;
    }
    if (steps_.empty() || ticks_ >= kGiveUpTicks || modal->objectName() != steps_.front().objectName) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            ++unexpected_;
            dialog->reject();
        }
    }
}

} // namespace sk::test
