#pragma once
// The help pages of the program directory's "help" folder: one HTML page per topic, named after
// the topic ("Zoom_Navigator.html"). Each page carries its title, its place in the contents
// (meta "section" and "order") and its index keywords (meta "keywords", comma-separated). This
// class reads them once and answers the help window: which file shows a topic, the contents,
// the index and a keyword search. Page text is UTF-8.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sk {

// The topics the designer's windows open.
namespace helptopic {
inline constexpr const char* kContents = "IDH_CONTENTS";
inline constexpr const char* kIndex = "ONLINE_INDEX";
inline constexpr const char* kHelpOnHelp = "How_to_Use_Help";
inline constexpr const char* kZoomNavigator = "Zoom_Navigator";
inline constexpr const char* kUsingTabs = "Using_Tabs";
inline constexpr const char* kBarCodeFont = "Bar_Code_Font_Dialog";
inline constexpr const char* kFieldChart = "Chart_View_Dialog";
inline constexpr const char* kFormSetup = "Form_Layout_Dialog";
inline constexpr const char* kPrinterSetup = "Printer_Setup_Dialog";
inline constexpr const char* kPrint = "Print_Dialog";
inline constexpr const char* kPrintPreview = "Print_Preview_Dialog";
inline constexpr const char* kStartLabel = "Print_Start_On_Label";
inline constexpr const char* kPromptWalk = "Prompts_Create_Dialog";
inline constexpr const char* kPromptOptions = "Prompts_Parameters_Dialog";
inline constexpr const char* kLoadingForm = "Loading_a_pre_defined_form";
inline constexpr const char* kConverterInstall = "Convert_Utility_Installation_32_bit";
inline constexpr const char* kCommandLine = "Command_Line";
} // namespace helptopic

inline constexpr std::array<const char*, 17> kDesignerHelpTopics = { helptopic::kContents, helptopic::kIndex,
    helptopic::kHelpOnHelp, helptopic::kZoomNavigator, helptopic::kUsingTabs, helptopic::kBarCodeFont,
    helptopic::kFieldChart, helptopic::kFormSetup, helptopic::kPrinterSetup, helptopic::kPrint,
    helptopic::kPrintPreview, helptopic::kStartLabel, helptopic::kPromptWalk, helptopic::kPromptOptions,
    helptopic::kLoadingForm, helptopic::kConverterInstall, helptopic::kCommandLine };

struct HelpPage {
    std::string topic; // the file's base name
    std::string title;
    std::string section;
    int order = 0;
    std::vector<std::string> keywords;
    std::string text; // the body without tags, for the search
};

struct HelpIndexEntry {
    std::string label; // the keyword, followed by ": " and the page title when several pages share it
    std::string keyword;
    std::string topic;
};

class HelpTopics {
public:
    // Reads every page of `helpDir`; a missing folder gives no pages.
    explicit HelpTopics(std::filesystem::path helpDir);

    // Topic names are letters, digits and "_"; nothing else can name a page.
    static bool isTopicName(std::string_view topic);

    const std::filesystem::path& folder() const { return folder_; }
    // The page of a topic, or nullptr when there is none.
    const HelpPage* page(std::string_view topic) const;
    // The file showing a topic, or an empty path when there is none.
    std::filesystem::path pageFile(std::string_view topic) const;

    // Every page, by section order then title (the folder's start page "index" is left out).
    const std::vector<HelpPage>& contents() const { return pages_; }
    // Keywords and page titles, alphabetical without regard to case.
    std::vector<HelpIndexEntry> index() const;
    // Topics of the pages holding every word of `query` (title, keywords or text, without
    // regard to case); pages whose title or keywords hold the words come first.
    std::vector<std::string> search(std::string_view query) const;

    // What the help window shows for a topic that has no page.
    static std::string missingTopicHtml(std::string_view topic);

private:
    std::filesystem::path folder_;
    std::vector<HelpPage> pages_;
};

// Reads one page; its topic is the file's base name.
HelpPage ParseHelpPage(std::string topic, std::string_view html);

} // namespace sk
