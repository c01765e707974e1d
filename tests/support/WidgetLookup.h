#pragma once
// Finding a window's controls the way a screen reader names them.
#include <QString>
#include <QWidget>

namespace sk::test {

// The first control of type T under `root` shown with the accessible name `name`.
template <typename T> T* byName(QWidget* root, const QString& name)
{
    for (T* w : root->findChildren<T*>())
        if (w->accessibleName() == name && w->isVisibleTo(root))
            return w;
    return nullptr;
}

} // namespace sk::test
