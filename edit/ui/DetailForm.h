#pragma once
// The field chart window ("Field Detail") and the small dialogs it and the main menu open:
// "Select Type", "Field Order" and "Select Field By Number". Their rules live in edit/Detail.h.
#include "edit/Detail.h"

#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTableWidget;

namespace sk {

class MessageCatalogue;
class Reporter;

// "Select Type": one of the nine type choices.
class TSelectTypeForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Select Type";
    explicit TSelectTypeForm(QWidget* parent = nullptr);
    void preselect(FieldType type); // Blank selects nothing
    std::optional<FieldType> chosen() const;

private:
    QListWidget* list_ = nullptr;
};
// Mode 0 preselects `current`; mode 2 starts with nothing selected. The chosen type, or none.
std::optional<FieldType> ShowSelectType(SelectTypeMode mode, FieldType current, QWidget* parent = nullptr);

// "Field Order": "Swap Field:" n "with Field:" m.
class TFieldOrderForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Field Order";
    TFieldOrderForm(int field, int fieldCount, QWidget* parent = nullptr);
    int result() const { return order_.result(); }

private:
    TFieldOrder order_;
    QSpinBox* with_ = nullptr;
};
// The number to swap with, or 0 (cancelled, or the field itself).
int ShowFieldOrder(int field, int fieldCount, QWidget* parent = nullptr);

// "Select Field By Number".
class TFldByNumForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Select Field By Number";
    TFldByNumForm(FieldList& list, DetailChartHooks hooks, QWidget* parent = nullptr);

private:
    void choose(int index);

    FieldList& list_;
    DetailChartHooks hooks_;
    QComboBox* fields_ = nullptr;
};
// The main menu's entry: the list of fields with the current one preselected.
void ShowSelectFieldByNumber(FieldList& list, const DetailChartHooks& hooks, QWidget* parent = nullptr);

// "Field Detail".
class TDetailForm : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Field Detail";
    TDetailForm(FieldList& list, const MessageCatalogue& catalogue, Reporter& reporter,
        DetailChartHooks hooks, bool centimetres = false, QWidget* parent = nullptr);

    TDetailChart& chart() { return chart_; }
    // Shows the chart's rows in the window.
    void refresh();

signals:
    void helpRequested(QString topic);

protected:
    void done(int result) override; // closing saves the field list
    void keyPressEvent(QKeyEvent* event) override;

private:
    void typeClicked();
    void addClicked();
    void orderClicked();

    TDetailChart chart_;
    Reporter& reporter_;
    std::array<QPushButton*, kChartRowCount> rowButtons_ {};
    QTableWidget* table_ = nullptr;
    QScrollBar* scroll_ = nullptr;
};
// View menu "Field Chart": opens the chart modally on the canvas' field list.
void ShowFieldChart(FieldList& list, const MessageCatalogue& catalogue, Reporter& reporter,
    const DetailChartHooks& hooks, bool centimetres, QWidget* parent = nullptr);

} // namespace sk
