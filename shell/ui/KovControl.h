#pragma once
// The designer's main window: the menus and their commands, the status line, the field line,
// the window's context menu, and the central area (horizontal ruler on top, vertical ruler on
// the left, the label canvas). Its state and rules live in DesignerSession and DesignerState;
// this class binds widgets to them.
#include "barcode/CustomDensity.h"
#include "edit/Undo.h"
#include "render/FieldContents.h"
#include "shell/DesignerSession.h"
#include "vardata/VarDataContext.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QScrollBar;

namespace sk {

struct ProgramContext;
class HelpSystem;
class tRulerBar;
class tFieldsForm;
class DensityTable;
class TemplateBarcodeArtist;
class Pdf417Maker;
class TZoomNavForm;
class FieldDialogs;
class ToolBox;
class TToolsBar;
class TBARCODEFONT2;
class PrintWindows;
class TSysPrinter;
class TPreviewForm;
struct PreviewRequest;
class TImportSelectForm;
class TImportEditorForm;
struct FieldDialogContext;
struct BarcodeFontHooks;
struct BarcodeFontTemplate;
struct PrintModeServices;
struct pFastRec;

// Commands whose windows come with later work (form setup, preview, prompts, record base,
// import, master serial, template summary) all arrive here with the menu
// caption that asked for them; nothing else happens.
using LaterWindowHook = std::function<void(const QString& command)>;

// What the file dialogs answer; tests put a scripted answer in place of the dialog.
enum class FileDialogKind { Open, SaveAs };
using FileDialogHook = std::function<std::optional<QString>(
    FileDialogKind kind, const QString& directory, const QString& filter)>;

class TKOVcontrol : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kApplicationTitle = " Stikora/32";
    // The file dialog filter of templates, as the dialog takes it.
    static QString templateDialogFilter();

    explicit TKOVcontrol(ProgramContext& context, QWidget* parent = nullptr);
    ~TKOVcontrol() override;

    DesignerSession& session() { return *session_; }

    void setLaterWindowHook(LaterWindowHook hook) { laterWindow_ = std::move(hook); }
    void setFileDialogHook(FileDialogHook hook) { fileDialog_ = std::move(hook); }
    // Loads the barcode font of a symbology and density for a printer class (the system-support
    // library's LoadFontIfNotAlready); without it, or when a font fails, barcodes are drawn as
    // bars on the canvas.
    using BarcodeFontLoader = std::function<bool(int symbology, int density, int printerClass)>;
    void setBarcodeFontLoader(BarcodeFontLoader loader) { fontLoader_ = std::move(loader); }
    // Help "&About...": the about box created at start (the splash window shown as a box).
    void setAboutHandler(std::function<void()> handler) { about_ = std::move(handler); }
    // The system-support library's font calls the barcode dialog registers its fonts through;
    // set before the dialog is first used (without them no font is registered).
    void setBarcodeFontHooks(const BarcodeFontHooks& hooks);
    // What a print run needs beyond the window: data-access library, text scale, font loading.
    void setPrintServices(const PrintModeServices& services);
    // The process's printer object; without one the window makes its own over the print system.
    void usePrinter(TSysPrinter& printer) { printer_ = &printer; }
    TSysPrinter& printer();

    HelpSystem& help() { return *help_; }
    tUndo& undo() { return undo_; }

    // The start-up load: recent files, the template of the settings, its label fields, then
    // geometry, colours, the display unit and (except in print and automation mode) the
    // visibility switches.
    void StartupLoad();

    // The commands (menu, tool bar, context menus and tests all call these).
    void NewClick();
    void OpenClick();
    bool OpenTemplateFile(const QString& path);
    bool SaveClick();
    bool SaveAsClick();
    void SaveAsTifClick();
    // "Imagesetting Options" on the label (after "Save As TIF" let it through).
    void ShowImagesetOptions();
    // Help "Print Template Summary": both field tables and the miscellaneous data, printed.
    void PrintTemplateSummaryClick();
    // View "Print Log": the status log of the last run, through the viewer set here (the
    // system-support library's window); nothing without one.
    void setPrintLogViewer(std::function<void()> viewer) { printLogViewer_ = std::move(viewer); }
    void PrintLogClick();
    void ExitClick() { close(); }
    void ViewClick(ViewMode mode);
    void ZoomClick(double zoom);
    void UnitsClick();
    void ChooseWindowColor();
    // File "&Print..." and "P&rint Setup...".
    void PrintClick();
    void PrintSetupClick();
    // File "Print Preview" and the tool bar's "Preview"; Form "&Setup", the tool bar's
    // "FormSetup" and the context menus' "Form".
    void PrintPreviewClick();
    void FormSetupClick();
    // "Print Preview", made on first use and kept for the run.
    TPreviewForm& previewForm();
    // The field dialogs: "Field Control" on a field (repeated while barcode data must be
    // corrected), "Group Control" on the selection, the field line's "Font" and "Attribs", and
    // View "Field Chart".
    void FieldControlClick(int number);
    void GroupControlClick();
    void FontClick();
    void AttribsClick();
    void FieldChartClick();
    // Tools menu: choose a tool by kind; "Active Tool Options"; "Customize Toolbar".
    void ChooseTool(int kind);
    void ActiveToolOptionsClick();
    void CustomizeToolbarClick();
    // Tools "Reload Density Table" and "Custom Density Installer": the density table is read
    // again and the barcodes re-derived and redrawn with it.
    void ReloadDensityTableClick();
    void CustomDensityInstallerClick();
    // Runs the installer library and re-reads the table (tests put a stand-in here).
    using DensityInstaller
        = std::function<CustomDensityRun(DensityTable& table, const ProgramContext& context)>;
    void setDensityInstaller(DensityInstaller installer) { densityInstaller_ = std::move(installer); }
    // File "&Import" ("Select Data Import") and Edit "&Import Data File" (the import data editor,
    // or the data-access library's view of a dBASE file).
    void ImportClick();
    void ImportDataFileClick();
    // The template's import data file (file-system bytes; empty when none).
    const std::string& importFile() const;
    TImportSelectForm& importSelectForm();
    TImportEditorForm& importEditor();

    // A menu entry by its path of captions, as shown ("File/&Open...", "Edit/Led&gra/&Edit").
    QAction* action(const QString& path) const;
    // The five recent-file entries of the File menu (hidden when unused).
    const std::vector<QAction*>& recentActions() const { return recentActions_; }
    // The window background's context menu.
    QMenu* backgroundMenu() const { return backgroundMenu_; }

    // The central area's parts.
    tFieldsForm* canvasWidget() const { return canvas_; }
    tRulerBar* horizontalRulerWidget() const { return hRuler_; }
    tRulerBar* verticalRulerWidget() const { return vRuler_; }

    void UndoClick();
    // Shows the session's field list, view and zoom on the canvas and lays it out again.
    void syncCanvas();
    // The canvas' pop-up menu.
    QMenu* canvasMenu() const { return canvasMenu_; }
    ToolBox& tools() { return *tools_; }
    TToolsBar* toolsBar() const { return toolsBar_; }
    FieldDialogs& fieldDialogs() { return *dialogs_; }
    // "Select Bar Code", made on first use and kept for the run.
    TBARCODEFONT2& barcodeDialog();
    PrintWindows& printWindows() { return *printWindows_; }
    // What the field dialogs work on: the shown view's list, undo, unit, area, tabs and hooks.
    FieldDialogContext fieldDialogContext();
    // The zoom navigator (shown above 100 % when the Zoom tool's EnableNav is set).
    TZoomNavForm* zoomNavigator() const { return zoomNav_.get(); }

    // Runs a modal dialog the way every one is run here: the canvas' cross hairs are off while
    // it is up and back afterwards.
    void runModal(const std::function<void()>& dialog);
    void setTabsVisible(bool on);
    void setRulerNumbers(bool on);
    void setRulerColor(const QColor& colour);

    // Shows what the session holds: caption, status line, field line, menu enabling.
    void refresh();

    // The window colour as stored (PROGRAM color): RGB with red in the low byte, or the system
    // colour of button faces.
    int windowColor() const { return windowColor_; }
    int rulerColor() const { return rulerColor_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void buildCentralArea();
    void connectRulers();
    void connectCanvas();
    void layOutCanvas();
    void showMousePosition(double xInches, double yInches, int xPx, int yPx);
    void applyTabLines();
    void showZoomNavigator();
    void chooseBarcodeDrawing();
    void buildStatusLine();
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildToolsMenu();
    void buildHelpMenu();
    void buildBackgroundMenu();
    QAction* addCommand(QMenu* menu, const QString& path, const QString& caption,
        std::function<void()> handler, const QKeySequence& shortcut = {});
    QAction* addLater(QMenu* menu, const QString& path, const QString& caption);
    QAction* addToggle(
        QMenu* menu, const QString& path, const QString& caption, std::function<void(bool)> handler);
    void later(const QString& command);
    void showHelpTopic(const QString& topic);
    void buildTools();
    void aroundModal(bool opening);
    void setToolBarVisible(bool on);
    void placeToolBar();
    bool chooseBarcodeFor(pFastRec& field);
    void shortcutChosen(const QString& key);
    bool prepareForPrint();
    void showPreview(const PreviewRequest& request);
    void PromptsEditClick();
    void densityChanged();
    int createChartField(FieldType type);
    bool choosePlainFont(pFastRec& field);
    std::optional<std::string> chooseImportFile();
    void setImportFile(const std::string& file);
    void editImportFile(const std::string& file, bool modal);

    std::optional<QString> askFile(FileDialogKind kind);
    void setBusy(bool busy);
    void applyWindowColor();
    void restoreGeometryFromSettings();
    void restoreVisibility();
    void storeAtExit();
    void refreshRecentActions();
    void setRulersVisible(bool on);
    void setStatusBarVisible(bool on);

    ProgramContext& ctx_;
    std::unique_ptr<DesignerSession> session_;
    LaterWindowHook laterWindow_;
    FileDialogHook fileDialog_;
    std::map<QString, QAction*> actions_;
    std::vector<QAction*> recentActions_;
    QMenu* fileMenu_ = nullptr;
    QMenu* backgroundMenu_ = nullptr;
    QActionGroup* viewGroup_ = nullptr;
    QActionGroup* zoomGroup_ = nullptr;
    QActionGroup* toolGroup_ = nullptr;

    std::unique_ptr<HelpSystem> help_;
    tUndo undo_;
    std::function<void()> about_;
    std::function<void()> printLogViewer_;
    BarcodeFontLoader fontLoader_;
    DensityInstaller densityInstaller_ = RunCustomDensityInstaller;

    VarDataContext vars_;
    std::unique_ptr<FieldContents> contents_;
    std::unique_ptr<DensityTable> density_;
    std::unique_ptr<TemplateBarcodeArtist> artist_;
    std::unique_ptr<Pdf417Maker> pdf417_;
    QWidget* canvasArea_ = nullptr;
    tFieldsForm* canvas_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QMenu* canvasMenu_ = nullptr;
    std::unique_ptr<TZoomNavForm> zoomNav_;
    tRulerBar* hRuler_ = nullptr;
    tRulerBar* vRuler_ = nullptr;
    QWidget* rulerCorner_ = nullptr;

    QPushButton* unitButton_ = nullptr;
    QPushButton* fieldButton_ = nullptr;
    QLabel* xLabel_ = nullptr;
    QLabel* yLabel_ = nullptr;
    QLabel* viewLabel_ = nullptr;

    QLabel* fontDescription_ = nullptr;
    QLabel* fieldData_ = nullptr;
    QPushButton* fontButton_ = nullptr;
    QPushButton* attribsButton_ = nullptr;
    QLabel* modifiedLabel_ = nullptr;
    QLabel* importLabel_ = nullptr;

    // The tools and the dialogs: members so they go before the window deletes its children.
    std::unique_ptr<BarcodeFontHooks> barcodeHooks_;
    std::unique_ptr<BarcodeFontTemplate> barcodeLabel_;
    std::unique_ptr<TBARCODEFONT2> barcodeDialog_;
    std::unique_ptr<FieldDialogs> dialogs_;
    std::unique_ptr<PrintModeServices> printServices_;
    std::unique_ptr<TSysPrinter> ownPrinter_;
    TSysPrinter* printer_ = nullptr;
    std::unique_ptr<PrintWindows> printWindows_;
    TPreviewForm* previewForm_ = nullptr; // a child of the window
    bool printDialogShown_ = false; // "Print Labels" holds LabelCount once it was shown
    std::unique_ptr<TImportSelectForm> importSelect_;
    std::unique_ptr<TImportEditorForm> importEditor_;
    TToolsBar* toolsBar_ = nullptr;
    std::unique_ptr<ToolBox> tools_;
    int modalDepth_ = 0;
    bool hairsBeforeModal_ = false;
    bool barBeforeModal_ = false;

    int windowColor_ = 0;
    int rulerColor_ = 0;
    int busyDepth_ = 0;
    bool groupSelected_ = false;
};

} // namespace sk
