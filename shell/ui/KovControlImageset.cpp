// The main window's File "Save As TIF": "Imagesetting Options" on the open template's label.
#include "shell/ui/KovControl.h"

#include "model/ProgramContext.h"
#include "print/ImagesetOutput.h"
#include "print/PrintMode.h"
#include "print/ui/ImgSetDlg.h"

namespace sk {

void TKOVcontrol::ShowImagesetOptions()
{
    // The label is drawn from the template's label table: the canvas's list goes there first.
    if (!session_->WriteBack())
        return;
    InteractivePrint print;
    print.context = &ctx_;
    print.printer = &printer();
    print.files = &session_->files();
    print.services = *printServices_;
    ImagesetOptions options(print);
    TImgSetDlg dialog(this);
    if (fileDialog_)
        dialog.askFile = [this](const QString& filter) {
            return fileDialog_(FileDialogKind::SaveAs, QString(), filter);
        };
    runModal([&] { dialog.run(options); });
    if (options.templateChanged())
        session_->setModified(true);
    refresh();
}

} // namespace sk
