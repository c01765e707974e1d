/*
 * Gives every designer window one help window, created on the first browser() call and kept after
 * that. It opens topics by name, runs keyword searches and binds F1 in a window to that window's
 * topic. self_ is a shared cell holding this; each F1 shortcut keeps only a weak copy, so a
 * shortcut that fires after the help system is gone does nothing.
 */
#include "shell/ui/HelpSystem.h"

#include "shell/HelpTopics.h"
#include "shell/ui/HelpBrowser.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace sk {

HelpSystem::HelpSystem(std::filesystem::path programDir)
    : programDir_(std::move(programDir))
    , self_(std::make_shared<HelpSystem*>(this))
{
}

HelpSystem::~HelpSystem() = default;

HelpBrowser* HelpSystem::browser()
{
    if (!browser_)
        browser_ = std::make_unique<HelpBrowser>(programDir_ / "help");
    return browser_.get();
}

void HelpSystem::bringUp()
{
    HelpBrowser* window = browser();
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpSystem::showTopic(const QString& topic)
{
    browser()->showTopic(topic);
    // The index and contents topics also switch the left pane to the matching tab.
    if (topic == QLatin1String(helptopic::kIndex))
        browser()->showIndex();
    else if (topic == QLatin1String(helptopic::kContents))
        browser()->showContents();
    bringUp();
}

void HelpSystem::searchKeyword(const QString& keyword)
{
    // If no page has been shown yet, the contents page is loaded first, so the page pane is not
    // blank beside the results.
    if (browser()->currentTopic().isEmpty())
        browser()->showTopic(QString::fromLatin1(helptopic::kContents));
    browser()->showSearch(keyword);
    bringUp();
}

void HelpSystem::showHelpOnHelp()
{
    showTopic(QString::fromLatin1(helptopic::kHelpOnHelp));
}

void HelpSystem::setWindowTopic(QWidget* window, const QString& topic)
{
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
    // The shortcut fires only while `window` is the active window, so each window's F1 opens its
    // own topic.
    f1->setContext(Qt::WindowShortcut);
    const std::weak_ptr<HelpSystem*> alive = self_;
    QObject::connect(f1, &QShortcut::activated, f1, [alive, topic] {
        if (const auto self = alive.lock())
            (*self)->showTopic(topic);
    });
}

} // namespace sk
