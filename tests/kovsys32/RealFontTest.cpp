// A barcode font registered through the library is found by its face name and draws, and the
// program's windows hear of the change.
#include "KovsysTestSupport.h"

#include "kovsys32/Errmsg.h"
#include "kovsys32/Fontinst.h"
#include "kovsys32/Status.h"
#include "kovsys32/ui/KovsysLibrary.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace sk::kovsys;
using namespace sk::kovsys::test;

namespace {

// Watches the application object itself, apart from any widget. It counts ApplicationFontChange
// events sent there and returns false so every event goes on as usual.
class AppEventCounter final : public QObject {
public:
    int changes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == QCoreApplication::instance() && e->type() == QEvent::ApplicationFontChange)
            ++changes;
        return false;
    }
};

// A window that counts the font change events delivered to it, then passes each event to QWidget.
class FontChangeCounter final : public QWidget {
public:
    int changes = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ApplicationFontChange)
            ++changes;
        return QWidget::event(e);
    }
};

} // namespace

TEST(RegisteredBarcodeFont, IsFoundByItsFaceNameDrawsAndIsGoneAfterRemoval)
{
    TempFolders dirs;
    // The generated barcode font of the program directory when the build made it; otherwise a
    // generated fixture under the same file name.
    const std::string name = "C39hiLJ4";
    const fs::path built = sk::test::builtProgramDir() / (name + ".ttf");
    std::string text = "1111";
    if (fs::exists(built)) {
        fs::copy_file(built, dirs.fontSource() / (name + ".ttf"));
        // The built font is drawn with this text; the fixture keeps "1111", whose digits each map
        // to its solid bar glyph.
        text = "*0123456789*";
    } else if (!writeBarFontFixture(dirs.fontSource() / (name + ".ttf"), "Stikora Test Bars")) {
        return sk::test::missingDependency(
            "a generated barcode font in the program directory, or /usr/bin/python3 "
            "with fontTools (python3-fonttools) to make a fixture,");
    }

    KovsysLibrary::Hooks hooks;
    // The folder refresh hook does nothing, so no font cache program runs during this test.
    hooks.refreshFontFolder = [](const fs::path&) {};
    KovsysLibrary lib(dirs.folders(), hooks);
    FontInstaller& fonts = lib.fonts();
    AppFontRegistry& registry = lib.registry();
    FontChangeCounter window;
    AppEventCounter appEvents;
    qApp->installEventFilter(&appEvents);

    ASSERT_TRUE(fonts.LoadFontIfNotAlready(kCode39, kHigh, 0, false)) << dirs.readLog();
    // The one registered file must supply exactly one face, whose name is then used for every
    // lookup.
    const std::vector<std::string> families = registry.families(name + ".ttf");
    ASSERT_EQ(families.size(), 1u);
    const QString family = QString::fromStdString(families[0]);
    EXPECT_TRUE(QFontDatabase::families().contains(family));
    // QFontInfo gives the face that was actually chosen; an equal name means no substitute font
    // was used.
    EXPECT_EQ(QFontInfo(QFont(family)).family(), family);
    // Four bars at 80 pixels give far more than 1000 dark pixels; a face that did not draw would
    // give about none.
    EXPECT_GT(inkedPixels(family, QString::fromStdString(text)), 1000);
    // One registration sent exactly one change event to the window.
    EXPECT_EQ(window.changes, 1);

    EXPECT_TRUE(fonts.UnloadAllFonts(0, false));
    EXPECT_FALSE(QFontDatabase::families().contains(family));
    EXPECT_EQ(window.changes, 2);
    // The filter was installed before the load, so it counted both the load and the unload.
    EXPECT_EQ(appEvents.changes, 2) << "the application object hears it too";
    qApp->removeEventFilter(&appEvents);
}
