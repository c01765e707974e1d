#pragma once
// The "Edit Master Serial File" dialog: shows the file's running number and writes the entered
// one back when it closes.
#include "vardata/MasterSerialFile.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace sk {

class MasterEditDialog final : public QDialog {
    Q_OBJECT
public:
    explicit MasterEditDialog(std::string fileName, QWidget* parent = nullptr);
    QString enteredText() const;
    // The result of the write made when the dialog closed.
    MasterWrite lastWrite() const { return lastWrite_; }

    void done(int result) override;

private:
    std::string fileName_;
    QLineEdit* edit_ = nullptr;
    MasterWrite lastWrite_ = MasterWrite::Failed;
};

} // namespace sk
