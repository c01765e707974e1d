/*
 * Implements the designer's ruler: a RulerAxis carries the visible and total lengths, scroll
 * offset and unit factor, with its pixel length following the widget, and a RulerTabs built on
 * that axis holds the tab table, the tab positions and the drag state. Painting draws the face,
 * the tab strip border, the ticks and numbers, the shown tabs plus the one being dragged, and the
 * XOR marker line. Mouse press, move and release are handed to RulerTabs, and tabsChanged is
 * emitted whenever it reports a change. The pop-up menu drives units, tab adding and deleting,
 * colour and the two toggles.
 */
#include "render/ui/RulerBar.h"

#include "render/ui/AddTabDlg.h"
#include "render/ui/RulerPainting.h"

#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace sk {

namespace {

constexpr double kCentimetresPerInch = 2.54;

} // namespace

tRulerBar::tRulerBar(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , orientation_(orientation)
{
    setAccessibleName(orientation == Qt::Horizontal ? "Horizontal Ruler" : "Vertical Ruler");
    setMouseTracking(true);
    QFont small = font();
    small.setPixelSize(9);
    setFont(small);
    const QSize initial = sizeHint();
    resize(initial);
    axis_.lengthPx = RulerGeometry(orientation_, initial).length();
    // The default picker is the colour dialog; an invalid colour means the dialog was cancelled
    // and becomes nullopt. setColorPicker can replace it.
    colorPicker_ = [this](QColor current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, this, kColorCaption);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
}

tRulerBar::~tRulerBar() = default;

QSize tRulerBar::sizeHint() const
{
    return orientation_ == Qt::Horizontal ? QSize(200, 20) : QSize(20, 200);
}

void tRulerBar::setVisibleLength(double inches)
{
    if (axis_.visible != inches) {
        axis_.visible = inches;
        update();
    }
}

void tRulerBar::setTotalLength(double inches)
{
    if (axis_.total != inches) {
        axis_.total = inches;
        update();
    }
}

void tRulerBar::setScrollFraction(double f)
{
    // The axis may leave the offset as it was, for instance for the same fraction; then no repaint
    // is needed.
    const double before = axis_.offset;
    axis_.setScrollFraction(f);
    if (axis_.offset != before)
        update();
}

void tRulerBar::setTabTable(std::filesystem::path dbf)
{
    tabs_.setTable(dbf);
    update();
}

void tRulerBar::setTabsEnabled(bool on)
{
    tabsEnabled_ = on;
    update();
}

void tRulerBar::setNumbersEnabled(bool on)
{
    numbersEnabled_ = on;
    update();
}

void tRulerBar::setCentimetres(bool on)
{
    // centimetres() reads this back as any factor other than 1.0.
    axis_.unitFactor = on ? kCentimetresPerInch : 1.0;
    update();
}

void tRulerBar::setRulerColor(QColor color)
{
    rulerBrush_.setColor(color);
    update();
}

void tRulerBar::setTicks(int t1, int t2, int t3)
{
    ticks_ = { t1, t2, t3 };
    update();
}

std::vector<double> tRulerBar::tabPositions() const
{
    return tabs_.positions();
}

void tRulerBar::updateLine(int along)
{
    const RulerGeometry g(orientation_, size());
    // Only the one-pixel line across the ruler, widened by a pixel on each side, is invalidated.
    // normalized() is needed because at() counts depth from the inner edge, so the first corner
    // lies below or right of the second.
    update(QRect(g.at(along, 0), g.at(along, g.depth() - 1)).normalized().adjusted(-1, -1, 1, 1));
}

void tRulerBar::showMarker(int px)
{
    // The old line's area is invalidated before the position changes so the next paint erases it,
    // then the new line's area is invalidated so it gets drawn.
    if (markerPx_ > 0)
        updateLine(markerPx_);
    markerPx_ = px;
    if (markerPx_ > 0)
        updateLine(markerPx_);
}

void tRulerBar::hideMarker()
{
    showMarker(0);
}

void tRulerBar::resizeEvent(QResizeEvent*)
{
    axis_.lengthPx = RulerGeometry(orientation_, size()).length();
}

void tRulerBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const RulerGeometry g(orientation_, size());
    paintRulerFace(painter, g, rulerBrush_, rulerPen_);
    if (tabsEnabled_) {
        painter.setPen(QColor(0xC0, 0xC0, 0xC0));
        painter.drawLine(g.lengthwise(kTabStripBorder));
        painter.setPen(Qt::black);
        painter.drawLine(g.lengthwise(kTabStripBorder + 1));
    }
    // The tick zone grows to clear the tab strip: with ticks {6, 4, 2} it becomes 9, which is
    // kTabStripBorder plus its black line.
    const int tickZone
        = std::max({ ticks_.whole, ticks_.half, ticks_.tenth, tabsEnabled_ ? kTabStripBorder + 1 : 0 });
    paintTicks(painter, g, rulerTicks(axis_, ticks_, numbersEnabled_), rulerPen_, g.depth() - tickZone - 2);
    if (tabsEnabled_) {
        for (double inches : tabs_.shown()) {
            // Tabs whose pixel is not positive are not drawn.
            const int px = tabs_.pixelOf(inches);
            if (px > 0)
                paintMarker(painter, g, px, RulerTabs::kMarkerWidth, RulerTabs::kStripDepth, tabBrush_,
                    tabPen_, true);
        }
        // The dragged tab is drawn at the mouse in addition to the stored tabs; dragPx_ is −1 once
        // the mouse leaves the widget.
        if (dragPx_ > 0)
            paintMarker(painter, g, dragPx_, RulerTabs::kMarkerWidth, RulerTabs::kStripDepth, tabBrush_,
                tabPen_, true);
    }
    if (markerPx_ > 0)
        paintInvertedLine(painter, g, markerPx_);
}

void tRulerBar::updateCursor(int along)
{
    // Without enabled tabs and a tab table the mouse can do nothing here, so the default cursor
    // stays.
    if (!tabsEnabled_ || !tabs_.hasTable()) {
        unsetCursor();
        return;
    }
    if (tabs_.dragging()) {
        setCursor(Qt::CrossCursor);
        return;
    }
    // Over an existing tab the split cursor shows, elsewhere the resize cursor.
    const bool overTab = tabs_.tabAt(tabs_.shown(), along) >= 0;
    if (orientation_ == Qt::Horizontal)
        setCursor(overTab ? Qt::SplitHCursor : Qt::SizeHorCursor);
    else
        setCursor(overTab ? Qt::SplitVCursor : Qt::SizeVerCursor);
}

void tRulerBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !tabsEnabled_)
        return QWidget::mousePressEvent(event);
    const int along = RulerGeometry(orientation_, size()).alongOf(event->position().toPoint());
    // A press may start a drag, which records the mouse pixel, or change the tabs directly; any
    // result other than Nothing, the drag included, emits tabsChanged.
    const RulerTabs::Press result = tabs_.press(along);
    if (result == RulerTabs::Press::Dragging)
        dragPx_ = along;
    updateCursor(along);
    update();
    if (result != RulerTabs::Press::Nothing)
        emit tabsChanged();
}

void tRulerBar::mouseMoveEvent(QMouseEvent* event)
{
    const int along = RulerGeometry(orientation_, size()).alongOf(event->position().toPoint());
    if (tabs_.dragging()) {
        // A drag outside the widget hides the dragged tab; the tab is still held until the
        // release.
        dragPx_ = rect().contains(event->position().toPoint()) ? along : -1;
        update();
    }
    updateCursor(along);
}

void tRulerBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !tabs_.dragging())
        return QWidget::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const RulerGeometry g(orientation_, size());
    const int across = orientation_ == Qt::Horizontal ? at.y() : at.x();
    // The release reports whether the point still lies within the ruler's depth; only the along
    // position is passed as the place, and RulerTabs decides whether a tab moved.
    const bool moved = tabs_.release(g.alongOf(at), across >= 0 && across < g.depth());
    dragPx_ = -1;
    updateCursor(g.alongOf(at));
    update();
    if (moved)
        emit tabsChanged();
}

void tRulerBar::buildMenu(QMenu& menu)
{
    menu.setAccessibleName("Ruler Menu");
    connect(menu.addAction(kUnitsCaption), &QAction::triggered, this, &tRulerBar::unitsToggleRequested);
    QAction* add = menu.addAction(kAddTabCaption);
    // Add Tab and Color open modal dialogs, so their slots are queued and run from the event loop
    // rather than inside the action's triggered signal.
    connect(add, &QAction::triggered, this, &tRulerBar::addTabFromDialog, Qt::QueuedConnection);
    connect(menu.addAction(kDeleteAllCaption), &QAction::triggered, this, &tRulerBar::deleteAllTabs);
    connect(menu.addAction(kColorCaption), &QAction::triggered, this, &tRulerBar::chooseColor,
        Qt::QueuedConnection);
    QAction* tabs = menu.addAction(kEnableTabsCaption);
    tabs->setCheckable(true);
    tabs->setChecked(tabsEnabled_);
    connect(tabs, &QAction::toggled, this, [this](bool on) {
        setTabsEnabled(on);
        emit tabsEnabledToggled(on);
    });
    QAction* numbers = menu.addAction(kEnableNumbersCaption);
    numbers->setCheckable(true);
    numbers->setChecked(numbersEnabled_);
    connect(numbers, &QAction::toggled, this, [this](bool on) {
        setNumbersEnabled(on);
        emit numbersEnabledToggled(on);
    });
    // Adding a tab needs a tab table, so the action is disabled when none is set.
    add->setEnabled(tabs_.hasTable());
}

void tRulerBar::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    buildMenu(menu);
    menu.exec(event->globalPos());
}

TAddTabDlg& tRulerBar::addTabDialog()
{
    // The dialog is created once, on first use, with the ruler as parent, so Qt deletes it with
    // the ruler; its help requests are passed on as the ruler's own.
    if (!addTabDlg_) {
        addTabDlg_ = new TAddTabDlg(this);
        connect(addTabDlg_, &TAddTabDlg::helpRequested, this, &tRulerBar::helpRequested);
    }
    return *addTabDlg_;
}

void tRulerBar::addTabFromDialog()
{
    const double typed = addTabDialog().run();
    // RulerTabs decides whether the typed value becomes a tab; the repaint and signal follow only
    // when it does.
    if (tabs_.addTyped(typed)) {
        update();
        emit tabsChanged();
    }
}

void tRulerBar::deleteAllTabs()
{
    if (tabs_.deleteAll()) {
        update();
        emit tabsChanged();
    }
}

void tRulerBar::chooseColor()
{
    // A cancelled picker returns nullopt and leaves the colour as it is.
    if (const std::optional<QColor> chosen = colorPicker_(rulerBrush_.color())) {
        setRulerColor(*chosen);
        emit colorChosen(*chosen);
    }
}

} // namespace sk
