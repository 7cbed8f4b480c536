// "Uydu" and "Karma" need an imagery source in the settings: without one the application's
// map keeps its type and a Turkish task dialog says how to set a source; with a package or
// an online service switched on the type is taken. "Arsa" and "Çizgisel" need none.
#include "map/TGMOptions.h"
#include "map/THarita.h"
#include "platform/ui/TaskDialog.h"
#include "tests/support/FakeScriptHost.h"

#include "tests/support/QtPrinters.h"
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Kolvetra::Ui::TaskDialog;

TEST(MapTypeSources, ImageryTypesWithoutASourceAreRefusedWithADialog)
{
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QStringList dialogs;
    TaskDialog::setAnswerer([&](TaskDialog &d) {
        dialogs << d.instruction() + QLatin1Char('|') + d.content();
        d.accept();
    });
    const auto set = [](const char *key, const QVariant &value) {
        QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
            .setValue(QLatin1String(key), value);
    };

    const struct
    {
        const char *settingKey; // set before the switch (nullptr: nothing)
        QVariant value;
        TMapType type;
        bool taken;
        const char *dialogMentions; // nullptr: no dialog
    } cases[] = {
        {nullptr, {}, mtSatellite, false, "Harita/Kaynaklar/Uydu"},
        {nullptr, {}, mtHybrid, false, "Harita/Kaynaklar/Karma"},
        {nullptr, {}, mtPhysical, true, nullptr},
        // An online address alone is not used until it is switched on.
        {"Harita/Kaynaklar/Uydu/Adres", QStringLiteral("https://karo.example/{z}/{x}/{y}.jpg"),
         mtSatellite, false, "Uydu"},
        {"Harita/Kaynaklar/Uydu/Cevrimici", true, mtSatellite, true, nullptr},
        {"Harita/Kaynaklar/Karma/Paket", QStringLiteral("/veri/konya.mbtiles"), mtHybrid, true,
         nullptr},
    };
    for (const auto &c : cases) {
        if (c.settingKey)
            set(c.settingKey, c.value);
        THarita harita(nullptr, new FakeScriptHost, TGoMaps::DesignTime);
        dialogs.clear();
        harita.MapSettings()->SetMapType(c.type);
        EXPECT_EQ(harita.MapSettings()->MapType, c.taken ? c.type : mtNormal) << int(c.type);
        if (c.dialogMentions) {
            ASSERT_EQ(dialogs.size(), 1) << int(c.type);
            EXPECT_TRUE(dialogs.first().contains(QString::fromUtf8(c.dialogMentions)))
                << qPrintable(dialogs.first());
            EXPECT_TRUE(dialogs.first().contains(QStringLiteral("MBTiles")));
        } else {
            EXPECT_TRUE(dialogs.isEmpty()) << qPrintable(dialogs.join(u'\n'));
        }
    }
    TaskDialog::setAnswerer({});
}

// "Arsa" is hillshaded only with SRTM files in the elevation folder (or draws a source of its
// own); otherwise its button's hint says it shows the "Çizgisel" picture.
TEST(MapTypeSources, ArsaHintSaysWhenThereIsNoElevationData)
{
    QTemporaryDir settingsDir, elevation, empty;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QFile hgt(elevation.filePath(QStringLiteral("N37E032.hgt")));
    ASSERT_TRUE(hgt.open(QIODevice::WriteOnly));
    hgt.close();
    QFile other(empty.filePath(QStringLiteral("okuyun.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    const QString without = QStringLiteral("yükseklik verisi yok");
    const struct
    {
        QString folder;
        QString package;
        bool saysWithout;
    } cases[] = {
        {{}, {}, true},
        {QStringLiteral("/yok/boyle/bir/klasor"), {}, true},
        {empty.path(), {}, true},
        {elevation.path(), {}, false},
        {empty.path(), QStringLiteral("/veri/arsa.mbtiles"), false},
    };
    for (const auto &c : cases) {
        QSettings store(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
        store.setValue(QStringLiteral("Harita/YukseklikVeriKlasoru"), c.folder);
        store.setValue(QStringLiteral("Harita/Kaynaklar/Arsa/Paket"), c.package);
        store.sync();
        EXPECT_EQ(THarita::MapTypeHint(mtPhysical).contains(without), c.saysWithout)
            << qPrintable(c.folder + u' ' + c.package);
        EXPECT_EQ(THarita::MapTypeHint(mtNormal), QStringLiteral("Çizgisel"));
    }
}
