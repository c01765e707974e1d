#pragma once
// The help window: the page on the right, and on the left the tabs "Contents" (pages by
// subject), "Index" (keywords, narrowed as the user types) and "Search" (pages holding every
// word typed). Links between pages stay in the window; a topic without a page shows a page
// saying so.
#include "shell/HelpTopics.h"

#include <QWidget>

#include <filesystem>

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace sk {

class HelpBrowser final : public QWidget {
    Q_OBJECT
public:
    // `helpDir`: the program directory's help folder.
    explicit HelpBrowser(std::filesystem::path helpDir, QWidget* parent = nullptr);

    static constexpr const char* kCaption = "Stikora Help";
    enum Tab { ContentsTab = 0, IndexTab = 1, SearchTab = 2 };

    // Shows the page of `topic`; false (and the page saying so) when it has none.
    bool showTopic(const QString& topic);
    void showIndex(const QString& start = {});
    void showContents();
    // Shows the search tab with `keyword` searched; an empty keyword just opens the tab.
    void showSearch(const QString& keyword);

    const HelpTopics& topics() const { return topics_; }
    QString currentTopic() const { return currentTopic_; }
    int currentTab() const;

    QTextBrowser* page() const { return page_; }
    QTreeWidget* contentsTree() const { return contents_; }
    QLineEdit* indexFilter() const { return indexFilter_; }
    QListWidget* indexList() const { return indexList_; }
    QLineEdit* searchText() const { return searchText_; }
    QListWidget* searchResults() const { return searchResults_; }
    QLabel* searchStatus() const { return searchStatus_; }

private:
    QWidget* buildContentsTab();
    QWidget* buildIndexTab();
    QWidget* buildSearchTab();
    void filterIndex(const QString& text);
    void runSearch();
    void followLink(const QUrl& url);
    void showTopicOfItem(const QString& topic);

    HelpTopics topics_;
    QString currentTopic_;
    QTabWidget* tabs_ = nullptr;
    QTextBrowser* page_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QLineEdit* searchText_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QListWidget* searchResults_ = nullptr;
    QLabel* searchStatus_ = nullptr;
};

} // namespace sk
