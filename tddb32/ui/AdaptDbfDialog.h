#pragma once
// The "Adapt DBF" dialog: tells how the data file differs from what the template needs and,
// on "Go!", lets the conversion run (with the start column chosen for too many columns).
#include "tddb32/AdaptDbf.h"

#include <QDialog>

#include <functional>

class QSpinBox;

namespace sk::tddb {

class AdaptDbfDialog final : public QDialog {
    Q_OBJECT
public:
    AdaptDbfDialog(const AdaptRequest& request, std::function<void()> view, QWidget* parent = nullptr);
    int startColumn() const;

    static QString pageText(AdaptMode mode);

private:
    QSpinBox* start_ = nullptr;
};

} // namespace sk::tddb
