/*
 * Wires a ToolBox to the canvas window and to the tool bar. Existing hooks are chained rather than
 * replaced, so earlier listeners keep being called after the new ones.
 */
#include "edit/ui/ToolCommands.h"

#include "edit/Toolbar.h"
#include "edit/ui/ToolBarCfgForm.h"
#include "edit/ui/ToolCursors.h"
#include "edit/ui/ToolsBar.h"
#include "render/ui/FieldsForm.h"

#include <QPointer>

namespace sk {

void ConnectToolsToCanvas(ToolBox& tools, tFieldsForm& form)
{
    ToolEnv& env = tools.env();
    env.canvas = &form.canvas();
    // Through the QPointer, the hook and the chosen-tool handler do nothing once the canvas window
    // is destroyed.
    QPointer<tFieldsForm> canvas(&form);
    auto previous = env.hooks.updateCanvas;
    env.hooks.updateCanvas = [canvas, previous](int mode) {
        if (canvas)
            canvas->UpdateCanvas(mode);
        if (previous)
            previous(mode);
    };
    form.setCursorShapes(ToolCursor);
    form.setTool(&tools.current());
    tools.addChosenHandler([canvas](tTool& tool) {
        if (canvas)
            canvas->setTool(&tool);
    });
}

void ConnectToolBar(TToolsBar& bar, ToolBox& tools, const Settings& settings)
{
    bar.attach(tools);
    // The lambda holds bar and settings by reference, so the settings must outlive the bar's
    // "Customize" entry.
    QObject::connect(&bar, &TToolsBar::customizeRequested, &bar,
        [&bar, &settings] { ShowToolBarConfig(settings, &bar, bar.parentWidget()); });
}

} // namespace sk
