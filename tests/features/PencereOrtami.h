// Test helper for the list and record windows: an installed database, the data module over
// it with a recording map, and window settings kept in a scratch folder. Rows are written
// through plain SQL, as a user's file holds them.
#pragma once

#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"
#include "tests/store/KurulumVeritabani.h"
#include "tests/store/SahteHarita.h"

#include <QSettings>
#include <memory>

class PencereOrtami : public ::testing::Test
{
protected:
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

    // A value as an SQL literal (a null QVariant is NULL, a Boolean 1 or 0).
    static QString sql(const QVariant &v)
    {
        if (!v.isValid() || v.isNull())
            return QStringLiteral("NULL");
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
               + QLatin1Char('\'');
    }

    // Runs the statements, adds the report definitions named in raporlar and opens the
    // data module.
    void veriAc(QStringList komutlar, const QStringList &raporlar)
    {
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
