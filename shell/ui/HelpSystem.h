#pragma once
// The one entry to help for every window of the designer: topics by name, the keyword search,
// help on help, and F1 in a window opening that window's topic. The help window is created on
// first use and reused.
#include <QString>

#include <filesystem>
#include <memory>

class QWidget;

namespace sk {

class HelpBrowser;

class HelpSystem {
public:
    explicit HelpSystem(std::filesystem::path programDir);
    ~HelpSystem();
    HelpSystem(const HelpSystem&) = delete;
    HelpSystem& operator=(const HelpSystem&) = delete;

    // "IDH_CONTENTS", "ONLINE_INDEX" (also opens the Index tab), "Zoom_Navigator", ...
    void showTopic(const QString& topic);
    // The search tab with `keyword` searched; empty: the search tab alone.
    void searchKeyword(const QString& keyword);
    void showHelpOnHelp();

    // F1 anywhere in `window` opens `topic`. Safe when the help system goes first.
    void setWindowTopic(QWidget* window, const QString& topic);

    HelpBrowser* browser();

private:
    void bringUp();

    std::filesystem::path programDir_;
    std::unique_ptr<HelpBrowser> browser_;
    std::shared_ptr<HelpSystem*> self_;
};

} // namespace sk
