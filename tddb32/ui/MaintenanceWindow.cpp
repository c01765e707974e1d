/*
 * Shows a dBase table in an editable QTableWidget and writes user edits, deletions and additions
 * straight to the file. Every operation opens its own DbfTable on table_, acts on it, and then
 * calls reload, which rebuilds the whole grid from the file. The grid is therefore a copy that is
 * refreshed after each change, not a live view. recnos_ maps grid rows to record numbers, and
 * filling_ keeps the cellChanged notifications raised while reload fills the grid from being
 * written back through storeCell. Headings for nine known column names come from the message
 * catalogue.
 */
#include "tddb32/ui/MaintenanceWindow.h"

#include "platform/Cp1252.h"
#include "tddb32/AdaptDbf.h"
#include "tddb32/FileNames.h"
#include "tddb32/LedgraCatalogue.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace sk::tddb {

using dbf::DbfTable;
using dbf::OpenMode;

namespace {

// The order matters: the column at index i takes catalogue message kMsgFirstColumnTitle + i, so
// PRINT gets the first title and INDEX the ninth.
constexpr std::array<std::string_view, 9> kTitledColumns
    = { "PRINT", "COPIES", "INCSTEP", "INCVAL", "COMMAND", "TEMPLATE", "LGTABLE", "FIELDS", "INDEX" };

} // namespace

MaintenanceWindow::MaintenanceWindow(
    const MessageCatalogue& catalogue, std::filesystem::path promptBase, QWidget* parent)
    : QDialog(parent)
    , catalogue_(catalogue)
    , promptBase_(std::move(promptBase))
{
    setWindowTitle(QStringLiteral("Ledgra Maintenance"));
    auto* layout = new QVBoxLayout(this);
    auto* menu = new QMenuBar(this);
    auto* file = menu->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Open"), this, [this] { chooseTable(); });
    file->addAction(QStringLiteral("Save As"), this, [this] { saveAs(); });
    layout->setMenuBar(menu);
    layout->addWidget(new QLabel(QStringLiteral("Edit Prompts Database Entries as required")));
    title_ = new QLabel;
    layout->addWidget(title_);
    grid_ = new QTableWidget;
    layout->addWidget(grid_);
    auto* buttons = new QHBoxLayout;
    // The helper captures `buttons` by reference and is only called inside this constructor, while
    // that layout is still in scope.
    const auto button = [&](const char* caption, auto slot) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
    };
    button("Finished", [this] { accept(); });
    button("Delete", [this] { deleteCurrent(); });
    button("Delete All", [this] { deleteAll(); });
    button("LG Table", [this] { chooseTable(); });
    button("Add", [this] { addRecord(); });
    // Shows LEDGRAS.DBF from the prompt base's folder, with the name matched in any letter case.
    // If that file cannot be opened, the current table stays shown and the engine's message is
    // displayed.
    button("Prompts", [this] {
        std::string error;
        if (!showTable(fileAnyCase(promptBase_.parent_path(), "LEDGRAS.DBF"), error))
            QMessageBox::warning(this, windowTitle(), fromCp1252(error));
    });
    layout->addLayout(buttons);
    // This also fires for the setItem calls made during reload; storeCell ignores those through
    // filling_.
    connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { storeCell(r, c); });
    resize(800, 500);
}

// Returns true only when the user picks Ok. Both the caption and the question come from the
// catalogue as Cp1252 text.
bool MaintenanceWindow::ask(int message)
{
    return QMessageBox::question(this, fromCp1252(catalogue_.text(kMsgQuestionCaption)),
               fromCp1252(catalogue_.text(message)), QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

// This open only checks that the file is usable. table_ and the title change only after it
// succeeds, and reload then opens the table again.
bool MaintenanceWindow::showTable(const std::filesystem::path& table, std::string& error)
{
    DbfTable t;
    if (auto s = t.open(table, OpenMode::Shared); !s) {
        error = s.message();
        return false;
    }
    table_ = table;
    title_->setText(QString::fromStdString(table.string()));
    reload();
    return true;
}

void MaintenanceWindow::reload()
{
    // The flag is set before grid_->clear so that neither the clear nor the setItem calls are
    // stored. It is reset on both exit paths.
    filling_ = true;
    DbfTable t;
    grid_->clear();
    recnos_.clear();
    // If the open fails, the grid and recnos_ are both left empty, so storeCell and deleteCurrent
    // find no rows to act on.
    if (!t.open(table_, OpenMode::Shared)) {
        filling_ = false;
        return;
    }
    grid_->setColumnCount(t.columnCount());
    QStringList titles;
    for (const auto& c : t.columns()) {
        QString title = QString::fromStdString(c.name);
        const QString upper = title.toUpper();
        // The match ignores case through toUpper. A column name that matches none of the nine
        // keeps its own spelling as its heading.
        for (size_t i = 0; i < kTitledColumns.size(); ++i)
            if (upper == QString::fromLatin1(kTitledColumns[i].data(), qsizetype(kTitledColumns[i].size())))
                title = fromCp1252(catalogue_.text(kMsgFirstColumnTitle + int(i)));
        titles << title;
    }
    grid_->setHorizontalHeaderLabels(titles);
    // Rows are added in the table's iteration order, and each row's record number is pushed at the
    // same index, so grid row r always edits record recnos_[r].
    for (bool more = t.first(); more; more = t.next()) {
        const int row = grid_->rowCount();
        grid_->insertRow(row);
        recnos_.push_back(t.recno());
        for (int c = 0; c < t.columnCount(); ++c)
            grid_->setItem(row, c, new QTableWidgetItem(fromCp1252(columnText(t, c))));
    }
    filling_ = false;
}

void MaintenanceWindow::storeCell(int row, int column)
{
    // Notifications during filling are ignored, and so are rows outside the loaded records. If the
    // table cannot be opened or the record reached, the edit remains only in the grid.
    if (filling_ || row < 0 || size_t(row) >= recnos_.size())
        return;
    DbfTable t;
    if (!t.open(table_, OpenMode::Shared) || !t.go(recnos_[size_t(row)]))
        return;
    // The cell's text is converted back to Cp1252 before it is stored, and post writes the change
    // to the record.
    t.setText(column, toCp1252(grid_->item(row, column)->text()));
    t.post();
}

void MaintenanceWindow::deleteCurrent()
{
    const int row = grid_->currentRow();
    // Nothing happens when no current row lies within the loaded records, or when the user cancels
    // the confirmation.
    if (row < 0 || size_t(row) >= recnos_.size() || !ask(kMsgConfirmDelete))
        return;
    DbfTable t;
    if (t.open(table_, OpenMode::Shared) && t.go(recnos_[size_t(row)]))
        t.deleteRecord();
    // The table is closed before reload opens its own instance of the file.
    t.close();
    reload();
}

void MaintenanceWindow::deleteAll()
{
    if (!ask(kMsgConfirmDeleteAll))
        return;
    DbfTable t;
    // Emptying the table needs Exclusive mode, unlike every other operation here. If that open
    // fails, the engine's message is shown and the grid is reloaded unchanged.
    if (auto s = t.open(table_, OpenMode::Exclusive); s)
        t.zap();
    else
        QMessageBox::warning(this, windowTitle(), fromCp1252(s.message()));
    t.close();
    reload();
}

void MaintenanceWindow::addRecord()
{
    DbfTable t;
    // append adds a blank record and post writes it. After reload it appears as a new row.
    if (t.open(table_, OpenMode::Shared) && t.append())
        t.post();
    t.close();
    reload();
}

void MaintenanceWindow::chooseTable()
{
    // Cancelling the file dialog gives an empty name, which leaves the current table shown.
    const QString name = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("Ledgra Tables (*.dbf);;All Files (*)"));
    std::string error;
    if (!name.isEmpty() && !showTable(name.toStdString(), error))
        QMessageBox::warning(this, windowTitle(), QString::fromStdString(error));
}

void MaintenanceWindow::saveAs()
{
    const QString name
        = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("DBase Files (*.dbf)"));
    if (name.isEmpty())
        return;
    // Copies the current table file to the chosen name and then switches the window to the copy. A
    // failure of showTable after a successful copy is not reported.
    if (auto s = DbfTable::copy(table_, name.toStdString()); !s) {
        QMessageBox::warning(this, windowTitle(), fromCp1252(s.message()));
        return;
    }
    std::string error;
    showTable(name.toStdString(), error);
}

} // namespace sk::tddb
