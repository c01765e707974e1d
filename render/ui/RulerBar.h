#pragma once
// The designer's ruler along one side of the label canvas: ticks and numbers in inches or
// centimetres, the mouse position as a marker line, and the tab stops of its axis, which the
// user adds, moves and deletes with the mouse or the pop-up menu.
#include "render/RulerAxis.h"
#include "render/RulerScale.h"
#include "render/RulerTabs.h"

#include <QBrush>
#include <QPen>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace sk {

class TAddTabDlg;

class tRulerBar : public QWidget {
    Q_OBJECT
public:
    // Pop-up menu captions.
    static constexpr const char* kUnitsCaption = "Units (inch/cm)";
    static constexpr const char* kAddTabCaption = "Add Tab";
    static constexpr const char* kDeleteAllCaption = "Delete All Tabs";
    static constexpr const char* kColorCaption = "Color";
    static constexpr const char* kEnableTabsCaption = "Enable Tabs";
    static constexpr const char* kEnableNumbersCaption = "Enable Numbers";
    static constexpr int kTabStripBorder = 8; // silver line; the black one lies one pixel further

    explicit tRulerBar(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~tRulerBar() override;

    Qt::Orientation orientation() const { return orientation_; }
    // The ruler's pixel length (lengthPx) follows the widget's length along its axis.
    RulerAxis& axis() { return axis_; }
    const RulerAxis& axis() const { return axis_; }

    // The axis lengths the main window's layout gives; each repaints only when it changes.
    void setVisibleLength(double inches);
    void setTotalLength(double inches);
    void setScrollFraction(double f);

    void setTabTable(std::filesystem::path dbf); // empty: no tab table
    void setTabsEnabled(bool on);
    bool tabsEnabled() const { return tabsEnabled_; }
    void setNumbersEnabled(bool on);
    bool numbersEnabled() const { return numbersEnabled_; }
    void setCentimetres(bool on);
    bool centimetres() const { return axis_.unitFactor != 1.0; }
    void setRulerColor(QColor color);
    QColor rulerColor() const { return rulerBrush_.color(); }
    void setTicks(int t1, int t2, int t3);
    TickLengths ticks() const { return ticks_; }

    void showMarker(int px);
    void hideMarker();
    int markerPosition() const { return markerPx_; }

    std::vector<double> tabPositions() const; // inches

    // The colour chooser behind "Color" (a colour dialog unless replaced); nullopt: cancelled.
    void setColorPicker(std::function<std::optional<QColor>(QColor)> picker)
    {
        colorPicker_ = std::move(picker);
    }
    // The "Add Tab" dialog this ruler runs.
    TAddTabDlg& addTabDialog();

    QSize sizeHint() const override;

public slots:
    void addTabFromDialog(); // "Add Tab"
    void deleteAllTabs(); // "Delete All Tabs"
    void chooseColor(); // "Color"

signals:
    void tabsChanged();
    void unitsToggleRequested();
    void colorChosen(QColor);
    void tabsEnabledToggled(bool);
    void numbersEnabledToggled(bool);
    void helpRequested(QString topic); // from the Add Tab dialog: "Using_Tabs"

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void buildMenu(QMenu& menu);
    void updateCursor(int along);
    void updateLine(int along);

    Qt::Orientation orientation_;
    RulerAxis axis_;
    RulerTabs tabs_ { axis_ };
    TickLengths ticks_;
    bool tabsEnabled_ = true;
    bool numbersEnabled_ = true;
    QBrush rulerBrush_ { QColor(0x80, 0x80, 0x80) };
    QPen rulerPen_ { Qt::black };
    QBrush tabBrush_ { Qt::magenta };
    QPen tabPen_ { Qt::black };
    int markerPx_ = 0; // 0: none
    int dragPx_ = -1; // where a dragged tab is shown, -1: no drag
    std::function<std::optional<QColor>(QColor)> colorPicker_;
    TAddTabDlg* addTabDlg_ = nullptr;
};

} // namespace sk
