#pragma once
// A program that runs with nobody at a display (the designer's print mode, or a start without
// any display) says so once on its application object; the libraries it loads then open no
// window that would wait for an answer. Tests drive real windows off screen, so the platform's
// name alone cannot tell.
#include <QCoreApplication>
#include <QVariant>

namespace sk {

inline constexpr char kNobodyAtTheDisplayProperty[] = "stikora.nobodyAtTheDisplay";

inline void setNobodyAtTheDisplay(bool nobody)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->setProperty(kNobodyAtTheDisplayProperty, nobody);
}

inline bool nobodyAtTheDisplay()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || app->property(kNobodyAtTheDisplayProperty).toBool();
}

} // namespace sk
