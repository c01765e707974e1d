// The main window's central area: the rulers and the label canvas between them, wired to the
// status line, the undo history and the canvas' pop-up menu, and the status line itself.
#include "shell/ui/KovControl.h"

#include "shell/ui/KovControlParts.h"

#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "edit/ui/ToolsBar.h"
#include "model/FieldTypes.h"
#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "model/Settings.h"
#include "render/TemplateBarcodeArtist.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/RulerBar.h"
#include "render/ui/ZoomNavForm.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace sk {

using namespace kovui;

// ---- building -------------------------------------------------------------------------------

void TKOVcontrol::buildCentralArea()
{
    // The central widget stacks the canvas area over the field line in a single column with no
    // margins or spacing, so the rulers sit flush against the window edges.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralArea"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The horizontal ruler on top, the vertical ruler on the left, the canvas between them; the
    // canvas takes exactly the rulers' lengths for the area it has (scroll bars when the label
    // is larger).
    canvasArea_ = new QWidget(central);
    canvasArea_->setObjectName(QStringLiteral("canvasArea"));
    // This control filters the area's own events so that eventFilter can call layOutCanvas on each
    // Show and Resize; without it the canvas would keep its first size.
    canvasArea_->installEventFilter(this);
    auto* grid = new QGridLayout(canvasArea_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    rulerCorner_ = namedArea(QStringLiteral("rulerCorner"), canvasArea_);
    hRuler_ = new tRulerBar(Qt::Horizontal, canvasArea_);
    hRuler_->setObjectName(QStringLiteral("horizontalRuler"));
    hRuler_->setAccessibleName(QStringLiteral("Horizontal ruler"));
    vRuler_ = new tRulerBar(Qt::Vertical, canvasArea_);
    vRuler_->setObjectName(QStringLiteral("verticalRuler"));
    vRuler_->setAccessibleName(QStringLiteral("Vertical ruler"));
    // The corner cell takes the vertical ruler's hinted width and the horizontal ruler's hinted
    // height, which lines up grid cell (0,0) with both rulers; layOutCanvas later reads the
    // corner's width and height as the ruler thickness.
    rulerCorner_->setFixedSize(vRuler_->sizeHint().width(), hRuler_->sizeHint().height());

    // What the fields show: serials, dates, links, check characters and font strings.
    vars_.reporter = ctx_.reporter;
    vars_.clock = ctx_.clock;
    vars_.formats = DateTimeFormats::fromSystem();
    // The field contents are built on vars_, so its reporter, clock and date formats are filled in
    // before this line.
    contents_ = std::make_unique<FieldContents>(vars_);
    density_ = std::make_unique<DensityTable>();
    LoadDensityTable(*density_, ctx_);
    // The artist is built on the table that density_ owns; the density commands reload that same
    // object in place, so the artist needs no rebuilding afterwards.
    artist_ = std::make_unique<TemplateBarcodeArtist>(*density_);
    pdf417_ = std::make_unique<Pdf417Maker>();
    canvas_ = new tFieldsForm(ctx_.reporter, canvasArea_);
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->setAccessibleName(QStringLiteral("Label"));
    // The canvas gets only raw pointers; the artist and PDF417 maker stay owned by this control's
    // unique_ptr members.
    canvas_->setArtists(artist_.get(), pdf417_.get());
    canvas_->drawState().programDir = ctx_.programDir;
    canvas_->drawState().reporter = ctx_.reporter;
    // The canvas maps positions through the rulers' own axis objects, so ruler offsets and canvas
    // coordinates come from one source.
    canvas_->attachRulers(&hRuler_->axis(), &vRuler_->axis());
    // The session edits the field list that the canvas draws, rather than a copy of its own.
    session_->useFieldList(canvas_->canvas().fields());

    hScroll_ = new QScrollBar(Qt::Horizontal, canvasArea_);
    vScroll_ = new QScrollBar(Qt::Vertical, canvasArea_);
    for (QScrollBar* bar : { hScroll_, vScroll_ }) {
        // Bar values run from 0 to 1000 and are read as fractions of the scrollable extent; for
        // example, a value of 250 scrolls to 0.25.
        bar->setRange(0, 1000);
        bar->setAccessibleName(bar == hScroll_ ? QStringLiteral("Horizontal scroll bar")
                                               : QStringLiteral("Vertical scroll bar"));
        bar->hide();
        // Either bar's change sends both bars' current values, so the canvas always gets a full
        // position; the rulers repaint because their scale follows the scroll offset.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            canvas_->scrollTo(hScroll_->value() / 1000.0, vScroll_->value() / 1000.0);
            hRuler_->update();
            vRuler_->update();
        });
    }
    // Row 0 holds the corner and the horizontal ruler. Row 1 holds the vertical ruler, the canvas
    // and the vertical bar. Row 2 holds only the horizontal bar, under the canvas.
    grid->addWidget(rulerCorner_, 0, 0);
    grid->addWidget(hRuler_, 0, 1);
    grid->addWidget(vRuler_, 1, 0);
    grid->addWidget(canvas_, 1, 1);
    grid->addWidget(vScroll_, 1, 2);
    grid->addWidget(hScroll_, 2, 1);
    // All stretch goes to the empty column and row 3, so the canvas keeps the fixed sizes
    // layOutCanvas gives it and stays pinned to the top left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    // The stretch factor of 1 gives the canvas area all spare height, while the field line keeps
    // its natural height.
    column->addWidget(canvasArea_, 1);

    // The field line below the canvas.
    auto* fieldLine = new QWidget(central);
    fieldLine->setObjectName(QStringLiteral("fieldLine"));
    fieldLine->setAccessibleName(QStringLiteral("Field line"));
    auto* row = new QHBoxLayout(fieldLine);
    row->setContentsMargins(4, 2, 4, 2);
    fontDescription_ = namedLabel(QStringLiteral("Font description"), QString(), fieldLine);
    fieldData_ = namedLabel(QStringLiteral("Data"), QString(), fieldLine);
    // Field data is shown as plain text, so markup-like characters in a field are displayed
    // literally and not interpreted.
    fieldData_->setTextFormat(Qt::PlainText);
    fontButton_ = namedButton(QStringLiteral("Font"), fieldLine);
    attribsButton_ = namedButton(QStringLiteral("Attribs"), fieldLine);
    modifiedLabel_ = namedLabel(QStringLiteral("Modified"), QStringLiteral("Modified"), fieldLine);
    importLabel_ = namedLabel(QStringLiteral("Import"), QStringLiteral("Import"), fieldLine);
    row->addWidget(fontDescription_, 2);
    row->addWidget(fieldData_, 3);
    row->addWidget(fontButton_);
    row->addWidget(attribsButton_);
    row->addWidget(modifiedLabel_);
    row->addWidget(importLabel_);
    connect(fontButton_, &QPushButton::clicked, this, [this] { FontClick(); });
    connect(attribsButton_, &QPushButton::clicked, this, [this] { AttribsClick(); });
    column->addWidget(fieldLine);

    setCentralWidget(central);
}

// Tab tables come from the program directory. Ruler numbers default to on when there are no
// settings.
void TKOVcontrol::connectRulers()
{
    const std::filesystem::path& dir = ctx_.programDir;
    hRuler_->setTabTable(dir / "tabhorz.dbf");
    vRuler_->setTabTable(dir / "tabvert.dbf");
    const bool numbers = ctx_.settings ? ctx_.settings->get(setting::ruler::numbers) : true;
    for (tRulerBar* ruler : { hRuler_, vRuler_ }) {
        // The colour is kept in stored form in rulerColor_ and converted here; setRulerColor does
        // the reverse conversion.
        ruler->setRulerColor(colourFrom(rulerColor_));
        ruler->setNumbersEnabled(numbers);
        connect(ruler, &tRulerBar::unitsToggleRequested, this, [this] { UnitsClick(); });
        connect(ruler, &tRulerBar::colorChosen, this, [this](QColor c) { setRulerColor(c); });
        // A ruler toggle is written to the settings when they exist and is then applied to both
        // rulers, so the two rulers always agree.
        connect(ruler, &tRulerBar::tabsEnabledToggled, this, [this](bool on) {
            if (ctx_.settings)
                ctx_.settings->set(setting::program::tabsVis, on);
            setTabsVisible(on);
        });
        connect(ruler, &tRulerBar::numbersEnabledToggled, this, [this](bool on) {
            if (ctx_.settings)
                ctx_.settings->set(setting::ruler::numbers, on);
            setRulerNumbers(on);
        });
        connect(
            ruler, &tRulerBar::helpRequested, this, [this](const QString& topic) { showHelpTopic(topic); });
    }
}

// This keeps both rulers, the canvas tab lines and three menu check marks in agreement. Each
// setChecked runs under a QSignalBlocker so that the actions' toggled handlers do not fire again.
void TKOVcontrol::setTabsVisible(bool on)
{
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        ruler->setTabsEnabled(on);
    // canvasMenu_ stays null until connectCanvas builds the pop-up; only then do the "Canvas/Tab
    // Lines" action and the canvas line display get updated.
    if (canvasMenu_) {
        canvas_->setDisplayTabLines(on);
        QAction* lines = action(QStringLiteral("Canvas/Tab Lines"));
        // Without this blocker, the Tab Lines toggle handler would run and call applyTabLines a
        // second time.
        const QSignalBlocker quietLines(lines);
        lines->setChecked(on);
    }
    QAction* tabs = action(QStringLiteral("View/Tabs"));
    const QSignalBlocker quiet(tabs);
    tabs->setChecked(on);
    QAction* enable = action(QStringLiteral("Edit/P&references/Rulers/Enable Tabs"));
    const QSignalBlocker quietToo(enable);
    enable->setChecked(on);
}

void TKOVcontrol::setRulerNumbers(bool on)
{
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        ruler->setNumbersEnabled(on);
}

void TKOVcontrol::setRulerColor(const QColor& colour)
{
    // Stored form is kept so that the next connectRulers can restore this colour through
    // colourFrom.
    rulerColor_ = storedColour(colour);
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        ruler->setRulerColor(colour);
}

// The canvas calls these hooks before it changes anything, so each undo record holds the state
// from before the edit.
void TKOVcontrol::connectCanvas()
{
    // Every canvas edit records its undo step first.
    CanvasUndoHooks& hooks = canvas_->canvas().undoHooks();
    // This yields FieldType(0) when the current field number is not found in the session's list.
    const auto currentType = [this] {
        const pFastRec* current = session_->fields().find(session_->fields().currentField());
        return current ? current->type : FieldType(0);
    };
    hooks.fieldChange = [this, currentType](const pFastRec& before) {
        undo_.Record(undo::kMove, undo::kTextClass, before.type, &session_->fields(), &before, currentType());
    };
    hooks.groupMove
        = [this](const std::vector<pFastRec>& selected) { undo_.RecordGroup(undo::kMove, selected); };
    // A new field has no entry yet, so only the list as it was before the addition is recorded,
    // with a null entry pointer.
    hooks.addField = [this, currentType](FieldType type, const FieldList& before) {
        undo_.Record(undo::kNewField, undo::kTextClass, type, &before, nullptr, currentType());
    };
    // A deletion records both the old list and the removed entry, so the undo step can restore it.
    hooks.deleteField = [this, currentType](const pFastRec& entry, const FieldList& before) {
        undo_.Record(undo::kDeleteField, undo::kTextClass, entry.type, &before, &entry, currentType());
    };

    connect(canvas_, &tFieldsForm::mouseMovedTo, this, &TKOVcontrol::showMousePosition);
    connect(canvas_, &tFieldsForm::currentFieldChanged, this, [this](int, bool group) {
        // The group flag is set before refresh, so refresh already sees the new selection kind.
        groupSelected_ = group;
        refresh();
    });
    connect(canvas_, &tFieldsForm::modifiedChanged, this, [this](bool) { refresh(); });
    connect(
        canvas_, &tFieldsForm::helpRequested, this, [this](const QString& topic) { showHelpTopic(topic); });
    connect(canvas_, &tFieldsForm::scrolled, this, [this] {
        hRuler_->update();
        vRuler_->update();
    });
    // Any tab edit on either ruler sends both rulers' positions to the canvas again.
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        connect(ruler, &tRulerBar::tabsChanged, this, [this] { applyTabLines(); });

    // The canvas' pop-up: "Form", "Printer", "Tab Lines", "Cross Hairs", "Active Tool Options"
    // and a hidden "Font".
    canvasMenu_ = new QMenu(this);
    canvasMenu_->setObjectName(QStringLiteral("canvasMenu"));
    const QString p = QStringLiteral("Canvas");
    addCommand(canvasMenu_, p, QStringLiteral("Form"), [this] { FormSetupClick(); });
    addCommand(canvasMenu_, p, QStringLiteral("Printer"), [this] { PrintSetupClick(); });
    // Showing tab lines also pushes the current ruler positions, because the canvas may have stale
    // ones from while the lines were hidden.
    QAction* tabLines = addToggle(canvasMenu_, p, QStringLiteral("Tab Lines"), [this](bool on) {
        canvas_->setDisplayTabLines(on);
        applyTabLines();
    });
    QAction* crossHairs = addToggle(canvasMenu_, p, QStringLiteral("Cross Hairs"), [this](bool on) {
        if (ctx_.settings)
            ctx_.settings->set(setting::program::crossHairVis, on);
        canvas_->setDisplayMarkerLines(on);
    });
    addCommand(canvasMenu_, p, QStringLiteral("Active Tool Options"), [this] { ActiveToolOptionsClick(); });
    addLater(canvasMenu_, p, QStringLiteral("Font"))->setVisible(false);
    // Without settings, tab lines start on and cross hairs off. The check marks are set while
    // blocked so that their handlers do not write the settings back, and the canvas is then set
    // directly.
    const bool tabs = ctx_.settings ? ctx_.settings->get(setting::program::tabsVis) : true;
    const bool hairs = ctx_.settings ? ctx_.settings->get(setting::program::crossHairVis) : false;
    {
        const QSignalBlocker quiet(tabLines);
        tabLines->setChecked(tabs);
        const QSignalBlocker quietToo(crossHairs);
        crossHairs->setChecked(hairs);
    }
    canvas_->setDisplayTabLines(tabs);
    canvas_->setDisplayMarkerLines(hairs);
    connect(canvas_, &tFieldsForm::contextMenuAt, this, [this](QPoint at) { canvasMenu_->popup(at); });

    zoomNav_ = std::make_unique<TZoomNavForm>();
    // The navigator is a separate top-level window; clearing WA_QuitOnClose keeps it out of Qt's
    // quit-on-last-window decision.
    zoomNav_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(zoomNav_.get(), &TZoomNavForm::scrollRequested, this, [this](double percentX, double percentY) {
        // The navigator gives percentages from 0 to 100, which are scaled to the bars' 0–1000
        // range; 37.46 becomes 374.6, rounds to 375, and scrolls to 0.375.
        hScroll_->setValue(int(std::lround(percentX * 10)));
        vScroll_->setValue(int(std::lround(percentY * 10)));
    });
    connect(zoomNav_.get(), &TZoomNavForm::helpRequested, this,
        [this](const QString& topic) { showHelpTopic(topic); });
}

void TKOVcontrol::showZoomNavigator()
{
    const bool wanted = ctx_.settings && ctx_.settings->boolean(setting::tool::zoom, "EnableNav");
    const double zoom = session_->view().zoom();
    // The navigator is shown only when it is enabled in the settings, the zoom is above 1.0 and
    // the view is Label; at zoom 1.0 it hides.
    if (!wanted || zoom <= 1.0 || session_->view().mode() != ViewMode::Label) {
        zoomNav_->hide();
        return;
    }
    // The navigator is attached to the canvas before the zoom is set and the view refreshed, so
    // its overview is drawn against the current canvas.
    zoomNav_->follow(canvas_);
    zoomNav_->setZoom(zoom);
    zoomNav_->refresh();
    zoomNav_->show();
}

void TKOVcontrol::applyTabLines()
{
    canvas_->setTabLines(hRuler_->tabPositions(), vRuler_->tabPositions());
}

void TKOVcontrol::showMousePosition(double xInches, double yInches, int xPx, int yPx)
{
    // Inches are scaled into the display unit and printed to three decimals; with a factor of
    // 2.54, 1.5 inches shows as "X: 3.810".
    const double f = session_->view().unitFactor();
    xLabel_->setText(QStringLiteral("X: %1").arg(xInches * f, 0, 'f', 3));
    yLabel_->setText(QStringLiteral("Y: %1").arg(yInches * f, 0, 'f', 3));
    // The raw pixel positions, not the converted values, move the markers on the rulers.
    hRuler_->showMarker(xPx);
    vRuler_->showMarker(yPx);
}

void TKOVcontrol::syncCanvas()
{
    // The order matters here. Contents are derived before drawing, barcode drawing is chosen
    // before layout, tab lines are pushed after the tables are re-read, and the label geometry is
    // set before layOutCanvas measures it.
    const DesignerSession::FormGeometry g = session_->formGeometry();
    contents_->refresh(session_->fields());
    LabelCanvas& canvas = canvas_->canvas();
    canvas.setViewMode(int(session_->view().mode()));
    canvas.setZoom(session_->view().zoom());
    canvas_->setFieldNumberDisplay(
        session_->view().displayAllFieldNumbers(), session_->view().displayImportFieldNumbers());
    canvas_->drawState().templateVersion = session_->files().CurrentTemplateVersion();
    chooseBarcodeDrawing();
    // The rulers re-read their tab tables: a template brings its own.
    hRuler_->setTabTable(ctx_.programDir / "tabhorz.dbf");
    vRuler_->setTabTable(ctx_.programDir / "tabvert.dbf");
    applyTabLines();
    canvas_->setLabelGeometry(g.labelWidth, g.labelHeight, g.pageWidth, g.pageHeight);
    layOutCanvas();
}

// TrueType mode of the form setup draws barcodes in their fonts when every one can be loaded;
// otherwise, and without a font loader, as bars.
void TKOVcontrol::chooseBarcodeDrawing()
{
    const FormData form(ctx_.file("formdata.dbf"), nullptr);
    const int printerClass = form.printerClass(0);
    // Bars are used when there is no font loader or the form is not TrueType. Otherwise the loop
    // stops at the first linear barcode whose font fails to load; for example, if the second of
    // three fails, the third is not tried. Non-linear types are never checked.
    bool bars = !fontLoader_ || !form.trueType();
    for (const pFastRec& f : session_->fields().entries()) {
        if (bars)
            break;
        if (isLinearBarcodeType(f.type) && !fontLoader_(int(f.type), int(f.density), printerClass))
            bars = true;
    }
    canvas_->drawState().printerClass = printerClass;
    canvas_->drawState().bitmapBarcodes = bars;
}

void TKOVcontrol::layOutCanvas()
{
    // Before the window is shown its area has no size yet; the first resize lays it out.
    if (!canvasArea_->isVisible())
        return;
    // The ruler thickness counts unless that ruler has been explicitly hidden.
    const int rulerWidth = vRuler_->isVisible() || !vRuler_->isHidden() ? rulerCorner_->width() : 0;
    const int rulerHeight = hRuler_->isHidden() ? 0 : rulerCorner_->height();
    // Each available side is at least 50 pixels; an area 30 pixels wide is laid out as if it were
    // 50.
    const int available = std::max(50, canvasArea_->width() - (vRuler_->isHidden() ? 0 : rulerWidth));
    const int availableHeight = std::max(50, canvasArea_->height() - rulerHeight);
    CanvasLayout l = canvas_->relayout(available, availableHeight);
    // The first pass only tells whether scrolling is needed; the second pass subtracts the bars'
    // thickness, since showing them shrinks the visible area.
    if (l.scrollBars) {
        // Room for the bars, then the layout once more.
        l = canvas_->relayout(
            available - vScroll_->sizeHint().width(), availableHeight - hScroll_->sizeHint().height());
    }
    // A bar shows only for an axis whose total extent exceeds what is visible, so one bar may
    // appear without the other.
    hScroll_->setVisible(l.scrollBars && l.horizontal.total > l.horizontal.visible);
    vScroll_->setVisible(l.scrollBars && l.vertical.total > l.vertical.visible);
    // The rulers take exactly the canvas' laid-out pixel lengths, so their scales line up with the
    // label.
    hRuler_->setFixedWidth(l.widthPx);
    vRuler_->setFixedHeight(l.heightPx);
    hRuler_->update();
    vRuler_->update();
}

bool TKOVcontrol::eventFilter(QObject* watched, QEvent* event)
{
    // Showing and resizing lay the canvas and its rulers out for the area they have.
    if (watched == canvasArea_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layOutCanvas();
    // The palette laid out again (rows, orientation, floating, shown or hidden): the area follows.
    if (watched == toolsBar_ && toolsBar_
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::Hide
            || event->type() == QEvent::ParentChange))
        placeToolBar();
    // The event is always passed on to the base class; this filter only observes and never
    // consumes events.
    return QMainWindow::eventFilter(watched, event);
}

void TKOVcontrol::buildStatusLine()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusLine"));
    bar->setAccessibleName(QStringLiteral("Status Bar"));
    // With the size grip off, the last permanent widget (the view label) sits flush at the right
    // edge.
    bar->setSizeGripEnabled(false);
    unitButton_ = namedButton(QStringLiteral("inch"), bar);
    unitButton_->setObjectName(QStringLiteral("unitButton"));
    unitButton_->setAccessibleName(QStringLiteral("Units"));
    fieldButton_ = namedButton(QStringLiteral("Fld:"), bar);
    fieldButton_->setObjectName(QStringLiteral("fieldButton"));
    xLabel_ = namedLabel(QStringLiteral("X"), QStringLiteral("X:"), bar);
    yLabel_ = namedLabel(QStringLiteral("Y"), QStringLiteral("Y:"), bar);
    viewLabel_ = namedLabel(QStringLiteral("View"), QStringLiteral("LBL"), bar);
    xLabel_->setMinimumWidth(80);
    yLabel_->setMinimumWidth(80);
    // Normal widgets are laid out left to right in the order they are added; the view label is
    // permanent and stays at the right end.
    bar->addWidget(unitButton_);
    bar->addWidget(fieldButton_);
    bar->addWidget(xLabel_);
    bar->addWidget(yLabel_);
    bar->addPermanentWidget(viewLabel_);
    connect(unitButton_, &QPushButton::clicked, this, [this] { UnitsClick(); });
    // The field button opens the field chart.
    connect(fieldButton_, &QPushButton::clicked, this, [this] { FieldChartClick(); });
}

} // namespace sk
