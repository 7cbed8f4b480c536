// The localisation file's parser, and what activating and deactivating changes for the
// whole program: Qt's Turkish catalogues, the file's own entries and the number format.
#include "platform/ui/DbBlobEdit.h"
#include "platform/ui/DbColorEdit.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Localiser.h"
#include "platform/ui/MemoryDataLink.h"
#include "platform/ui/NavigatorBar.h"
#include "platform/ui/TaskDialog.h"
#include "tests/support/TestPaths.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using Kolvetra::Ui::Localiser;

// Each malformed line is dropped on its own and the lines after it are still read. Surrounding
// blanks and the CR are trimmed. Lines starting with ";" or "#" and section headers are ignored,
// and so are lines with an empty key or an empty value. "\=" and "\n" are unescaped, the first
// unescaped "=" splits the line, a repeated key keeps its last value, and a leading byte-order
// mark is skipped.
TEST(LocaliserParse, KeepsGoodLinesAndSkipsMalformedOnesOneByOne)
{
    struct Case
    {
        const char *name;
        QByteArray text;
        QHash<QString, QString> expected;
    };
    const QList<Case> cases = {
        {"plain", "Filter=Filtre\n", {{"Filter", "Filtre"}}},
        {"blanks around and CRLF", "  No data = Veri yok  \r\n", {{"No data", "Veri yok"}}},
        {"no final line break", "Save=Kaydet", {{"Save", "Kaydet"}}},
        {"comments and sections", "; c\n# c\n[Grid]\nA=B\n", {{"A", "B"}}},
        {"no separator", "nothing here\nA=B\n", {{"A", "B"}}},
        {"empty English", "=Boş\nA=B\n", {{"A", "B"}}},
        {"empty translation", "Empty=\nA=B\n", {{"A", "B"}}},
        {"invalid UTF-8 line", "Bad \xFF=Kötü\nA=B\n", {{"A", "B"}}},
        {"escaped separator", "a\\=b=a eşittir b\n", {{"a=b", "a eşittir b"}}},
        {"escaped line break", "Two\\nlines=İki\\nsatır\n", {{"Two\nlines", "İki\nsatır"}}},
        {"later line wins", "A=1\nA=2\n", {{"A", "2"}}},
        {"only the first = splits", "x=y=z\n", {{"x", "y=z"}}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "A=B\n",
         {{"A", "B"}}},
        {"empty file", "", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Localiser::parse(c.text), c.expected) << c.name;
}

// Each test starts with the default number format "1,234.5" and ends by putting the C locale back,
// so a Turkish format cannot leak into later tests.
class LocaliserActivation : public ::testing::Test
{
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    Localiser localiser;
};

TEST_F(LocaliserActivation, MissingFileChangesNothing)
{
    // A file that cannot be read returns false and leaves the translations, the number format and
    // the active state as they were.
    EXPECT_FALSE(localiser.activate(TestPaths::fixture("ui/yok/Turkce.ini")));
    EXPECT_FALSE(localiser.isActive());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Help"), "Help");
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1,234.5");
    EXPECT_EQ(localiser.tr("Filter"), "Filter");
}

TEST_F(LocaliserActivation, FileTurnsQtAndOwnTextsTurkishUntilDeactivated)
{
    ASSERT_TRUE(localiser.activate(TestPaths::fixture("ui/Turkce.ini")));
    EXPECT_TRUE(localiser.isActive());
    EXPECT_EQ(localiser.locale(), 1055);

    // Qt's own catalogue, from the system's translations.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Help"), "Yardım");
    // The file's entries, in any context, and before Qt's catalogue.
    EXPECT_EQ(QCoreApplication::translate("Kolvetra::Ui::Grid", "Filter"), "Filitre");
    // The file's entry is used in every translation context, and it wins over Qt's own catalogue
    // even for a text that catalogue translates.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), "Tamam (dosya)");
    EXPECT_EQ(localiser.tr("No data to display"), "Gösterilecek veri yok");
    EXPECT_EQ(localiser.tr("Rows=Records"), "Satırlar=Kayıtlar");
    // A text that is not valid UTF-8 finds no entry and comes back unchanged, just like a text the
    // file lacks.
    EXPECT_EQ(localiser.tr("Broken \xFF bytes"), "Broken \xFF bytes");
    EXPECT_EQ(localiser.tr("Not in the file"), "Not in the file");
    // Widgets made now read their texts from it.
    Kolvetra::Ui::TaskDialog dialog;
    // The dialog is built after activation, so its button reads the file's text.
    EXPECT_EQ(dialog.okButton()->text(), "Tamam (dosya)");

    // Turkish number format: decimal comma, dot between thousands.
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1.234,5");
    EXPECT_EQ(QLocale().decimalPoint(), ",");

    // Deactivating removes Qt's catalogue and the file's entries and restores the number format
    // set in SetUp.
    localiser.deactivate();
    EXPECT_FALSE(localiser.isActive());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Help"), "Help");
    EXPECT_EQ(QCoreApplication::translate("X", "Filter"), "Filter");
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1,234.5");
}

TEST_F(LocaliserActivation, ActivatingAgainReplacesTheEarlierEntries)
{
    ASSERT_TRUE(localiser.activate(TestPaths::fixture("ui/Turkce.ini")));
    ASSERT_TRUE(localiser.activate(TestPaths::fixture("ui/Turkce2.ini")));
    EXPECT_EQ(localiser.tr("Filter"), "Süzgeç");
    // The second file replaces the first one's entries instead of adding to them, so a key found
    // only in the first file is no longer translated.
    EXPECT_EQ(localiser.tr("No data to display"), "No data to display");
    // Deactivating once gives back the format of before the first activation.
    localiser.deactivate();
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 1), "1,234.5");
    EXPECT_EQ(QCoreApplication::translate("X", "Filter"), "Filter");
}

TEST(LocaliserLocale, LanguageIdsSetTheNumberFormat)
{
    Localiser localiser;
    EXPECT_TRUE(localiser.setLocale(1055));
    EXPECT_EQ(QLocale().language(), QLocale::Turkish);
    EXPECT_TRUE(localiser.setLocale(1033));
    EXPECT_EQ(QLocale().toString(0.5), "0.5");
    // An unknown id is refused and the locale stays at the last one accepted.
    EXPECT_FALSE(localiser.setLocale(9999));
    EXPECT_EQ(localiser.locale(), 1033);
    // This test does not use the fixture, so it puts the C locale back itself.
    QLocale::setDefault(QLocale::c());
}

TEST_F(LocaliserActivation, ShippedFileTurnsThePlatformWidgetsTurkish)
{
    // Reads the file from the source tree, not from the test fixtures. Every widget below is
    // created after activation, so each one takes its texts from it.
    ASSERT_TRUE(localiser.activate(TestPaths::sourceDir() + "/platform/ui/Turkce.ini"));
    Kolvetra::Ui::MemoryDataLink link({{"rapor", Kolvetra::Ui::FieldKind::Blob, 0}});
    Kolvetra::Ui::Grid grid;
    Kolvetra::Ui::NavigatorBar bar;
    bar.setButtons(Kolvetra::Ui::NavigatorBar::Insert | Kolvetra::Ui::NavigatorBar::Post);
    Kolvetra::Ui::DbBlobEdit blob;
    blob.bind(&link, "rapor");
    Kolvetra::Ui::DbColorEdit colour;
    Kolvetra::Ui::TaskDialog dialog;
    EXPECT_EQ(grid.emptyText(), "<Gösterilecek veri yok>");
    EXPECT_EQ(grid.filterPrompt(), "Filtre tanımlamak için buraya tıklayınız");
    EXPECT_EQ(bar.button(Kolvetra::Ui::NavigatorBar::Insert)->toolTip(), "Ekle");
    EXPECT_EQ(bar.button(Kolvetra::Ui::NavigatorBar::Post)->toolTip(), "Kaydet");
    EXPECT_EQ(blob.text(), "(Boş)");
    // A non-negative index means the colour list contains the Turkish colour name.
    EXPECT_GE(colour.findText("Kırmızı"), 0);
    EXPECT_EQ(dialog.okButton()->text(), "Tamam");
}
