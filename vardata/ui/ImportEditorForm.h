#pragma once
// The import data editor: a text window that stays on top, titled with the data file's name,
// with the menus File ("&New", "&Open", "&Save", "Save &As...", "E&xit"), Edit ("&Undo",
// "Cu&t", "&Copy", "&Paste") and "E&xample" ("&Create"). Its rules live in ImportDataEditor.
#include "vardata/ImportDataEditor.h"
#include "vardata/ui/ImportSelectForm.h"

#include <QMainWindow>

#include <functional>
#include <map>

class QAction;
class QPlainTextEdit;

namespace sk {

class TImportEditorForm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TImportEditorForm(Reporter* reporter, QWidget* parent = nullptr);

    // What the window needs from the designer.
    std::function<FieldList()> labelFields; // the label layer's fields ("&Create")
    std::function<void(const std::string& file)> connectFile; // "&Open" chose this data file
    std::function<void(const std::string& file)> viewDbase; // "&Open" chose a dBASE file
    ImportFileChooser openChooser; // test seams in place of the file dialogs
    ImportFileChooser saveChooser;

    // Shows `file` (asking message 74 first when the shown text has unsaved changes); false
    // when it was not loaded.
    bool editFile(const std::filesystem::path& file);
    // Shows the window and returns once it is closed, blocking the other windows meanwhile (the
    // editor opened from a modal dialog).
    void runModal();

    void NewClick();
    void OpenClick();
    bool SaveClick();
    bool SaveAsClick();
    void ExampleCreateClick();

    QPlainTextEdit* textEdit() const { return text_; }
    bool modified() const;
    const ImportDataEditor& editor() const { return editor_; }
    // A menu entry by its path of captions ("File/&Open", "E&xample/&Create").
    QAction* action(const QString& path) const;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QAction* addCommand(
        QMenu* menu, const QString& path, const QString& caption, std::function<void()> handler);
    // Message 74 about the shown text; true when it may be replaced or closed.
    bool mayGiveUpText();
    void showText(const QString& text);
    void showCaption();

    ImportDataEditor editor_;
    Reporter* reporter_;
    QPlainTextEdit* text_ = nullptr;
    std::map<QString, QAction*> actions_;
};

} // namespace sk
