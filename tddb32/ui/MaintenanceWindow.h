#pragma once
// "Ledgra Maintenance": a grid over the record table with buttons to delete, delete all, add,
// switch tables and look at the prompt base.
#include "model/MessageCatalogue.h"
#include "platform/dbase/DbfTable.h"

#include <QDialog>

#include <filesystem>

class QLabel;
class QTableWidget;

namespace sk::tddb {

class MaintenanceWindow final : public QDialog {
    Q_OBJECT
public:
    MaintenanceWindow(
        const MessageCatalogue& catalogue, std::filesystem::path promptBase, QWidget* parent = nullptr);
    // Opens the table and fills the grid; false with the engine's message when it cannot.
    bool showTable(const std::filesystem::path& table, std::string& error);

private:
    bool ask(int message);
    void reload();
    void deleteCurrent();
    void deleteAll();
    void addRecord();
    void chooseTable();
    void saveAs();
    void storeCell(int row, int column);

    const MessageCatalogue& catalogue_;
    std::filesystem::path promptBase_;
    std::filesystem::path table_;
    QLabel* title_ = nullptr;
    QTableWidget* grid_ = nullptr;
    std::vector<uint32_t> recnos_;
    bool filling_ = false;
};

} // namespace sk::tddb
