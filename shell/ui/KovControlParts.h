#pragma once
// Small helpers the main window's source files share: file names between Qt and the file
// system's bytes, stored colours, and controls named for screen readers.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <string>

namespace sk::kovui {

inline QString fromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
inline std::string toPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Colours are stored as RGB with red in the low byte; system colours have the top bit set.
inline bool isSystemColour(int stored)
{
    return (unsigned(stored) & 0x80000000u) != 0;
}
inline QColor colourFrom(int stored)
{
    return QColor(stored & 0xff, (stored >> 8) & 0xff, (stored >> 16) & 0xff);
}
inline int storedColour(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

// A push button whose caption is also its object and accessible name.
inline QPushButton* namedButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAccessibleName(caption);
    b->setObjectName(caption);
    return b;
}

inline QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAccessibleName(name);
    l->setObjectName(name);
    return l;
}

// A plain filled area (the corner between the rulers).
inline QWidget* namedArea(const QString& name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAccessibleName(name);
    w->setAutoFillBackground(true);
    return w;
}

inline QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace sk::kovui
