/*
 * Tests the shipped help pages and the help classes that read them. The page tests scan the
 * program's C++ sources for topic names and check that each one has a titled, indexed page with
 * real content, and that every link in the help folder points to a file that exists. HelpTopics is
 * built from the help folder and checked for its contents order, its alphabetical index, its
 * keyword search, and its parsing of one page given as inline HTML. HelpSystem hands out its
 * HelpBrowser, and the browser tests drive showTopic and searchKeyword and then read the tabs. The
 * F1 tests register a topic for each window and press F1 on whichever window is active.
 */
#include "shell/HelpTopics.h"
#include "shell/ui/HelpBrowser.h"
#include "shell/ui/HelpSystem.h"

#include "support/TestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>

namespace sk {
namespace {

namespace fs = std::filesystem;

// This is the help folder beside the built program; every test here except the missing-folder one
// reads this real tree.
fs::path shippedHelp()
{
    return test::builtProgramDir() / "help";
}

// Help topics named anywhere in the program's sources: string literals shaped like a topic
// ("Zoom_Navigator") on a line that speaks of help or a topic. The record database program has
// a help file of its own and is left out.
std::set<std::string> topicsNamedInTheCode()
{
    // For example, "Zoom_Navigator" matches: a letter, then letters or digits, an underscore, then
    // more. A literal with no underscore, such as "help", never matches, and group 1 holds the
    // name without its quotes.
    const std::regex literal(R"re("([A-Za-z][A-Za-z0-9]*_[A-Za-z0-9_]+)")re");
    std::set<std::string> topics;
    const fs::path root(SK_SOURCE_DIR);
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        // Skips any folder whose name starts with "build", plus tests, ledgra32, hidden folders
        // and data. disable_recursion_pending keeps the iterator out of them, and continue keeps
        // the folder entry itself from reaching the extension check.
        if (it->is_directory()
            && (name.rfind("build", 0) == 0 || name == "tests" || name == "ledgra32" || name.front() == '.'
                || name == "data")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        // Only sources and headers are read; any other file is ignored.
        if (ext != ".cpp" && ext != ".h")
            continue;
        std::istringstream lines(test::readFile(it->path()));
        for (std::string line; std::getline(lines, line);) {
            std::string lowered = line;
            for (char& c : lowered)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            // The filter ignores case, so a line holding "Help", "HELP" or "topicId" qualifies.
            // The regex then runs on the original line, so each topic keeps its case.
            if (lowered.find("help") == std::string::npos && lowered.find("topic") == std::string::npos)
                continue;
            for (auto m = std::sregex_iterator(line.begin(), line.end(), literal);
                 m != std::sregex_iterator(); ++m)
                topics.insert((*m)[1].str());
        }
    }
    return topics;
}

TEST(HelpPages, EveryTopicNamedInTheCodeHasAPage)
{
    const HelpTopics topics(shippedHelp());
    std::set<std::string> named = topicsNamedInTheCode();
    // The designer's own topic list joins the scan's finds. The three known topics then catch a
    // regex or skip rule that has stopped finding anything, which would otherwise make the page
    // checks pass with nothing to check.
    named.insert(kDesignerHelpTopics.begin(), kDesignerHelpTopics.end());
    for (const char* known : { "IDH_CONTENTS", "ONLINE_INDEX", "Loading_a_pre_defined_form" })
        EXPECT_TRUE(named.count(known)) << known << " not found by the scan";
    for (const std::string& topic : named) {
        const HelpPage* page = topics.page(topic);
        ASSERT_NE(page, nullptr) << "no help page for " << topic;
        // A title equal to the raw topic name counts as having no title.
        EXPECT_NE(page->title, topic) << topic << " has no title";
        EXPECT_FALSE(page->keywords.empty()) << topic << " has no keywords";
        EXPECT_FALSE(page->section.empty()) << topic << " has no place in the contents";
        // The page text, with tags removed, must be longer than 400 characters.
        EXPECT_GT(page->text.size(), 400u) << topic << " says too little";
        EXPECT_TRUE(fs::is_regular_file(topics.pageFile(topic)));
    }
}

TEST(HelpPages, EveryLinkLeadsToAPage)
{
    // Captures the file part of each href; [^"#] stops at a fragment, so "Using_Tabs.html#top"
    // checks Using_Tabs.html. A bare "#top" has no file part and does not match.
    const std::regex link(R"re(href="([^"#]+)")re");
    int links = 0;
    for (const auto& e : fs::directory_iterator(shippedHelp())) {
        const std::string html = test::readFile(e.path());
        for (auto m = std::sregex_iterator(html.begin(), html.end(), link); m != std::sregex_iterator();
             ++m) {
            ++links;
            EXPECT_TRUE(fs::is_regular_file(shippedHelp() / (*m)[1].str()))
                << e.path().filename() << " links to missing " << (*m)[1].str();
        }
    }
    // Fails if the pattern found hardly any links, which would mean the loop above checked almost
    // nothing.
    EXPECT_GT(links, 30);
}

TEST(HelpTopics, ContentsStartWithTheContentsPageAndLeaveOutTheStartPage)
{
    const HelpTopics topics(shippedHelp());
    ASSERT_FALSE(topics.contents().empty());
    EXPECT_EQ(topics.contents().front().topic, "IDH_CONTENTS");
    // index.html is the start page: it is not a topic and is left out of the contents.
    EXPECT_EQ(topics.page("index"), nullptr);
    size_t pages = 0;
    for (const auto& e : fs::directory_iterator(shippedHelp()))
        pages += e.path().extension() == ".html" && e.path().stem() != "index";
    EXPECT_EQ(topics.contents().size(), pages);
}

TEST(HelpTopics, IndexListsKeywordsAlphabeticallyWithTheirPages)
{
    const HelpTopics topics(shippedHelp());
    const std::vector<HelpIndexEntry> index = topics.index();
    ASSERT_GT(index.size(), 50u);
    auto lowered = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Neighbours are compared in lowercase, so the order ignores case; equal labels may sit side
    // by side.
    for (size_t i = 1; i < index.size(); ++i)
        EXPECT_LE(lowered(index[i - 1].label), lowered(index[i].label));
    auto has = [&](const std::string& label, const std::string& topic) {
        return std::any_of(index.begin(), index.end(),
            [&](const HelpIndexEntry& e) { return e.label == label && e.topic == topic; });
    };
    EXPECT_TRUE(has("Auto Fitting", "Form_Layout_Dialog"));
    EXPECT_TRUE(has("Zoom Navigator", "Zoom_Navigator")); // titles are entries too
    // A keyword of several pages names each page.
    EXPECT_TRUE(has("form layout: Loading a Pre-defined Form", "Loading_a_pre_defined_form"));
    EXPECT_TRUE(has("form layout: Form Setup", "Form_Layout_Dialog"));
}

TEST(HelpTopics, KeywordSearchFindsPagesHoldingEveryWord)
{
    const HelpTopics topics(shippedHelp());
    struct Case {
        std::string query;
        std::string first;
    };
    // Each case names the page that must rank first. The third case shows that queries ignore case
    // and drop extra spaces.
    for (const Case& c : std::vector<Case> { { "red rectangle", "Zoom_Navigator" },
             { "PDF417", "Bar_Code_Font_Dialog" }, { "  AUTO   fitting ", "Form_Layout_Dialog" },
             { "exit status", "Command_Line" }, { "tab lines", "Using_Tabs" } }) {
        const std::vector<std::string> found = topics.search(c.query);
        ASSERT_FALSE(found.empty()) << c.query;
        EXPECT_EQ(found.front(), c.first) << c.query;
    }
    // A page must hold every word: adding "spreadsheet" to a query that matches leaves no result,
    // and an empty query also finds nothing.
    EXPECT_TRUE(topics.search("red rectangle spreadsheet").empty());
    EXPECT_TRUE(topics.search("").empty());
}

TEST(HelpTopics, ParsesTitleKeywordsAndTextOfAPage)
{
    // Entities are decoded, the title is trimmed, the empty keyword between two commas is dropped,
    // and the order meta is read as a number.
    const HelpPage page = ParseHelpPage("X_Y",
        "<html><head><TITLE> Fish &amp; Chips </TITLE><meta name=\"keywords\" content=\"cod, , haddock \">"
        "<meta name=\"order\" content=\"7\"></head><body><p>Fried&nbsp;<b>daily</b></p></body></html>");
    EXPECT_EQ(page.title, "Fish & Chips");
    EXPECT_EQ(page.keywords, (std::vector<std::string> { "cod", "haddock" }));
    EXPECT_EQ(page.order, 7);
    // The two spaces come from the &nbsp; and from where the <b> tag stood; no tag character
    // survives.
    EXPECT_NE(page.text.find("Fried  daily"), std::string::npos);
    EXPECT_EQ(page.text.find("<"), std::string::npos);
}

TEST(HelpBrowser, OpensATopicAndSaysSoWhenAPageIsMissing)
{
    HelpSystem help(test::builtProgramDir());
    help.showTopic("Zoom_Navigator");
    HelpBrowser* browser = help.browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->windowTitle(), "Stikora Help");
    EXPECT_EQ(browser->currentTopic(), "Zoom_Navigator");
    EXPECT_EQ(browser->page()->documentTitle(), "Zoom Navigator");
    EXPECT_TRUE(browser->page()->toPlainText().contains("red rectangle"));

    // A link inside the page stays in the window.
    help.showTopic("IDH_CONTENTS");
    // Emitting anchorClicked stands in for clicking the link, and the page then opens in this same
    // browser.
    emit browser->page()->anchorClicked(QUrl("Using_Tabs.html"));
    EXPECT_EQ(browser->currentTopic(), "Using_Tabs");
    EXPECT_EQ(browser->page()->documentTitle(), "Using Tabs");

    // An unknown topic, a path that climbs out of the folder, and markup each get the not-found
    // page, which shows the request back as plain text.
    for (const QString bad : { "No_Such_Topic", "../../etc/passwd", "<b>x</b>" }) {
        help.showTopic(bad);
        EXPECT_EQ(browser->page()->documentTitle(), "Help page not found") << bad.toStdString();
        EXPECT_TRUE(browser->page()->toPlainText().contains(bad)) << bad.toStdString();
    }
}

TEST(HelpBrowser, WithoutAHelpFolderEveryTopicShowsTheMissingPage)
{
    const test::TempProgramDir dir; // no help folder
    HelpSystem help(dir.path());
    help.showTopic("IDH_CONTENTS");
    EXPECT_EQ(help.browser()->page()->documentTitle(), "Help page not found");
    // With no help folder, the contents tree is empty, and a search lists nothing but says so in
    // its status line.
    EXPECT_EQ(help.browser()->contentsTree()->topLevelItemCount(), 0);
    help.searchKeyword("tabs");
    EXPECT_EQ(help.browser()->searchResults()->count(), 0);
    EXPECT_TRUE(help.browser()->searchStatus()->text().contains("No page"));
}

TEST(HelpBrowser, ContentsIndexAndSearchTabsOpenPages)
{
    HelpSystem help(test::builtProgramDir());
    HelpBrowser* browser = help.browser();

    // Contents: sections holding the page titles.
    QTreeWidget* tree = browser->contentsTree();
    ASSERT_GT(tree->topLevelItemCount(), 3);
    const auto printing = tree->findItems("Print Labels", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(printing.size(), 1);
    // Emitting itemClicked acts like clicking the "Print Labels" row, which opens that row's
    // topic.
    emit tree->itemClicked(printing.front(), 0);
    EXPECT_EQ(browser->currentTopic(), "Print_Dialog");

    // Index: "&Index" opens the index page and tab; typing narrows the list.
    help.showTopic("ONLINE_INDEX");
    EXPECT_EQ(browser->currentTab(), HelpBrowser::IndexTab);
    EXPECT_EQ(browser->indexList()->count(), int(browser->topics().index().size()));
    // Typing filters the index and makes the first matching label current; Return then opens it.
    QTest::keyClicks(browser->indexFilter(), "zoom n");
    ASSERT_NE(browser->indexList()->currentItem(), nullptr);
    EXPECT_EQ(browser->indexList()->currentItem()->text(), "Zoom Navigator");
    QTest::keyClick(browser->indexFilter(), Qt::Key_Return);
    EXPECT_EQ(browser->currentTopic(), "Zoom_Navigator");

    // Search: an empty keyword opens the tab; a keyword lists and shows the pages.
    help.searchKeyword("");
    EXPECT_EQ(browser->currentTab(), HelpBrowser::SearchTab);
    EXPECT_EQ(browser->searchResults()->count(), 0);
    help.searchKeyword("minimum margin");
    ASSERT_GE(browser->searchResults()->count(), 1);
    EXPECT_EQ(browser->searchResults()->item(0)->text(), "Form Setup");
    EXPECT_EQ(browser->currentTopic(), "Form_Layout_Dialog");

    help.showTopic("IDH_CONTENTS");
    EXPECT_EQ(browser->currentTab(), HelpBrowser::ContentsTab);
    EXPECT_EQ(browser->page()->documentTitle(), "Stikora Help: Contents");

    help.showHelpOnHelp();
    EXPECT_EQ(browser->currentTopic(), "How_to_Use_Help");
}

TEST(HelpSystem, F1OpensTheTopicOfTheWindowInFocus)
{
    HelpSystem help(test::builtProgramDir());
    QWidget tabsWindow, otherWindow;
    help.setWindowTopic(&tabsWindow, "Using_Tabs");
    help.setWindowTopic(&otherWindow, "Print_Dialog");
    // Each window must be active before F1 is pressed, because F1 opens the topic of the active
    // window. The last press leaves Print_Dialog showing, and going back to tabsWindow shows that
    // each window keeps its own topic.
    for (QWidget* w : { &tabsWindow, &otherWindow }) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w, Qt::Key_F1);
    }
    EXPECT_EQ(help.browser()->currentTopic(), "Print_Dialog");
    tabsWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabsWindow));
    QTest::keyClick(&tabsWindow, Qt::Key_F1);
    EXPECT_EQ(help.browser()->currentTopic(), "Using_Tabs");
}

TEST(HelpSystem, F1AfterTheHelpSystemIsGoneDoesNothing)
{
    QWidget window;
    {
        // The topic registration outlives this HelpSystem, which is destroyed at the closing brace
        // before the key is pressed.
        HelpSystem help(test::builtProgramDir());
        help.setWindowTopic(&window, "Using_Tabs");
    }
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1); // must not crash
}

} // namespace
} // namespace sk
