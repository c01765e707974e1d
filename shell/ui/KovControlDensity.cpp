// The main window's density commands: "Reload Density Table" reads the density file again,
// "Custom Density Installer" runs the installer library of the program directory and then reads
// it again. Either way the barcodes on the canvas take the new widths at once.
#include "shell/ui/KovControl.h"

#include "barcode/DensCtl.h"
#include "render/ui/FieldsForm.h"

namespace sk {

namespace {

constexpr int kCanvasRedraw = 6;

} // namespace

void TKOVcontrol::ReloadDensityTableClick()
{
    LoadDensityTable(*density_, ctx_);
    densityChanged();
}

void TKOVcontrol::CustomDensityInstallerClick()
{
    runModal([this] { densityInstaller_(*density_, ctx_); });
    densityChanged();
}

// The table is replaced in place, so the canvas' artist and "Select Bar Code" use it as it is
// now; the barcode fields are derived again and the label redrawn.
void TKOVcontrol::densityChanged()
{
    contents_->refresh(session_->fields());
    canvas_->UpdateCanvas(kCanvasRedraw);
    refresh();
}

} // namespace sk
