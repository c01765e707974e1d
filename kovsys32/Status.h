#pragma once
// The font status window as the font operations see it: a message (1 "Loading Fonts...",
// 2 "Scanning/Unloading Fonts..."), a progress line under it, and a busy cursor for long loops.
// The window itself (ui/StatusForm) decides whether it is enabled and whether it waits.
#include <string_view>

namespace sk::kovsys {

inline constexpr int kLoadingFontsMessage = 1;
inline constexpr int kUnloadingFontsMessage = 2;

// The text of status message n; other numbers have empty texts.
const char* statusMessageText(int n);

class FontStatus {
public:
    virtual ~FontStatus() = default;
    // Shows message n; with noWait (or after "Non-Stop") without waiting, otherwise modally.
    virtual void ShowStatusMessage(int n, bool noWait) = 0;
    virtual void ShowStatusProgress(std::string_view text) = 0; // Windows-1252
    virtual void HideStatus() = 0;
    virtual void setBusy(bool busy) { }
};

// A status that shows nothing (no window system, or tests of the font logic).
class SilentFontStatus final : public FontStatus {
public:
    void ShowStatusMessage(int, bool) override { }
    void ShowStatusProgress(std::string_view) override { }
    void HideStatus() override { }
};

} // namespace sk::kovsys
