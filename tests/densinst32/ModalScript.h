#pragma once
// Acts on modal windows while a call under test runs their event loops (exec()): each step
// waits for the modal window of a given object name and then acts on it. A modal window the
// script does not expect, or any left open after 30 s, is rejected so that a test never hangs.
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>

class QWidget;

namespace sk::test {

class ModalScript {
public:
    using Action = std::function<void(QWidget*)>;

    ModalScript();
    ModalScript& then(const QString& objectName, Action action);

    bool finished() const { return steps_.empty(); }
    int unexpected() const { return unexpected_; } // modal windows rejected by the script

private:
    void poll();

    struct Step {
        QString objectName;
        Action action;
    };
    std::deque<Step> steps_;
    QTimer timer_;
    int ticks_ = 0;
    int unexpected_ = 0;
    bool acting_ = false;
};

} // namespace sk::test
