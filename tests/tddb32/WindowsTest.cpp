// The library's windows and its catalogue.
#include "TddbTestSupport.h"

#include "model/MessageCatalogue.h"
#include "tddb32/LedgraCatalogue.h"
#include "tddb32/ui/MaintenanceWindow.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

namespace sk::tddb {
namespace {

namespace fs = std::filesystem;

// The prompt base is "ledgras.dbf" on disk; the "Prompts" button shows it whatever case its
// name is looked up in.
TEST(TddbWindows, PromptsButtonShowsThePromptBase)
{
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    Library lib(root);
    lib.InitPromptBase();
    ASSERT_TRUE(fs::exists(root / "ledgras.dbf"));
    test::makeTable(root / "lb.dbf", { "F1" }, { { "T", "1", "1", "1", "", "x" } }, test::controls(false));

    const MessageCatalogue catalogue;
    MaintenanceWindow window(catalogue, lib.promptBasePath());
    std::string error;
    ASSERT_TRUE(window.showTable(root / "lb.dbf", error)) << error;
    auto* grid = window.findChild<QTableWidget*>();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 6);
    QPushButton* prompts = nullptr;
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("Prompts"))
            prompts = b;
    ASSERT_NE(prompts, nullptr);
    prompts->click();
    EXPECT_EQ(grid->columnCount(), 207);
}

// The library's catalogue takes the same language names as the designer's: one installation
// with KOV3.DEU and LEDGRA.DEU speaks German in both.
TEST(TddbCatalogue, LocalisedCatalogueUsesTheDesignersLanguageNames)
{
    const std::vector<QLocale> locales
        = { QLocale(QLocale::German, QLocale::Germany), QLocale(QLocale::English, QLocale::UnitedStates),
              QLocale(QLocale::French, QLocale::Canada), QLocale(QLocale::Spanish, QLocale::Spain) };
    for (const QLocale& locale : locales) {
        SCOPED_TRACE(locale.name().toStdString());
        QTemporaryDir tmp;
        const fs::path root = tmp.path().toStdString();
        const std::string language = LanguageAbbreviation(locale);
        ASSERT_FALSE(language.empty());
        sk::test::writeFile(root / "LEDGRA.MSG", "shipped\n");
        sk::test::writeFile(root / LocalisedCatalogueName(language, "LEDGRA.MSG"), "localised\n");
        EXPECT_EQ(LocalisedCatalogueName(language), "KOV3." + language);
        EXPECT_EQ(loadLedgraCatalogue(root, language).text(0), "localised");
    }
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    sk::test::writeFile(root / "LEDGRA.MSG", "shipped\n");
    EXPECT_EQ(loadLedgraCatalogue(root, "DEU").text(0), "shipped");
}

} // namespace
} // namespace sk::tddb
