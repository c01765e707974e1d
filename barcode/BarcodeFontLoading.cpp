/*
 * Loads and unloads the barcode fonts through optional hooks, and each unset hook is simply
 * skipped. Call RegisterBarcodeFonts before UnregisterBarcodeFonts. LoadChosenFont depends on the
 * trueTypeMode left on the template, and both loaders turn that mode off when a font fails to
 * load.
 */
#include "barcode/BarcodeFontLoading.h"

namespace sk {
namespace {

bool autoLoading(const BarcodeFontHooks& h)
{
    // An unset hook counts as automatic loading on, so registration stops only when the hook
    // exists and returns false.
    return h.autoLoadBarCodeFonts ? h.autoLoadBarCodeFonts() : true;
}

} // namespace

bool RegisterBarcodeFonts(const BarcodeFontHooks& h, BarcodeFontTemplate& label)
{
    if (!autoLoading(h))
        return false;
    if (h.busyCursor)
        h.busyCursor(true);
    if (label.trueTypeMode) {
        const bool smart = h.smartFontLoading ? h.smartFontLoading() : false;
        if (smart) {
            const bool loaded
                = h.loadFontIfNotAlready && h.loadFontIfNotAlready(2, 2, label.printerClass, false);
            if (!loaded)
                label.trueTypeMode = false;
        } else if (h.addAllFonts) {
            h.addAllFonts(label.printerClass, false);
        }
    }
    if (h.addFontName)
        for (std::string_view name : kAuxiliaryBarcodeFonts)
            h.addFontName(name);
    if (h.busyCursor)
        h.busyCursor(false);
    // Sent on every path that returns true, after the busy cursor has been cleared, whether or not
    // a TrueType font was loaded.
    if (h.fontsChanged)
        h.fontsChanged();
    return true;
}

void UnregisterBarcodeFonts(const BarcodeFontHooks& h, int printerClass)
{
    if (h.unloadAllFonts)
        h.unloadAllFonts(printerClass, false);
    if (h.unloadFontName)
        for (std::string_view name : kAuxiliaryBarcodeFonts)
            h.unloadFontName(name);
}

bool LoadChosenFont(const BarcodeFontHooks& h, BarcodeFontTemplate& label, int symbology, int density)
{
    if (!autoLoading(h) || !label.trueTypeMode)
        return true;
    const bool loaded
        = h.loadFontIfNotAlready && h.loadFontIfNotAlready(symbology, density, label.printerClass, false);
    if (!loaded)
        label.trueTypeMode = false;
    return loaded;
}

} // namespace sk
