// The map-type buttons drawn on the application's map, in real Chromium: "Uydu" and "Karma"
// without an imagery source keep the map's type and show the same task dialog as the
// ribbon's tabs; once a source is set they switch the map. "Arsa" without elevation data
// says in its button's title that it shows the "Çizgisel" picture, and draws it.
#include "map/TGMOptions.h"
#include "map/TGMWaits.h"
#include "map/THarita.h"
#include "platform/ui/TaskDialog.h"

#include "tests/support/QtPrinters.h"
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

using Kolvetra::Ui::TaskDialog;

namespace {

class MapTypeControl : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Settings of the test's own: no imagery source and no elevation folder.
        settingsDir = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir->path());
        maps = new THarita;
        maps->resize(800, 600);
        maps->show();
        maps->OnFlySettleMs = 0;
        TMapSettings *s = maps->MapSettings();
        s->SetLatitude(37.87);
        s->SetLongitude(32.48);
        s->SetZoom(8);
        s->WorkMode = wmGatewayFile;
        maps->MapControls()->ShowMapType = true;
        maps->MapControls()->MapMenuOptions.ShowPhysicalMap = true;
        maps->UpdateMap(QString());
    }
    static void TearDownTestSuite()
    {
        delete maps;
        delete settingsDir;
    }
    void SetUp() override
    {
        TaskDialog::setAnswerer([this](TaskDialog &d) {
            dialogs << d.instruction() + QLatin1Char('|') + d.content();
            d.accept();
        });
    }
    void TearDown() override { TaskDialog::setAnswerer({}); }

    // The value of a script run in the page, as text.
    static QString inPage(const QString &script)
    {
        QWebEnginePage *page = maps->HTMLWindow2();
        if (!page)
            return QStringLiteral("no page");
        auto value = std::make_shared<std::optional<QString>>();
        page->runJavaScript(script, [value](const QVariant &v) { *value = v.toString(); });
        TGMWaits::WaitUntil([&] { return value->has_value(); }, 10000);
        return value->value_or(QStringLiteral("no answer"));
    }
    // Clicks the map-type button with this caption, as a user would.
    static void clickButton(const QString &caption)
    {
        inPage(QStringLiteral("Array.from(document.querySelectorAll('.kv-maptypes a'))"
                              ".filter(a => a.textContent === '%1')[0].click(); 'ok'")
                   .arg(caption));
    }
    static QString pageType() { return inPage(QStringLiteral("map.getCurrentMapType().key()")); }

    QStringList dialogs;
    static inline QTemporaryDir *settingsDir = nullptr;
    static inline THarita *maps = nullptr;
};

TEST_F(MapTypeControl, ImageryButtonsWithoutASourceKeepTheTypeAndSayHowToSetOne)
{
    ASSERT_TRUE(TGoMaps::IsMapReady());
    const struct
    {
        const char *caption;
        TMapType type;
        const char *settingsName;
    } cases[] = {{"Uydu", mtSatellite, "Uydu"}, {"Karma", mtHybrid, "Karma"}};
    for (const auto &c : cases) {
        dialogs.clear();
        clickButton(QString::fromUtf8(c.caption));
        ASSERT_TRUE(TGMWaits::WaitUntil([&] { return !dialogs.isEmpty(); }, 10000)) << c.caption;
        EXPECT_EQ(dialogs.size(), 1) << qPrintable(dialogs.join(u'\n'));
        EXPECT_TRUE(dialogs.first().contains(QStringLiteral("Harita/Kaynaklar/")
                                             + QLatin1String(c.settingsName)))
            << qPrintable(dialogs.first());
        EXPECT_TRUE(dialogs.first().contains(QStringLiteral("MBTiles")));
        EXPECT_EQ(maps->MapSettings()->MapType, mtNormal) << c.caption;
        EXPECT_EQ(pageType(), QStringLiteral("normal")) << c.caption;
        EXPECT_EQ(inPage(QStringLiteral("Array.from(document.querySelectorAll('.kv-maptypes a'))"
                                        ".filter(a => a.getAttribute('aria-pressed') === 'true')"
                                        ".map(a => a.textContent).join(',')")),
                  QStringLiteral("Çizgisel"));
    }

    // With a source in the settings the same button switches the map, without a dialog.
    QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
        .setValue(QStringLiteral("Harita/Kaynaklar/Uydu/Paket"),
                  settingsDir->filePath(QStringLiteral("uydu.mbtiles")));
    dialogs.clear();
    clickButton(QStringLiteral("Uydu"));
    EXPECT_TRUE(
        TGMWaits::WaitUntil([&] { return pageType() == QLatin1String("satellite"); }, 10000));
    EXPECT_TRUE(
        TGMWaits::WaitUntil([&] { return maps->MapSettings()->MapType == mtSatellite; }, 10000));
    EXPECT_EQ(dialogs, QStringList());
    QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
        .remove(QStringLiteral("Harita/Kaynaklar/Uydu"));
    maps->MapSettings()->SetMapType(mtNormal);
    EXPECT_TRUE(TGMWaits::WaitUntil([&] { return pageType() == QLatin1String("normal"); }, 10000));
}

TEST_F(MapTypeControl, ArsaWithoutElevationDataSaysItShowsTheLinePicture)
{
    ASSERT_TRUE(TGoMaps::IsMapReady());
    const QString hint = THarita::MapTypeHint(mtPhysical);
    EXPECT_TRUE(hint.contains(QStringLiteral("yükseklik verisi yok"))) << qPrintable(hint);
    EXPECT_EQ(inPage(QStringLiteral("Array.from(document.querySelectorAll('.kv-maptypes a'))"
                                    ".filter(a => a.textContent === 'Arsa')[0].title")),
              hint);
    EXPECT_EQ(inPage(QStringLiteral("Array.from(document.querySelectorAll('.kv-maptypes a'))"
                                    ".filter(a => a.textContent === 'Uydu')[0].title")),
              QStringLiteral("Uydu"));
    // Its picture is the line map's: the same water colour, no tiles.
    const QString water = inPage(QStringLiteral("map.getContainer().style.background"));
    dialogs.clear();
    clickButton(QStringLiteral("Arsa"));
    EXPECT_TRUE(
        TGMWaits::WaitUntil([&] { return maps->MapSettings()->MapType == mtPhysical; }, 10000));
    EXPECT_EQ(pageType(), QStringLiteral("physical"));
    EXPECT_EQ(inPage(QStringLiteral("map.getContainer().style.background")), water);
    EXPECT_EQ(inPage(QStringLiteral("document.querySelectorAll('img.leaflet-tile').length")),
              QStringLiteral("0"));
    EXPECT_EQ(dialogs, QStringList());
    maps->MapSettings()->SetMapType(mtNormal);
    EXPECT_TRUE(TGMWaits::WaitUntil([&] { return pageType() == QLatin1String("normal"); }, 10000));
}

} // namespace
