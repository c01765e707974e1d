/*
 * Implements LibraryUi with Qt widgets: plain message boxes, plus the adapt and view operations,
 * which each run a modal dialog. The adapt dialog's View button reuses viewTable on the request's
 * source file, so the user can open the maintenance window from inside the adapt dialog.
 */
#include "tddb32/ui/WidgetUi.h"

#include "platform/Cp1252.h"
#include "platform/NobodyAtTheDisplay.h"
#include "tddb32/ui/AdaptDbfDialog.h"
#include "tddb32/ui/MaintenanceWindow.h"

#include <QApplication>
#include <QMessageBox>

namespace sk::tddb {

bool WidgetUi::displayAvailable()
{
    // Without a widget application, which includes a bare QCoreApplication or no application at
    // all, no window can be shown, so the display is not checked at all.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    return !nobodyAtTheDisplay();
}

void WidgetUi::message(const std::string& text)
{
    QMessageBox::information(nullptr, QStringLiteral("Tddb32"), fromCp1252(text));
}

std::optional<int> WidgetUi::adapt(const AdaptRequest& request, Library& library)
{
    // Any error from opening the table through View is dropped, and the adapt dialog simply stays
    // open.
    AdaptDbfDialog dialog(request, [&] {
        std::string error;
        viewTable(request.source, library, error);
    });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returns nullopt on Cancel. Otherwise it returns the chosen start column, which is 1 unless
    // the mode was TooMany.
    return dialog.startColumn();
}

bool WidgetUi::viewTable(const std::filesystem::path& table, Library& library, std::string& error)
{
    MaintenanceWindow window(catalogue_, library.promptBasePath());
    // When the table cannot be opened, no window is shown and `error` holds the engine's message.
    if (!window.showTable(table, error))
        return false;
    window.exec();
    library.CloseDataBases(); // the window closes all tables when it closes
    return true;
}

} // namespace sk::tddb
