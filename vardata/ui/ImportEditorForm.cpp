/*
 * A Qt main window for editing import data text, wrapping a QPlainTextEdit. ImportDataEditor
 * decides the file name, caption, loading, saving and the unsaved-changes question, while this
 * form only shows text and routes commands. Every path that replaces or closes the shown text goes
 * through mayGiveUpText first. The file dialogs and the designer hooks are std::function members
 * set from outside; when they are unset, the built-in dialogs are used or the step is skipped.
 * runModal blocks in a local event loop until closeEvent emits closed.
 */
#include "vardata/ui/ImportEditorForm.h"

#include "platform/FilePath.h"
#include "vardata/Datactl.h"

#include <QAction>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace sk {

namespace {

QString saveFilter()
{
    // "ASCII Data (*.DAT)|*.dat|ASCII Data (*.TXT)|*.txt"
    return QStringLiteral("ASCII Data (*.DAT);;ASCII Data (*.TXT)");
}

std::optional<QString> askOpen(
    const QString& title, const QString& filter, const QString& current, QWidget* parent)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, title, current, filter);
    // A cancelled dialog returns an empty name, which becomes nullopt.
    return chosen.isEmpty() ? std::nullopt : std::optional<QString>(chosen);
}

std::optional<QString> askSave(
    const QString& title, const QString& filter, const QString& current, QWidget* parent)
{
    QFileDialog dialog(parent, title, current, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".dat".
    dialog.setDefaultSuffix(QStringLiteral("dat"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

// The window stays above the other windows, so it is not lost behind the designer while data is
// edited.
TImportEditorForm::TImportEditorForm(Reporter* reporter, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , editor_(reporter)
    , reporter_(reporter)
{
    setObjectName(QStringLiteral("TImportEditorForm"));
    setAccessibleName(QStringLiteral("Import Data Editor"));
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Import Data"));
    text_->setAccessibleName(QStringLiteral("Import Data"));
    // No wrapping keeps each data line on a single screen line.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("DejaVu Sans Mono"));
    fixed.setStyleHint(QFont::Monospace);
    text_->setFont(fixed);
    setCentralWidget(text_);
    buildMenus();
    resize(560, 360);
    showCaption();
}

void TImportEditorForm::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    const QString f = QStringLiteral("File/");
    addCommand(file, f, QStringLiteral("&New"), [this] { NewClick(); });
    addCommand(file, f, QStringLiteral("&Open"), [this] { OpenClick(); });
    addCommand(file, f, QStringLiteral("&Save"), [this] { SaveClick(); });
    addCommand(file, f, QStringLiteral("Save &As..."), [this] { SaveAsClick(); });
    file->addSeparator();
    addCommand(file, f, QStringLiteral("E&xit"), [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    const QString e = QStringLiteral("Edit/");
    QAction* undo = addCommand(edit, e, QStringLiteral("&Undo"), [this] { text_->undo(); });
    QAction* cut = addCommand(edit, e, QStringLiteral("Cu&t"), [this] { text_->cut(); });
    QAction* copy = addCommand(edit, e, QStringLiteral("&Copy"), [this] { text_->copy(); });
    addCommand(edit, e, QStringLiteral("&Paste"), [this] { text_->paste(); });
    undo->setEnabled(false);
    cut->setEnabled(false);
    copy->setEnabled(false);
    // The menu entries follow the editor's state: Undo is enabled only while there is something to
    // undo, and Cut and Copy only while text is selected.
    connect(text_, &QPlainTextEdit::undoAvailable, undo, &QAction::setEnabled);
    connect(text_, &QPlainTextEdit::copyAvailable, cut, &QAction::setEnabled);
    connect(text_, &QPlainTextEdit::copyAvailable, copy, &QAction::setEnabled);

    QMenu* example = menuBar()->addMenu(QStringLiteral("E&xample"));
    addCommand(
        example, QStringLiteral("E&xample/"), QStringLiteral("&Create"), [this] { ExampleCreateClick(); });
}

QAction* TImportEditorForm::addCommand(
    QMenu* menu, const QString& path, const QString& caption, std::function<void()> handler)
{
    QAction* a = menu->addAction(caption);
    // The handler is moved into the lambda, and `this` as the context ends the connection along
    // with the window.
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    // The key is the path plus the caption, for example "File/&Open", which is the form action()
    // looks up.
    actions_[path + caption] = a;
    return a;
}

QAction* TImportEditorForm::action(const QString& path) const
{
    const auto it = actions_.find(path);
    return it == actions_.end() ? nullptr : it->second;
}

bool TImportEditorForm::modified() const
{
    return text_->document()->isModified();
}

bool TImportEditorForm::mayGiveUpText()
{
    switch (editor_.askAboutChanges(modified())) {
    case UnsavedChoice::Save:
        // Saving decides: a cancelled or failed save keeps the text on screen.
        return SaveClick();
    case UnsavedChoice::Discard:
        return true;
    case UnsavedChoice::StayOpen:
        break;
    }
    return false;
}

void TImportEditorForm::showText(const QString& text)
{
    text_->setPlainText(text);
    // A freshly loaded text must not count as changed, or the next replace or close would ask
    // about it.
    text_->document()->setModified(false);
    showCaption();
}

void TImportEditorForm::showCaption()
{
    setWindowTitle(editor_.caption());
}

bool TImportEditorForm::editFile(const std::filesystem::path& file)
{
    // Asking to edit the file that is already shown does nothing.
    if (editor_.hasFile() && editor_.file() == file && isVisible())
        return true;
    // A hidden window shows no text, so nothing is asked.
    if (isVisible() && !mayGiveUpText())
        return false;
    const std::optional<QString> text = editor_.open(file);
    if (!text)
        return false;
    showText(*text);
    return true;
}

void TImportEditorForm::runModal()
{
    // The old modality is remembered and restored, so later plain shows are not modal.
    const Qt::WindowModality before = windowModality();
    // A window already shown takes a new modality only when shown again.
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    // The connection is removed after the loop ends, so a later close never reaches the destroyed
    // loop.
    const auto done = connect(this, &TImportEditorForm::closed, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    loop.exec();
    disconnect(done);
    setWindowModality(before);
}

void TImportEditorForm::NewClick()
{
    if (!mayGiveUpText())
        return;
    editor_.newFile();
    showText(QString());
}

void TImportEditorForm::OpenClick()
{
    const QString title = QStringLiteral("Select Import or Cancel For No Import");
    const QString current = editor_.caption();
    const std::optional<QString> chosen = openChooser ? openChooser(title, importOpenFilter(), current)
                                                      : askOpen(title, importOpenFilter(), current, this);
    if (!chosen || chosen->isEmpty())
        return;
    const std::string name = pathBytes(*chosen);
    // The shown text is neither asked about nor replaced, because a dBASE table is handled by the
    // callbacks instead.
    if (isDbaseImportName(name)) {
        // A dBASE table is no text: it is connected and shown by the data-access library.
        if (connectFile)
            connectFile(name);
        if (viewDbase)
            viewDbase(name);
        return;
    }
    // The question comes only after a text file was chosen, so cancelling the dialog never
    // prompts.
    if (!mayGiveUpText())
        return;
    const std::optional<QString> text = editor_.open(name);
    if (!text)
        return;
    showText(*text);
    if (connectFile)
        connectFile(name);
}

bool TImportEditorForm::SaveClick()
{
    if (!editor_.hasFile())
        return SaveAsClick();
    if (!editor_.save(text_->toPlainText()))
        return false;
    text_->document()->setModified(false);
    return true;
}

bool TImportEditorForm::SaveAsClick()
{
    const QString title = QStringLiteral("Save As");
    const QString current = editor_.caption();
    const std::optional<QString> chosen = saveChooser ? saveChooser(title, saveFilter(), current)
                                                      : askSave(title, saveFilter(), current, this);
    // A cancelled dialog returns false, so a close or replace that asked to save is stopped.
    if (!chosen || chosen->isEmpty())
        return false;
    if (!editor_.saveAs(pathBytes(*chosen), text_->toPlainText()))
        return false;
    text_->document()->setModified(false);
    showCaption();
    return true;
}

void TImportEditorForm::ExampleCreateClick()
{
    // Without the hook, the example is built from an empty field list.
    const FieldList fields = labelFields ? labelFields() : FieldList();
    const std::optional<QString> text = editor_.withExample(text_->toPlainText(), fields);
    if (!text)
        return;
    // Appended as an edit the user can undo.
    QTextCursor cursor(text_->document());
    cursor.movePosition(QTextCursor::End);
    // Only the part beyond the current text is inserted. This relies on withExample returning the
    // current text with the example added at its end.
    cursor.insertText(text->mid(text_->toPlainText().size()));
    text_->setTextCursor(cursor);
}

void TImportEditorForm::closeEvent(QCloseEvent* event)
{
    if (!mayGiveUpText()) {
        event->ignore();
        return;
    }
    event->accept();
    // A text the user chose to discard must not count as changed when the window is shown again.
    text_->document()->setModified(false);
    // Ends the event loop of runModal.
    emit closed();
}

} // namespace sk
