#pragma once
// Registering the barcode fonts while the barcode dialog exists: from its creation to its end
// the barcode fonts of the template's printer class and the nine auxiliary fonts are loaded
// through the system-support library. The library is reached through these hooks, so the dialog
// needs no binding of its own and tests can count the calls.
#include <functional>
#include <string_view>

namespace sk {

struct BarcodeFontHooks {
    std::function<bool()> autoLoadBarCodeFonts; // start-up option (false: the switch disabled it)
    std::function<bool()> smartFontLoading;
    std::function<bool(int symbology, int density, int printerClass, bool dotMatrix)> loadFontIfNotAlready;
    std::function<bool(int printerClass, bool dotMatrix)> addAllFonts;
    std::function<bool(std::string_view name)> addFontName;
    std::function<bool(int printerClass, bool dotMatrix)> unloadAllFonts;
    std::function<bool(std::string_view name)> unloadFontName;
    std::function<void()> fontsChanged; // the font-change notification to all top-level windows
    std::function<void(bool busy)> busyCursor;
    std::function<bool()> printMode; // in print mode the fonts stay registered at the end
};

// Hooks over a binding of the system-support library (any object with its font calls and start-up
// option reads, such as the designer's KovsysBinding).
template <typename Binding> BarcodeFontHooks BarcodeFontHooksFor(Binding& kovsys)
{
    BarcodeFontHooks h;
    h.autoLoadBarCodeFonts = [&kovsys] { return kovsys.AutoLoadBarCodeFonts(); };
    h.smartFontLoading = [&kovsys] { return kovsys.SmartFontLoading(); };
    h.loadFontIfNotAlready
        = [&kovsys](int s, int d, int c, bool m) { return kovsys.LoadFontIfNotAlready(s, d, c, m); };
    h.addAllFonts = [&kovsys](int c, bool m) { return kovsys.AddAllFonts(c, m); };
    h.addFontName = [&kovsys](std::string_view n) { return kovsys.AddFontName(n); };
    h.unloadAllFonts = [&kovsys](int c, bool m) { return kovsys.UnloadAllFonts(c, m); };
    h.unloadFontName = [&kovsys](std::string_view n) { return kovsys.UnloadFontName(n); };
    return h;
}

// The nine auxiliary font files registered with the barcode fonts.
inline constexpr std::string_view kAuxiliaryBarcodeFonts[] = { "OCRBMARG", "APPECNRG", "APPECSRG", "APPECWRG",
    "ZIP4dpbc", "THINGDNG", "Apperg__", "Appezrg_", "Currency" };

// The template's side of the registration: its bar-code mode and printer class.
struct BarcodeFontTemplate {
    bool trueTypeMode = true;
    int printerClass = 0;
};

// Registers the fonts as the dialog's creation does. With smart loading the Code 39 Medium font of
// the class is asked for; when that fails the template goes to Bitmap mode (trueTypeMode false).
// Returns whether fonts were registered (and so must be removed by UnregisterBarcodeFonts).
bool RegisterBarcodeFonts(const BarcodeFontHooks& hooks, BarcodeFontTemplate& label);

// Removes what RegisterBarcodeFonts registered (not in print mode: the caller decides).
void UnregisterBarcodeFonts(const BarcodeFontHooks& hooks, int printerClass);

// After OK in TrueType mode with automatic font loading: asks for the chosen font; a failure
// switches the template to Bitmap mode. Returns whether the font is there.
bool LoadChosenFont(const BarcodeFontHooks& hooks, BarcodeFontTemplate& label, int symbology, int density);

} // namespace sk
