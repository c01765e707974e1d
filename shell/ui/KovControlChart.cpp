// The field chart's "Add" and its font dialog for fields that are neither text nor bar code.
#include "shell/ui/KovControl.h"

#include "edit/ChartCreation.h"
#include "edit/ui/PlainFontDlg.h"
#include "render/ui/RulerBar.h"

namespace sk {

// A new field of `type` made by its tool's creation path at the canvas' top left pixel.
int TKOVcontrol::createChartField(FieldType type)
{
    return CreateFieldAtCanvasOrigin(tools_->env(), type, hRuler_->axis(), vRuler_->axis());
}

bool TKOVcontrol::choosePlainFont(pFastRec& field)
{
    std::optional<FieldFont> chosen;
    runModal([&] { chosen = ShowPlainFont(field.mainFont, this); });
    if (!chosen)
        return false;
    field.mainFont = *chosen;
    return true;
}

} // namespace sk
