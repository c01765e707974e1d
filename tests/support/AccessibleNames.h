#pragma once
// Accessibility checks of windows: every visible control (buttons, check and radio boxes, edits,
// combo and spin boxes, lists, tables, scroll bars) has a name a screen reader can say.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sk::test {

// What a screen reader says for a widget.
inline QString spokenName(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

inline bool isControl(QWidget* w)
{
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
        || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QAbstractItemView*>(w)
        || qobject_cast<QScrollBar*>(w);
}

// Parts Qt builds inside a control (a spin box's edit, a list's scroll bars, a table's corner
// button) speak through the control that holds them.
inline bool isInnerPart(QWidget* w, QWidget* root)
{
    const bool viewPart
        = qobject_cast<QScrollBar*>(w) || qobject_cast<QHeaderView*>(w) || w->inherits("QTableCornerButton");
    for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QComboBox*>(p)
            || (viewPart && qobject_cast<QAbstractItemView*>(p)))
            return true;
    return false;
}

// The visible controls of `window` without a spoken name, by class and object name.
inline std::vector<std::string> unnamedControls(QWidget* window)
{
    std::vector<std::string> unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!isControl(w) || !w->isVisibleTo(window) || isInnerPart(w, window))
            continue;
        if (spokenName(w).isEmpty())
            unnamed.push_back(
                std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() + "'");
    }
    return unnamed;
}

inline void expectAllNamed(QWidget* window, const std::string& what)
{
    window->show();
    QApplication::processEvents();
    const std::vector<std::string> unnamed = unnamedControls(window);
    std::string list;
    for (const std::string& u : unnamed)
        list += " " + u;
    EXPECT_TRUE(unnamed.empty()) << what << ": controls without a name:" << list;
}

} // namespace sk::test
