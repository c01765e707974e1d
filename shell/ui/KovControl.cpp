#include "shell/ui/KovControl.h"

#include "barcode/DensCtl.h"
#include "barcode/PDF32.h"
#include "model/ProgramContext.h"
#include "model/Reporter.h"
#include "model/Settings.h"
#include "platform/Cp1252.h"
#include "render/TemplateBarcodeArtist.h"
#include "render/ui/FieldsForm.h"
#include "render/ui/RulerBar.h"
#include "render/ui/ZoomNavForm.h"
#include "shell/ui/HelpSystem.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace sk {

namespace {

QString fromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}
std::string toPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Colours are stored as RGB with red in the low byte; system colours have the top bit set.
bool isSystemColour(int stored)
{
    return (unsigned(stored) & 0x80000000u) != 0;
}
QColor colourFrom(int stored)
{
    return QColor(stored & 0xff, (stored >> 8) & 0xff, (stored >> 16) & 0xff);
}
int storedColour(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QPushButton* namedButton(const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setAccessibleName(caption);
    b->setObjectName(caption);
    return b;
}

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAccessibleName(name);
    l->setObjectName(name);
    return l;
}

// A stand-in for a part of the central area.
QWidget* placeholder(const QString& name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(name);
    w->setAccessibleName(name);
    w->setAutoFillBackground(true);
    return w;
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

QString TKOVcontrol::templateDialogFilter()
{
    // "Label Templates (*.LBZ)|*.LBZ|All Files (*.*)|*.*" in the form the dialog takes; the
    // dialog matches the patterns without regard to case, so "*.lbz" files show too.
    return QStringLiteral("Label Templates (*.LBZ);;All Files (*.*)");
}

TKOVcontrol::TKOVcontrol(ProgramContext& context, QWidget* parent)
    : QMainWindow(parent)
    , ctx_(context)
{
    DesignerSession::Hooks hooks;
    hooks.caption = [this](const std::string& caption) { setWindowTitle(fromPath(caption)); };
    hooks.busy = [this](bool busy) { setBusy(busy); };
    hooks.askSavePath = [this]() -> std::optional<std::string> {
        if (const auto chosen = askFile(FileDialogKind::SaveAs))
            return toPath(*chosen);
        return std::nullopt;
    };
    hooks.helpTopic = [this](const std::string& topic) { showHelpTopic(QString::fromStdString(topic)); };
    session_ = std::make_unique<DesignerSession>(context, std::move(hooks));
    help_ = std::make_unique<HelpSystem>(context.programDir);
    undo_.setChangedHandler([this] { refresh(); });

    setObjectName(QStringLiteral("TKOVcontrol"));
    setAccessibleName(QStringLiteral("KOV"));
    setWindowTitle(fromPath(CaptionFor(kNoName)));
    windowColor_ = ctx_.settings ? ctx_.settings->get(setting::program::color) : kButtonFaceColour;
    rulerColor_ = ctx_.settings ? ctx_.settings->get(setting::ruler::color) : 0x808080;

    buildCentralArea();
    buildStatusLine();
    buildMenus();
    buildBackgroundMenu();

    help_->setWindowTopic(this, QStringLiteral("IDH_CONTENTS"));
    connectRulers();
    connectCanvas();
    refresh();
}

TKOVcontrol::~TKOVcontrol()
{
    while (busyDepth_ > 0)
        setBusy(false);
}

// ---- building -------------------------------------------------------------------------------

void TKOVcontrol::buildCentralArea()
{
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
    canvasArea_->installEventFilter(this);
    auto* grid = new QGridLayout(canvasArea_);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    rulerCorner_ = placeholder(QStringLiteral("rulerCorner"), canvasArea_);
    hRuler_ = new tRulerBar(Qt::Horizontal, canvasArea_);
    hRuler_->setObjectName(QStringLiteral("horizontalRuler"));
    hRuler_->setAccessibleName(QStringLiteral("Horizontal ruler"));
    vRuler_ = new tRulerBar(Qt::Vertical, canvasArea_);
    vRuler_->setObjectName(QStringLiteral("verticalRuler"));
    vRuler_->setAccessibleName(QStringLiteral("Vertical ruler"));
    rulerCorner_->setFixedSize(vRuler_->sizeHint().width(), hRuler_->sizeHint().height());

    // What the fields show: serials, dates, links, check characters and font strings.
    vars_.reporter = ctx_.reporter;
    vars_.clock = ctx_.clock;
    vars_.formats = DateTimeFormats::fromSystem();
    contents_ = std::make_unique<FieldContents>(vars_);
    density_ = std::make_unique<DensityTable>();
    LoadDensityTable(*density_, ctx_);
    artist_ = std::make_unique<TemplateBarcodeArtist>(*density_);
    pdf417_ = std::make_unique<Pdf417Maker>(ctx_.reporter);
    canvas_ = new tFieldsForm(ctx_.reporter, canvasArea_);
    canvas_->setObjectName(QStringLiteral("canvas"));
    canvas_->setAccessibleName(QStringLiteral("Label"));
    canvas_->setArtists(artist_.get(), pdf417_.get());
    canvas_->drawState().programDir = ctx_.programDir;
    canvas_->drawState().reporter = ctx_.reporter;
    canvas_->attachRulers(&hRuler_->axis(), &vRuler_->axis());
    session_->useFieldList(canvas_->canvas().fields());

    hScroll_ = new QScrollBar(Qt::Horizontal, canvasArea_);
    vScroll_ = new QScrollBar(Qt::Vertical, canvasArea_);
    for (QScrollBar* bar : { hScroll_, vScroll_ }) {
        bar->setRange(0, 1000);
        bar->setAccessibleName(bar == hScroll_ ? QStringLiteral("Horizontal scroll bar")
                                               : QStringLiteral("Vertical scroll bar"));
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            canvas_->scrollTo(hScroll_->value() / 1000.0, vScroll_->value() / 1000.0);
            hRuler_->update();
            vRuler_->update();
        });
    }
    grid->addWidget(rulerCorner_, 0, 0);
    grid->addWidget(hRuler_, 0, 1);
    grid->addWidget(vRuler_, 1, 0);
    grid->addWidget(canvas_, 1, 1);
    grid->addWidget(vScroll_, 1, 2);
    grid->addWidget(hScroll_, 2, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(3, 1);
    column->addWidget(canvasArea_, 1);

    // The field line below the canvas.
    auto* fieldLine = new QWidget(central);
    fieldLine->setObjectName(QStringLiteral("fieldLine"));
    fieldLine->setAccessibleName(QStringLiteral("Field line"));
    auto* row = new QHBoxLayout(fieldLine);
    row->setContentsMargins(4, 2, 4, 2);
    fontDescription_ = namedLabel(QStringLiteral("Font description"), QString(), fieldLine);
    fieldData_ = namedLabel(QStringLiteral("Data"), QString(), fieldLine);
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
    connect(fontButton_, &QPushButton::clicked, this, [this] { later(QStringLiteral("Font")); });
    connect(attribsButton_, &QPushButton::clicked, this, [this] { later(QStringLiteral("Attribs")); });
    column->addWidget(fieldLine);

    setCentralWidget(central);
}

void TKOVcontrol::connectRulers()
{
    const std::filesystem::path& dir = ctx_.programDir;
    hRuler_->setTabTable(dir / "tabhorz.dbf");
    vRuler_->setTabTable(dir / "tabvert.dbf");
    const bool numbers = ctx_.settings ? ctx_.settings->get(setting::ruler::numbers) : true;
    for (tRulerBar* ruler : { hRuler_, vRuler_ }) {
        ruler->setRulerColor(colourFrom(rulerColor_));
        ruler->setNumbersEnabled(numbers);
        connect(ruler, &tRulerBar::unitsToggleRequested, this, [this] { UnitsClick(); });
        connect(ruler, &tRulerBar::colorChosen, this, [this](QColor c) { setRulerColor(c); });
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

void TKOVcontrol::setTabsVisible(bool on)
{
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        ruler->setTabsEnabled(on);
    if (canvasMenu_) {
        canvas_->setDisplayTabLines(on);
        QAction* lines = action(QStringLiteral("Canvas/Tab Lines"));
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
    rulerColor_ = storedColour(colour);
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        ruler->setRulerColor(colour);
}

void TKOVcontrol::connectCanvas()
{
    // Every canvas edit records its undo step first.
    CanvasUndoHooks& hooks = canvas_->canvas().undoHooks();
    const auto currentType = [this] {
        const pFastRec* current = session_->fields().find(session_->fields().currentField());
        return current ? current->type : FieldType(0);
    };
    hooks.fieldChange = [this, currentType](const pFastRec& before) {
        undo_.Record(undo::kMove, undo::kTextClass, before.type, &session_->fields(), &before, currentType());
    };
    hooks.groupMove
        = [this](const std::vector<pFastRec>& selected) { undo_.RecordGroup(undo::kMove, selected); };
    hooks.addField = [this, currentType](FieldType type, const FieldList& before) {
        undo_.Record(undo::kNewField, undo::kTextClass, type, &before, nullptr, currentType());
    };
    hooks.deleteField = [this, currentType](const pFastRec& entry, const FieldList& before) {
        undo_.Record(undo::kDeleteField, undo::kTextClass, entry.type, &before, &entry, currentType());
    };

    connect(canvas_, &tFieldsForm::mouseMovedTo, this, &TKOVcontrol::showMousePosition);
    connect(canvas_, &tFieldsForm::currentFieldChanged, this, [this](int, bool group) {
        groupSelected_ = group;
        refresh();
    });
    connect(canvas_, &tFieldsForm::modifiedChanged, this, [this](bool) { refresh(); });
    connect(
        canvas_, &tFieldsForm::helpRequested, this, [this](const QString& topic) { showHelpTopic(topic); });
    connect(canvas_, &tFieldsForm::fieldControlRequested, this,
        [this](int) { later(QStringLiteral("Field Control")); });
    connect(canvas_, &tFieldsForm::groupControlRequested, this,
        [this] { later(QStringLiteral("Group Control")); });
    connect(canvas_, &tFieldsForm::scrolled, this, [this] {
        hRuler_->update();
        vRuler_->update();
    });
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        connect(ruler, &tRulerBar::tabsChanged, this, [this] { applyTabLines(); });

    // The canvas' pop-up: "Form", "Printer", "Tab Lines", "Cross Hairs", "Active Tool Options"
    // and a hidden "Font".
    canvasMenu_ = new QMenu(this);
    canvasMenu_->setObjectName(QStringLiteral("canvasMenu"));
    const QString p = QStringLiteral("Canvas");
    addLater(canvasMenu_, p, QStringLiteral("Form"));
    addLater(canvasMenu_, p, QStringLiteral("Printer"));
    QAction* tabLines = addToggle(canvasMenu_, p, QStringLiteral("Tab Lines"), [this](bool on) {
        canvas_->setDisplayTabLines(on);
        applyTabLines();
    });
    QAction* crossHairs = addToggle(canvasMenu_, p, QStringLiteral("Cross Hairs"), [this](bool on) {
        if (ctx_.settings)
            ctx_.settings->set(setting::program::crossHairVis, on);
        canvas_->setDisplayMarkerLines(on);
    });
    addLater(canvasMenu_, p, QStringLiteral("Active Tool Options"));
    addLater(canvasMenu_, p, QStringLiteral("Font"))->setVisible(false);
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
    zoomNav_->setAttribute(Qt::WA_QuitOnClose, false);
    connect(zoomNav_.get(), &TZoomNavForm::scrollRequested, this, [this](double percentX, double percentY) {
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
    if (!wanted || zoom <= 1.0 || session_->view().mode() != ViewMode::Label) {
        zoomNav_->hide();
        return;
    }
    zoomNav_->follow(canvas_);
    zoomNav_->setZoom(zoom);
    zoomNav_->refresh();
    zoomNav_->show();
}

void TKOVcontrol::runModal(const std::function<void()>& dialog)
{
    const bool hairs = action(QStringLiteral("Canvas/Cross Hairs"))->isChecked();
    canvas_->setDisplayMarkerLines(false);
    dialog();
    canvas_->setDisplayMarkerLines(hairs);
}

void TKOVcontrol::applyTabLines()
{
    canvas_->setTabLines(hRuler_->tabPositions(), vRuler_->tabPositions());
}

void TKOVcontrol::showMousePosition(double xInches, double yInches, int xPx, int yPx)
{
    const double f = session_->view().unitFactor();
    xLabel_->setText(QStringLiteral("X: %1").arg(xInches * f, 0, 'f', 3));
    yLabel_->setText(QStringLiteral("Y: %1").arg(yInches * f, 0, 'f', 3));
    hRuler_->showMarker(xPx);
    vRuler_->showMarker(yPx);
}

void TKOVcontrol::syncCanvas()
{
    const DesignerSession::FormGeometry g = session_->formGeometry();
    contents_->refresh(session_->fields());
    LabelCanvas& canvas = canvas_->canvas();
    canvas.setViewMode(int(session_->view().mode()));
    canvas.setZoom(session_->view().zoom());
    canvas_->setFieldNumberDisplay(
        session_->view().displayAllFieldNumbers(), session_->view().displayImportFieldNumbers());
    canvas_->drawState().templateVersion = session_->files().CurrentTemplateVersion();
    // The rulers re-read their tab tables: a template brings its own.
    hRuler_->setTabTable(ctx_.programDir / "tabhorz.dbf");
    vRuler_->setTabTable(ctx_.programDir / "tabvert.dbf");
    applyTabLines();
    canvas_->setLabelGeometry(g.labelWidth, g.labelHeight, g.pageWidth, g.pageHeight);
    layOutCanvas();
}

void TKOVcontrol::layOutCanvas()
{
    // Before the window is shown its area has no size yet; the first resize lays it out.
    if (!canvasArea_->isVisible())
        return;
    const int rulerWidth = vRuler_->isVisible() || !vRuler_->isHidden() ? rulerCorner_->width() : 0;
    const int rulerHeight = hRuler_->isHidden() ? 0 : rulerCorner_->height();
    const int available = std::max(50, canvasArea_->width() - (vRuler_->isHidden() ? 0 : rulerWidth));
    const int availableHeight = std::max(50, canvasArea_->height() - rulerHeight);
    CanvasLayout l = canvas_->relayout(available, availableHeight);
    if (l.scrollBars) {
        // Room for the bars, then the layout once more.
        l = canvas_->relayout(
            available - vScroll_->sizeHint().width(), availableHeight - hScroll_->sizeHint().height());
    }
    hScroll_->setVisible(l.scrollBars && l.horizontal.total > l.horizontal.visible);
    vScroll_->setVisible(l.scrollBars && l.vertical.total > l.vertical.visible);
    hRuler_->setFixedWidth(l.widthPx);
    vRuler_->setFixedHeight(l.heightPx);
    hRuler_->update();
    vRuler_->update();
}

bool TKOVcontrol::eventFilter(QObject* watched, QEvent* event)
{
    // Resizing lays the canvas and its rulers out again.
    if (watched == canvasArea_ && event->type() == QEvent::Resize)
        layOutCanvas();
    return QMainWindow::eventFilter(watched, event);
}

void TKOVcontrol::buildStatusLine()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusLine"));
    bar->setAccessibleName(QStringLiteral("Status Bar"));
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
    bar->addWidget(unitButton_);
    bar->addWidget(fieldButton_);
    bar->addWidget(xLabel_);
    bar->addWidget(yLabel_);
    bar->addPermanentWidget(viewLabel_);
    connect(unitButton_, &QPushButton::clicked, this, [this] { UnitsClick(); });
    // The field button opens the field chart in later work.
    connect(fieldButton_, &QPushButton::clicked, this, [this] { later(QStringLiteral("Fld:")); });
}

QAction* TKOVcontrol::addCommand(QMenu* menu, const QString& path, const QString& caption,
    std::function<void()> handler, const QKeySequence& shortcut)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(path + QLatin1Char('/') + caption);
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    actions_[a->objectName()] = a;
    return a;
}

QAction* TKOVcontrol::addLater(QMenu* menu, const QString& path, const QString& caption)
{
    return addCommand(menu, path, caption, [this, caption] { later(withoutMnemonic(caption)); });
}

QAction* TKOVcontrol::addToggle(
    QMenu* menu, const QString& path, const QString& caption, std::function<void(bool)> handler)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(path + QLatin1Char('/') + caption);
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [handler = std::move(handler)](bool on) { handler(on); });
    actions_[a->objectName()] = a;
    return a;
}

QAction* TKOVcontrol::action(const QString& path) const
{
    const auto it = actions_.find(path);
    return it == actions_.end() ? nullptr : it->second;
}

void TKOVcontrol::buildMenus()
{
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    QMenu* form = menuBar()->addMenu(QStringLiteral("F&orm"));
    form->setObjectName(QStringLiteral("Form"));
    addLater(form, QStringLiteral("Form"), QStringLiteral("&Setup"));
    buildToolsMenu();
    buildHelpMenu();
}

void TKOVcontrol::buildFileMenu()
{
    const QString p = QStringLiteral("File");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&File"));
    m->setObjectName(p);
    fileMenu_ = m;
    addCommand(m, p, QStringLiteral("&New"), [this] { NewClick(); });
    addCommand(m, p, QStringLiteral("&Open..."), [this] { OpenClick(); });
    addCommand(m, p, QStringLiteral("&Save"), [this] { SaveClick(); });
    addCommand(m, p, QStringLiteral("Save &As..."), [this] { SaveAsClick(); });
    addCommand(m, p, QStringLiteral("Save As &TIF"), [this] { SaveAsTifClick(); });
    m->addSeparator();
    // Printing switches to label view first; the printing windows come with later work. The
    // designer's interactive print must hold the working-set lock (model/WorkingSetLock.h)
    // from writing the list back to saving the advanced serials, as print mode does.
    for (const char* caption : { "Print Preview", "Print w/Prompts", "&Print..." })
        addCommand(m, p, QString::fromLatin1(caption), [this, caption] {
            ViewClick(ViewMode::Label);
            later(withoutMnemonic(QString::fromLatin1(caption)));
        });
    addLater(m, p, QStringLiteral("P&rint Setup..."));
    m->addSeparator();
    addLater(m, p, QStringLiteral("&Import"));
    m->addSeparator();
    addCommand(m, p, QStringLiteral("E&xit"), [this] { ExitClick(); });
    m->addSeparator();
    for (int i = 0; i < RecentFiles::kSize; ++i) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QStringLiteral("File/recent%1").arg(i + 1));
        a->setVisible(false);
        connect(a, &QAction::triggered, this, [this, a] { OpenTemplateFile(a->data().toString()); });
        recentActions_.push_back(a);
    }
}

void TKOVcontrol::buildEditMenu()
{
    const QString p = QStringLiteral("Edit");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Edit"));
    m->setObjectName(p);
    addCommand(
        m, p, QStringLiteral("&Undo"), [this] { UndoClick(); }, QKeySequence(Qt::CTRL | Qt::Key_Z));
    m->addSeparator();
    addCommand(
        m, p, QStringLiteral("Cu&t"), [this] { canvas_->cut(); }, QKeySequence(Qt::CTRL | Qt::Key_X));
    addCommand(
        m, p, QStringLiteral("&Copy"), [this] { canvas_->copy(); }, QKeySequence(Qt::CTRL | Qt::Key_C));
    addCommand(
        m, p, QStringLiteral("&Paste"), [this] { canvas_->paste(); }, QKeySequence(Qt::CTRL | Qt::Key_V));
    m->addSeparator();
    addLater(m, p, QStringLiteral("&Master Serial"));
    addLater(m, p, QStringLiteral("&Import Data File"));

    const QString pp = p + QStringLiteral("/&Prompts");
    QMenu* prompts = m->addMenu(QStringLiteral("&Prompts"));
    addCommand(prompts, pp, QStringLiteral("&Edit"), [this] {
        session_->WriteBack();
        if (CheckPromptEditor(*ctx_.reporter, session_->fields().count()))
            later(QStringLiteral("Prompts/Edit"));
    });

    const QString pl = p + QStringLiteral("/Led&gra");
    QMenu* ledgra = m->addMenu(QStringLiteral("Led&gra"));
    addCommand(ledgra, pl, QStringLiteral("C&reate"), [this] {
        if (CheckRecordTableCreation(*ctx_.reporter, session_->templatePath()))
            later(QStringLiteral("Ledgra/Create"));
    });
    addCommand(ledgra, pl, QStringLiteral("&Edit"), [this] { later(QStringLiteral("Ledgra/Edit")); });

    const QString pr = p + QStringLiteral("/P&references");
    QMenu* prefs = m->addMenu(QStringLiteral("P&references"));
    QMenu* toolbar = prefs->addMenu(QStringLiteral("Toolbar"));
    const QString pt = pr + QStringLiteral("/Toolbar");
    for (const char* caption :
        { "Active Tool Options", "1 Row", "2 Rows", "Vertical", "Horizontal", "Floating" })
        addLater(toolbar, pt, QString::fromLatin1(caption));
    QMenu* rulers = prefs->addMenu(QStringLiteral("Rulers"));
    const QString pru = pr + QStringLiteral("/Rulers");
    addCommand(rulers, pru, QStringLiteral("Units (inch/cm)"), [this] { UnitsClick(); });
    addCommand(rulers, pru, QStringLiteral("Color"), [this] { hRuler_->chooseColor(); });
    QAction* enableTabs = addToggle(rulers, pru, QStringLiteral("Enable Tabs"), [this](bool on) {
        if (ctx_.settings)
            ctx_.settings->set(setting::program::tabsVis, on);
        setTabsVisible(on);
    });
    const QSignalBlocker quiet(enableTabs);
    enableTabs->setChecked(true);
}

void TKOVcontrol::buildViewMenu()
{
    const QString p = QStringLiteral("View");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&View"));
    m->setObjectName(p);
    viewGroup_ = new QActionGroup(this);
    QAction* label = addCommand(m, p, QStringLiteral("Label"), [this] { ViewClick(ViewMode::Label); });
    QAction* overlay = addCommand(m, p, QStringLiteral("Overlay"), [this] { ViewClick(ViewMode::Overlay); });
    for (QAction* a : { label, overlay }) {
        a->setCheckable(true);
        viewGroup_->addAction(a);
    }
    label->setChecked(true);

    const QString pz = p + QStringLiteral("/Zoom");
    QMenu* zoom = m->addMenu(QStringLiteral("Zoom"));
    zoom->setObjectName(pz);
    actions_[pz] = zoom->menuAction();
    zoomGroup_ = new QActionGroup(this);
    for (double factor : kZoomFactors) {
        const QString caption = QStringLiteral("%1%").arg(int(factor * 100));
        QAction* a = addCommand(zoom, pz, caption, [this, factor] { ZoomClick(factor); });
        a->setCheckable(true);
        a->setChecked(factor == 1.0);
        a->setVisible(factor != 3.0);
        zoomGroup_->addAction(a);
    }

    m->addSeparator();
    addToggle(m, p, QStringLiteral("Display All Field Numbers"), [this](bool on) {
        session_->view().setDisplayAllFieldNumbers(on);
        syncCanvas();
        refresh();
    });
    addToggle(m, p, QStringLiteral("Display Fld #s for Import Allowed"), [this](bool on) {
        session_->view().setDisplayImportFieldNumbers(on);
        syncCanvas();
        refresh();
    });
    m->addSeparator();
    addCommand(m, p, QStringLiteral("Field Chart"), [this] {
        session_->WriteBack();
        later(QStringLiteral("Field Chart"));
        session_->ReloadFields();
        syncCanvas();
        refresh();
    });
    m->addSeparator();
    using namespace setting::program;
    const auto store = [this](const BoolKey& key, bool on) {
        if (ctx_.settings)
            ctx_.settings->set(key, on);
    };
    addToggle(m, p, QStringLiteral("Tool Bar"), [store](bool on) { store(toolBarVis, on); });
    addToggle(m, p, QStringLiteral("Rulers"), [this, store](bool on) {
        store(rulersVis, on);
        setRulersVisible(on);
    });
    addToggle(m, p, QStringLiteral("Tabs"), [this, store](bool on) {
        store(tabsVis, on);
        setTabsVisible(on);
    });
    addToggle(m, p, QStringLiteral("Status Bar"), [this, store](bool on) {
        store(statusBarVis, on);
        setStatusBarVisible(on);
    });
    for (const char* caption : { "Tool Bar", "Rulers", "Tabs", "Status Bar" }) {
        QAction* a = action(p + QLatin1Char('/') + QString::fromLatin1(caption));
        const QSignalBlocker quiet(a);
        a->setChecked(true);
    }
    m->addSeparator();
    addLater(m, p, QStringLiteral("Print Log"));
}

void TKOVcontrol::buildToolsMenu()
{
    const QString p = QStringLiteral("Tools");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Tools"));
    m->setObjectName(p);
    // The drawing tools, then the editing tools; choosing one is the palette's work.
    toolGroup_ = new QActionGroup(this);
    for (const char* caption : { "Text", "Bar Code", "Journal", "Picture", "Line", "Box", "Filled Box",
             "Circle", "Filled Circle", "Edit", "Select", "Delete", "Zoom" }) {
        QAction* a = addLater(m, p, QString::fromLatin1(caption));
        a->setCheckable(true);
        a->setChecked(QLatin1String(caption) == QLatin1String("Edit"));
        toolGroup_->addAction(a);
    }
    m->addSeparator();
    for (const char* caption : { "Active Tool Options", "Customize Toolbar" })
        addLater(m, p, QString::fromLatin1(caption));
    m->addSeparator();
    for (const char* caption : { "Ledgra Maintenance", "Custom Density Installer", "Reload Density Table" })
        addLater(m, p, QString::fromLatin1(caption));
}

void TKOVcontrol::buildHelpMenu()
{
    const QString p = QStringLiteral("Help");
    QMenu* m = menuBar()->addMenu(QStringLiteral("&Help"));
    m->setObjectName(p);
    addCommand(m, p, QStringLiteral("&Contents"), [this] { showHelpTopic(QStringLiteral("IDH_CONTENTS")); });
    addCommand(m, p, QStringLiteral("&Index"), [this] { showHelpTopic(QStringLiteral("ONLINE_INDEX")); });
    addCommand(m, p, QStringLiteral("&Search for Help On..."), [this] { help_->searchKeyword(QString()); });
    addCommand(m, p, QStringLiteral("&How to Use Help"), [this] { help_->showHelpOnHelp(); });
    m->addSeparator();
    addLater(m, p, QStringLiteral("Print Template Summary"));
    m->addSeparator();
    addCommand(m, p, QStringLiteral("&About..."), [this] {
        if (about_)
            about_();
    });
}

void TKOVcontrol::buildBackgroundMenu()
{
    backgroundMenu_ = new QMenu(this);
    backgroundMenu_->setObjectName(QStringLiteral("backgroundMenu"));
    const QString p = QStringLiteral("Background");
    addLater(backgroundMenu_, p, QStringLiteral("Form"));
    addLater(backgroundMenu_, p, QStringLiteral("Printer"));
    addCommand(backgroundMenu_, p, QStringLiteral("Color"), [this] { ChooseWindowColor(); });
    addLater(backgroundMenu_, p, QStringLiteral("Font"))->setVisible(false);
}

void TKOVcontrol::contextMenuEvent(QContextMenuEvent* event)
{
    backgroundMenu_->popup(event->globalPos());
    event->accept();
}

// ---- showing the state ----------------------------------------------------------------------

void TKOVcontrol::refresh()
{
    const DesignerView& view = session_->view();
    FieldList& fields = session_->fields();
    const pFastRec* current = fields.find(fields.currentField());

    unitButton_->setText(QString::fromStdString(view.unitLabel()));
    fieldButton_->setText(QString::fromStdString(FieldButtonCaption(fields.currentField(), groupSelected_)));
    viewLabel_->setText(QString::fromStdString(view.modeLabel()));

    fontDescription_->setText(current ? fromCp1252(FieldFontDescription(*current)) : QString());
    fieldData_->setText(current ? fromCp1252(current->data) : QString());
    modifiedLabel_->setVisible(session_->modified());
    importLabel_->setVisible(!session_->files().CurrentTemplateInfo().importFile.empty());

    QAction* undo = action(QStringLiteral("Edit/&Undo"));
    undo->setText(fromCp1252(undo_.MenuCaption(ctx_.reporter->catalogue())));
    const MenuEnabling e = MenuEnablingFor(session_->menuInputs(undo_.canUndo()));
    undo->setEnabled(e.undo);
    for (tRulerBar* ruler : { hRuler_, vRuler_ })
        ruler->setCentimetres(view.centimetres());
    fontButton_->setEnabled(e.font);
    attribsButton_->setEnabled(e.attribs);
    action(QStringLiteral("View/Zoom"))->setEnabled(e.zoom);
    action(QStringLiteral("Edit/Led&gra/&Edit"))->setEnabled(e.ledgraEdit);
    action(QStringLiteral("Edit/&Master Serial"))->setEnabled(e.masterSerial);
    action(QStringLiteral("View/Display Fld #s for Import Allowed"))->setEnabled(e.displayImportNumbers);

    {
        const QSignalBlocker quiet(viewGroup_);
        action(QStringLiteral("View/Label"))->setChecked(view.mode() != ViewMode::Overlay);
        action(QStringLiteral("View/Overlay"))->setChecked(view.mode() == ViewMode::Overlay);
    }
    for (double factor : kZoomFactors)
        action(QStringLiteral("View/Zoom/%1%").arg(int(factor * 100)))->setChecked(factor == view.zoom());
    refreshRecentActions();
}

void TKOVcontrol::refreshRecentActions()
{
    const auto& paths = session_->recent().paths();
    for (int i = 0; i < RecentFiles::kSize; ++i) {
        QAction* a = recentActions_[size_t(i)];
        if (i < int(paths.size())) {
            const QString path = fromPath(paths[size_t(i)]);
            a->setText(QString(path).replace(QLatin1Char('&'), QLatin1String("&&")));
            a->setData(path);
            a->setVisible(true);
        } else {
            a->setText(QString());
            a->setData(QString());
            a->setVisible(false);
        }
    }
}

void TKOVcontrol::setBusy(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void TKOVcontrol::later(const QString& command)
{
    if (laterWindow_)
        laterWindow_(command);
}

void TKOVcontrol::showHelpTopic(const QString& topic)
{
    help_->showTopic(topic);
}

// ---- start-up and closing -------------------------------------------------------------------

void TKOVcontrol::StartupLoad()
{
    session_->StartupLoad();
    undo_ = tUndo();
    undo_.setChangedHandler([this] { refresh(); });
    restoreGeometryFromSettings();
    applyWindowColor();
    if (!ctx_.flags.printMode && !ctx_.flags.automationMode)
        restoreVisibility();
    syncCanvas();
    refresh();
}

void TKOVcontrol::restoreGeometryFromSettings()
{
    if (!ctx_.settings || isMinimized())
        return;
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->availableGeometry();
    const Rect r = RestoredGeometry(StoredGeometry(*ctx_.settings), { s.x(), s.y(), s.width(), s.height() });
    resize(r.width, r.height);
    move(r.left, r.top);
}

void TKOVcontrol::applyWindowColor()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window,
        isSystemColour(windowColor_) ? QApplication::palette().color(QPalette::Button)
                                     : colourFrom(windowColor_));
    setPalette(pal);
}

void TKOVcontrol::restoreVisibility()
{
    using namespace setting::program;
    const std::pair<const char*, BoolKey> switches[] = { { "View/Tool Bar", toolBarVis },
        { "View/Rulers", rulersVis }, { "View/Tabs", tabsVis }, { "View/Status Bar", statusBarVis } };
    for (const auto& [path, key] : switches) {
        QAction* a = action(QString::fromLatin1(path));
        const bool on = ctx_.settings->get(key);
        const QSignalBlocker quiet(a);
        a->setChecked(on);
    }
    setRulersVisible(ctx_.settings->get(rulersVis));
    setStatusBarVisible(ctx_.settings->get(statusBarVis));
    setTabsVisible(ctx_.settings->get(tabsVis));
    setRulerNumbers(ctx_.settings->get(setting::ruler::numbers));
}

void TKOVcontrol::setRulersVisible(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*> { hRuler_, vRuler_, rulerCorner_ })
        w->setVisible(on);
    layOutCanvas();
}

void TKOVcontrol::setStatusBarVisible(bool on)
{
    statusBar()->setVisible(on);
}

void TKOVcontrol::closeEvent(QCloseEvent* event)
{
    switch (AskBeforeClosing(*ctx_.reporter, session_->modified())) {
    case CloseOutcome::KeepOpen:
        event->ignore();
        return;
    case CloseOutcome::SaveAndClose:
        // A template that could not be saved keeps the window open: closing would lose it.
        if (!session_->Save()) {
            refresh();
            event->ignore();
            return;
        }
        break;
    case CloseOutcome::Close:
        break;
    }
    storeAtExit();
    event->accept();
}

void TKOVcontrol::storeAtExit()
{
    if (!ctx_.settings)
        return;
    if (!isMinimized() && !isMaximized())
        StoreGeometry(*ctx_.settings, { x(), y(), width(), height() });
    ctx_.settings->set(setting::program::color, windowColor_);
    ctx_.settings->set(setting::ruler::color, rulerColor_);
    session_->recent().save(*ctx_.settings);
}

// ---- commands -------------------------------------------------------------------------------

std::optional<QString> TKOVcontrol::askFile(FileDialogKind kind)
{
    const QString directory
        = fromPath(ctx_.settings ? ctx_.settings->templateDir() : ctx_.programDir.string());
    if (fileDialog_)
        return fileDialog_(kind, directory, templateDialogFilter());
    QFileDialog dialog(this);
    dialog.setDirectory(directory);
    dialog.setNameFilter(templateDialogFilter());
    dialog.setDefaultSuffix(QString::fromLatin1(kTemplateExtension));
    if (kind == FileDialogKind::SaveAs) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile); // a missing file gets its message
    }
    int result = QDialog::Rejected;
    runModal([&dialog, &result] { result = dialog.exec(); });
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void TKOVcontrol::NewClick()
{
    if (AskSaveBeforeNew(*ctx_.reporter, session_->modified()))
        session_->Save();
    session_->NewTemplate();
    undo_ = tUndo();
    undo_.setChangedHandler([this] { refresh(); });
    syncCanvas();
    refresh();
}

void TKOVcontrol::OpenClick()
{
    if (const auto chosen = askFile(FileDialogKind::Open))
        OpenTemplateFile(*chosen);
}

bool TKOVcontrol::OpenTemplateFile(const QString& path)
{
    const bool opened = session_->OpenChosen(toPath(path));
    if (opened) {
        // The history belongs to the template it was recorded on.
        undo_ = tUndo();
        undo_.setChangedHandler([this] { refresh(); });
        syncCanvas();
    }
    refresh();
    return opened;
}

bool TKOVcontrol::SaveClick()
{
    const bool saved = session_->Save();
    refresh();
    return saved;
}

bool TKOVcontrol::SaveAsClick()
{
    const auto chosen = askFile(FileDialogKind::SaveAs);
    if (!chosen)
        return false;
    const bool saved = session_->SaveAs(toPath(*chosen));
    refresh();
    return saved;
}

void TKOVcontrol::SaveAsTifClick()
{
    if (CheckTifLabelSize(*ctx_.reporter, session_->labelWidth(), session_->labelHeight()))
        later(QStringLiteral("Save As TIF"));
}

void TKOVcontrol::UndoClick()
{
    if (!undo_.UndoLast(session_->fields()))
        return;
    canvas_->UpdateCanvas(6);
    refresh();
}

void TKOVcontrol::ViewClick(ViewMode mode)
{
    session_->SwitchView(mode);
    syncCanvas();
    showZoomNavigator();
    refresh();
}

void TKOVcontrol::ZoomClick(double zoom)
{
    if (session_->view().mode() == ViewMode::Overlay)
        return;
    session_->view().setZoom(zoom);
    syncCanvas();
    showZoomNavigator();
    refresh();
}

void TKOVcontrol::UnitsClick()
{
    session_->setFormUnitsCentimetres(!session_->view().centimetres());
    refresh();
}

void TKOVcontrol::ChooseWindowColor()
{
    const QColor initial = isSystemColour(windowColor_) ? QApplication::palette().color(QPalette::Button)
                                                        : colourFrom(windowColor_);
    QColor chosen;
    runModal([&] { chosen = QColorDialog::getColor(initial, this, QStringLiteral("Color")); });
    if (!chosen.isValid())
        return;
    windowColor_ = storedColour(chosen);
    applyWindowColor();
}

} // namespace sk
