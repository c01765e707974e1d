#pragma once
// The sheet of the Form Setup dialog: a white page with one rounded rectangle per label and
// guide lines at the margins, label edges and pitches of both axes; and the legend that names
// the three markers of a form ruler in their colours.
#include "print/FormLayout.h"

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace sk {

class FormSheetDiagram : public QWidget {
    Q_OBJECT
public:
    explicit FormSheetDiagram(QWidget* parent = nullptr);
    // The sheet in inches from the paper edge on a page of `width` x `height` inches.
    void setSheet(const SheetLayout& sheet, double width, double height);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SheetLayout sheet_;
    double width_ = 8.5;
    double height_ = 11.0;
};

class FormRulerLegend : public QWidget {
    Q_OBJECT
public:
    // `vertical`: drawn rotated by 270 degrees, beside the vertical ruler.
    FormRulerLegend(bool vertical, QWidget* parent = nullptr);
    void setEntries(const QStringList& names, const QList<QColor>& colours);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool vertical_;
    QStringList names_;
    QList<QColor> colours_;
};

} // namespace sk
