#pragma once
// How the main window puts the tools together: the tool box (edit/Toolbar.h) holds the running
// tool, the tool bar chooses tools and the canvas window calls the running tool by its kind.
//
//   ToolBox tools(env);                      // env: canvas, settings, reporter, dialog hooks
//   TToolsBar bar(&settings, &reporter, mainWindow);
//   ConnectToolBar(bar, tools, settings);    // buttons, pop-up, "Customize"
//   ConnectToolsToCanvas(tools, canvasForm); // dispatch, cursors, refreshes
//
// Tools-menu entries call tools.choose(kind); "Active Tool Options" calls
// tools.showActiveToolOptions(). The tool box must outlive the canvas window's use of it.
namespace sk {

class Settings;
class TToolsBar;
class ToolBox;
class tFieldsForm;

// The canvas takes every chosen tool (and the running one now), shows the tools' cursor
// artwork, and the tools work on its field list and refresh it through UpdateCanvas.
void ConnectToolsToCanvas(ToolBox& tools, tFieldsForm& form);

// The bar chooses tools and follows choices made elsewhere; its "Customize" runs
// "Configure Tool Bar" and lays the bar out again.
void ConnectToolBar(TToolsBar& bar, ToolBox& tools, const Settings& settings);

} // namespace sk
