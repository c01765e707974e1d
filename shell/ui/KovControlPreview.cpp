// The main window's print preview: File "Print Preview", the tool bar's "Preview" and the
// "Print Preview" button of "Print Labels" show the first sheet in the preview window.
#include "shell/ui/KovControl.h"

#include "model/FormData.h"
#include "model/ProgramContext.h"
#include "platform/Broadcast.h"
#include "print/PrintMode.h"
#include "print/PrintPreview.h"
#include "print/ui/PreviewForm.h"
#include "render/ui/FieldsForm.h"

#include <algorithm>

namespace sk {

TPreviewForm& TKOVcontrol::previewForm()
{
    if (previewForm_ == nullptr) {
        previewForm_ = new TPreviewForm(this);
        previewForm_->help = [this](const QString& topic) { showHelpTopic(topic); };
    }
    return *previewForm_;
}

// The preview in view mode 2 ("PRE" on the status line); afterwards the view is restored and the
// canvas shows the field tables the preview put back.
void TKOVcontrol::showPreview(const PreviewRequest& asked)
{
    PreviewRequest request = asked;
    request.centimetres = session_->view().centimetres();
    // The preview draws the label table: edits on the canvas go into it first.
    session_->WriteBack();
    InteractivePrint print;
    print.context = &ctx_;
    print.printer = &printer();
    print.files = &session_->files();
    print.services = *printServices_;
    const ViewMode before = session_->view().mode();
    session_->view().setMode(ViewMode::Preview);
    refresh();
    {
        PrintPreview preview(print);
        ShowPreview(previewForm(), preview, request);
    }
    session_->view().setMode(before);
    session_->ReloadFields();
    syncCanvas();
    refresh();
}

void TKOVcontrol::PrintPreviewClick()
{
    PreviewRequest request;
    if (ctx_.flags.automationMode) {
        // Every position from label 1 without data; nothing is saved and no window hides. The
        // client learns that the preview was closed from the printing notice.
        if (session_->view().mode() != ViewMode::Label)
            ViewClick(ViewMode::Label);
        request.automation = true;
        showPreview(request);
        SendBroadcast(QString::fromLatin1(broadcast::kDonePrinting));
        return;
    }
    if (!prepareForPrint())
        return;
    request.importFile = session_->files().CurrentTemplateInfo().importFile;
    // Labels to print as "Print Labels" holds them: LabelCount once it was shown, else 1.
    if (printDialogShown_)
        request.job.labelsToPrint = std::max(1, FormData(ctx_.file("formdata.dbf"), nullptr).labelCount());
    const bool shown = isVisible();
    runModal([&] {
        if (shown)
            hide();
        showPreview(request);
        if (shown)
            show();
    });
}

} // namespace sk
