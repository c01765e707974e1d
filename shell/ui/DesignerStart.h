#pragma once
// The designer's interactive start and end: the splash, the main window with its start-up load,
// the message loop, and the end-of-run font unloading.
#include "shell/AboutInfo.h"

#include <functional>

class QWidget;

namespace sk {

struct ProgramContext;
class KovsysBinding;
class TKOVcontrol;

struct InteractiveStartOptions {
    bool showSplash = true; // the system-support library's ShowSplash
    // Shows the splash window (the about box without its OK button) for `milliseconds`; empty:
    // no splash.
    std::function<void(int milliseconds)> splash;
    // Called once the main window exists, before its start-up load (the window's hooks).
    std::function<void(TKOVcontrol&)> prepareWindow;
};

// Runs the designer until its main window closes; returns the exit status.
int RunInteractive(ProgramContext& context, KovsysBinding& kovsys, const InteractiveStartOptions& options);

} // namespace sk
