#pragma once
// Drives modal dialogs headless: each step waits for a modal window with the given title and
// acts on it; a modal window nobody expects is rejected so a test never hangs.
#include "support/WidgetLookup.h"
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace sk::test {

class DialogScript {
public:
    using Action = std::function<void(QWidget* dialog)>;
    DialogScript();
    DialogScript& then(const QString& title, Action action);
    bool finished() const { return steps_.empty(); }
    int unexpected() const { return unexpected_; }

private:
    void poll();
    struct Step {
        QString title;
        Action action;
    };
    QTimer timer_;
    std::deque<Step> steps_;
    int ticks_ = 0;
    int unexpected_ = 0;
    bool acting_ = false;
    int running_ = 0; // actions under way (a nested dialog may be open inside one)
};

// The widget of class T under `root` with this accessible name that a user could see.

} // namespace sk::test
