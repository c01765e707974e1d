/*
 * Builds the help window over a HelpTopics set that supplies the contents pages, the keyword
 * index, the word search and each topic's page file. Each list or tree entry keeps its topic name
 * under kTopicRole, and clicking or activating it goes through showTopicOfItem to showTopic, which
 * loads the page file or shows the missing-topic page. Links inside pages never load directly: the
 * page widget hands them to followLink, which sends other schemes to the desktop and turns local
 * links back into topic names. currentTopic_ is set both by showTopic and by the page's
 * sourceChanged signal, so it stays right after Back and Forward too.
 */
#include "shell/ui/HelpBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace sk {
namespace {

// Role under which every entry keeps its topic name; contents section headers never get one, so
// their data reads as an empty string, which showTopicOfItem ignores.
constexpr int kTopicRole = Qt::UserRole;

// Passes the byte count along, so the conversion does not depend on a terminating zero in the
// data.
QString text(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

QString pathText(const std::filesystem::path& p)
{
    return QString::fromStdString(p.string());
}

// Sets both names from one string, so tests and accessibility tools find the widget by the same
// name; returns the widget so it can wrap the new-expression.
template <class W> W* named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    widget->setAccessibleName(name);
    return widget;
}

} // namespace

HelpBrowser::HelpBrowser(std::filesystem::path helpDir, QWidget* parent)
    : QWidget(parent)
    , topics_(std::move(helpDir))
{
    setWindowTitle(QString::fromLatin1(kCaption));
    setAccessibleName(windowTitle());
    resize(960, 640);

    page_ = named(new QTextBrowser(this), QStringLiteral("Help page"));
    // With link opening off, anchorClicked is the only way a link acts, so every link goes through
    // followLink.
    page_->setOpenLinks(false);
    // Lets relative references inside a page resolve against the help folder.
    page_->setSearchPaths({ pathText(topics_.folder()) });
    connect(page_, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);

    tabs_ = named(new QTabWidget(this), QStringLiteral("Help tabs"));
    tabs_->addTab(buildContentsTab(), QStringLiteral("Contents"));
    tabs_->addTab(buildIndexTab(), QStringLiteral("Index"));
    tabs_->addTab(buildSearchTab(), QStringLiteral("Search"));

    auto* back = named(new QPushButton(QStringLiteral("Back"), this), QStringLiteral("Back"));
    auto* forward = named(new QPushButton(QStringLiteral("Forward"), this), QStringLiteral("Forward"));
    // Both buttons start off; the backwardAvailable and forwardAvailable connections below turn
    // them on as the page history grows.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QPushButton::clicked, page_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, page_, &QTextBrowser::forward);
    connect(page_, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(page_, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    // Also fires on Back and Forward, keeping currentTopic_ in step; a page file
    // "Zoom_Navigator.htm" gives the topic "Zoom_Navigator".
    connect(page_, &QTextBrowser::sourceChanged, this,
        [this](const QUrl& url) { currentTopic_ = QFileInfo(url.toLocalFile()).completeBaseName(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();

    auto* splitter = new QSplitter(this);
    splitter->addWidget(tabs_);
    splitter->addWidget(page_);
    // Extra width goes to the page; the first sizes add up to the window's starting width of 960.
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({ 280, 680 });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    // F1 inside the help window opens the help-on-help topic rather than a designer topic.
    auto* helpOnHelp = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpOnHelp, &QShortcut::activated, this,
        [this] { showTopic(QString::fromLatin1(helptopic::kHelpOnHelp)); });
}

// Makes one section header for each run of consecutive pages with the same section, so the tree
// follows contents() order: sections A, A, B, A give headers A, B, A. Pages without a section go
// under "Other topics".
QWidget* HelpBrowser::buildContentsTab()
{
    contents_ = named(new QTreeWidget, QStringLiteral("Contents"));
    contents_->setHeaderHidden(true);
    QTreeWidgetItem* section = nullptr;
    std::string sectionName;
    for (const HelpPage& p : topics_.contents()) {
        // The null check is needed for the first page: sectionName starts empty, so a first page
        // without a section would otherwise find no header to join.
        if (!section || p.section != sectionName) {
            sectionName = p.section;
            section = new QTreeWidgetItem(
                contents_, { text(p.section.empty() ? std::string("Other topics") : p.section) });
            section->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(section, { text(p.title) });
        item->setData(0, kTopicRole, text(p.topic));
    }
    contents_->expandAll();
    // Both signals are connected, so a single click opens a page as well as Enter or a double
    // click.
    connect(contents_, &QTreeWidget::itemActivated, this,
        [this](QTreeWidgetItem* item) { showTopicOfItem(item->data(0, kTopicRole).toString()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { showTopicOfItem(item->data(0, kTopicRole).toString()); });
    return contents_;
}

QWidget* HelpBrowser::buildIndexTab()
{
    auto* tab = new QWidget;
    indexFilter_ = named(new QLineEdit(tab), QStringLiteral("Type the first letters of a keyword"));
    // The placeholder repeats the accessible name, so the empty field tells the user what to type.
    indexFilter_->setPlaceholderText(indexFilter_->accessibleName());
    indexList_ = named(new QListWidget(tab), QStringLiteral("Index"));
    for (const HelpIndexEntry& e : topics_.index()) {
        auto* item = new QListWidgetItem(text(e.label), indexList_);
        item->setData(kTopicRole, text(e.topic));
    }
    connect(indexFilter_, &QLineEdit::textChanged, this, &HelpBrowser::filterIndex);
    // Return opens the current entry, which filterIndex sets to the first entry still shown.
    connect(indexFilter_, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = indexList_->currentItem())
            showTopicOfItem(item->data(kTopicRole).toString());
    });
    connect(indexList_, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { showTopicOfItem(item->data(kTopicRole).toString()); });
    connect(indexList_, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { showTopicOfItem(item->data(kTopicRole).toString()); });
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(indexFilter_);
    layout->addWidget(indexList_, 1);
    return tab;
}

QWidget* HelpBrowser::buildSearchTab()
{
    auto* tab = new QWidget;
    searchText_ = named(new QLineEdit(tab), QStringLiteral("Search for"));
    searchText_->setPlaceholderText(QStringLiteral("Words to search for"));
    searchButton_ = named(new QPushButton(QStringLiteral("Search"), tab), QStringLiteral("Search"));
    searchResults_ = named(new QListWidget(tab), QStringLiteral("Pages found"));
    searchStatus_ = named(new QLabel(tab), QStringLiteral("Search result"));
    searchStatus_->setWordWrap(true);
    connect(searchText_, &QLineEdit::returnPressed, this, &HelpBrowser::runSearch);
    connect(searchButton_, &QPushButton::clicked, this, &HelpBrowser::runSearch);
    connect(searchResults_, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { showTopicOfItem(item->data(kTopicRole).toString()); });
    connect(searchResults_, &QListWidget::itemClicked, this,
        [this](QListWidgetItem* item) { showTopicOfItem(item->data(kTopicRole).toString()); });
    auto* row = new QHBoxLayout;
    row->addWidget(searchText_, 1);
    row->addWidget(searchButton_);
    auto* layout = new QVBoxLayout(tab);
    layout->addLayout(row);
    layout->addWidget(searchStatus_);
    layout->addWidget(searchResults_, 1);
    return tab;
}

int HelpBrowser::currentTab() const
{
    return tabs_->currentIndex();
}

// When pageFile gives an empty path, the missing-topic page is shown instead. currentTopic_ is set
// in both branches, so it names the topic that was asked for, not the file that was loaded. The
// assignment after setSource overrides the file name that sourceChanged stored.
bool HelpBrowser::showTopic(const QString& topic)
{
    const std::filesystem::path file = topics_.pageFile(topic.toStdString());
    if (file.empty()) {
        page_->setHtml(text(HelpTopics::missingTopicHtml(topic.toStdString())));
        currentTopic_ = topic;
        return false;
    }
    page_->setSource(QUrl::fromLocalFile(pathText(file)));
    currentTopic_ = topic;
    return true;
}

// Guards against entries without a topic, such as section headers.
void HelpBrowser::showTopicOfItem(const QString& topic)
{
    if (!topic.isEmpty())
        showTopic(topic);
}

void HelpBrowser::showContents()
{
    tabs_->setCurrentIndex(ContentsTab);
}

// Setting the text reaches filterIndex through textChanged when the text changes, so the list is
// narrowed to `start`; the empty default leaves every entry shown.
void HelpBrowser::showIndex(const QString& start)
{
    tabs_->setCurrentIndex(IndexTab);
    indexFilter_->setText(start);
    indexFilter_->setFocus();
}

// Keeps the entries whose label starts with the trimmed text, ignoring case: typing " zo" keeps
// "Zoom" and hides "Units". Empty text matches every label. The first entry kept becomes current;
// with no match the current entry is cleared.
void HelpBrowser::filterIndex(const QString& typed)
{
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < indexList_->count(); ++i) {
        QListWidgetItem* item = indexList_->item(i);
        const bool shown = item->text().startsWith(typed.trimmed(), Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !first)
            first = item;
    }
    indexList_->setCurrentItem(first);
}

void HelpBrowser::showSearch(const QString& keyword)
{
    tabs_->setCurrentIndex(SearchTab);
    searchText_->setText(keyword);
    searchText_->setFocus();
    // A blank keyword clears the old hits and shows a prompt instead of running an empty search.
    if (keyword.trimmed().isEmpty()) {
        searchResults_->clear();
        searchStatus_->setText(QStringLiteral("Type the words to look for and press Search."));
        return;
    }
    runSearch();
}

// Old hits are cleared first, so none are left over even when the query is blank. That case
// returns before the status line is touched. Hits are listed under their page titles, and the
// status reads "1 page found." or, for 3 hits, "3 pages found.". The first hit is selected and
// shown at once.
void HelpBrowser::runSearch()
{
    searchResults_->clear();
    const QString query = searchText_->text().trimmed();
    if (query.isEmpty())
        return;
    const std::vector<std::string> found = topics_.search(query.toStdString());
    for (const std::string& topic : found) {
        auto* item = new QListWidgetItem(text(topics_.page(topic)->title), searchResults_);
        item->setData(kTopicRole, text(topic));
    }
    if (found.empty()) {
        searchStatus_->setText(QStringLiteral("No page holds \"%1\".").arg(query));
        return;
    }
    searchStatus_->setText(found.size() == 1 ? QStringLiteral("1 page found.")
                                             : QStringLiteral("%1 pages found.").arg(found.size()));
    searchResults_->setCurrentRow(0);
    showTopic(text(found.front()));
}

// A link with a scheme other than file, such as http, opens outside the window. Any other link,
// relative or file:, is reduced to its file's base name and shown as a topic, so a link to a
// missing page gets the missing-topic page.
void HelpBrowser::followLink(const QUrl& url)
{
    if (!url.scheme().isEmpty() && url.scheme() != QLatin1String("file")) {
        QDesktopServices::openUrl(url);
        return;
    }
    const QString name = QFileInfo(url.path()).completeBaseName();
    showTopic(name);
}

} // namespace sk
