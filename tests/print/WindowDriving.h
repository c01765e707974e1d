#pragma once
// Driving the printing windows headless: controls found by accessible name, clicks and typed
// counts, and a script that acts on each modal window as it comes up.
#include "support/WidgetLookup.h"
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

namespace sk::test {

inline void click(QWidget* window, const QString& name)
{
    auto* b = byName<QAbstractButton>(window, name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    ASSERT_TRUE(b->isEnabled()) << name.toStdString();
    const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

inline void typeCount(QWidget* window, const QString& name, int value)
{
    auto* box = byName<QSpinBox>(window, name);
    ASSERT_NE(box, nullptr) << name.toStdString();
    ASSERT_TRUE(box->isEnabled()) << name.toStdString();
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
    EXPECT_EQ(box->value(), value) << name.toStdString();
}

inline QString shown(QWidget* window, const QString& name)
{
    auto* label = byName<QLabel>(window, name);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(name);
}

// Acts on windows as they come up: each step waits for the active modal window of its title;
// `during` is called on every tick (the Printing window, which a run shows without blocking).
class WindowScript {
public:
    WindowScript()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        timer_.start();
    }
    WindowScript& then(const QString& title, std::function<void(QWidget*)> action)
    {
        steps_.push_back({ title, std::move(action) });
        return *this;
    }
    std::function<void()> during;
    bool finished() const { return steps_.empty(); }

private:
    void tick()
    {
        if (during)
            during();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || steps_.empty() || modal->windowTitle() != steps_.front().first)
            return;
        auto action = std::move(steps_.front().second);
        steps_.pop_front();
        action(modal);
    }
    QTimer timer_;
    std::deque<std::pair<QString, std::function<void(QWidget*)>>> steps_;
};

} // namespace sk::test
