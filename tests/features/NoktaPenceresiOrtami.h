// Test helper for the point windows: an installed database with points and report
// definitions, the data module over it with a recording map, and window settings kept in
// a scratch folder. Rows are written through plain SQL, as a user's file holds them.
#pragma once

#include "features/NoktaAdresleri.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/KurulumVeritabani.h"
#include "tests/store/SahteHarita.h"

#include <QSettings>
#include <memory>

class NoktaPenceresiOrtami : public ::testing::Test
{
protected:
    // One point row: caption, hint, picture address, show and drag (a null QVariant is
    // stored as NULL).
    struct Nokta
    {
        QString caption, hint, resim;
        QVariant show, drag;
    };

    void SetUp() override
    {
        ASSERT_TRUE(ayarlar.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ayarlar.path());
        Kolvetra::KayitlarYuklendi = true;
        ASSERT_TRUE(kurulum.olustur());
    }
    void TearDown() override
    {
        veri.reset();
        Kolvetra::KayitlarYuklendi = false;
    }

    static QString sql(const QVariant &v)
    {
        if (!v.isValid() || v.isNull())
            return QStringLiteral("NULL");
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
               + QLatin1Char('\'');
    }

    // Writes the points (indexm = their order) and opens the data module.
    void ac(const QList<Nokta> &noktalar, const QStringList &raporlar = {})
    {
        QStringList komutlar;
        for (int i = 0; i < noktalar.size(); ++i) {
            const Nokta &n = noktalar.at(i);
            komutlar << QStringLiteral(
                            "insert into noktalar (caption, hint, iconcustomimage, "
                            "show, drag, iconwidth, iconheight, latitude, longitude, "
                            "indexm) values (%1, %2, %3, %4, %5, 22, 35, 41.0, 29.0, %6)")
                            .arg(sql(n.caption), sql(n.hint), sql(n.resim), sql(n.show),
                                 sql(n.drag))
                            .arg(i);
            harita.markerSayisi = i + 1;
        }
        for (const QString &r : raporlar)
            komutlar << QStringLiteral(
                            "insert into baglanti (tanimi, prg_servertipi) values (%1, 4)")
                            .arg(sql(r));
        kurulum.calistir(komutlar);
        veri = std::make_unique<Kolvetra::TD_Kolvetra_Veri>(kurulum.klasor(), &harita);
        veri->DataModuleCreate();
    }

    QTemporaryDir ayarlar;
    KurulumVeritabani kurulum;
    SahteHarita harita;
    std::unique_ptr<Kolvetra::TD_Kolvetra_Veri> veri;
};
