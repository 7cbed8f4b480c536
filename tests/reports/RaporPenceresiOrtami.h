// Test fixture of the report windows: an installed database with report definitions
// written through plain SQL (as a user's file holds them), the data module over it, the
// work folder beside it, the tests' own user key, and the dialogs answered and recorded.
#pragma once

#include "tests/features/PencereOrtami.h"
#include "tests/reports/RaporOrtami.h"

#include "platform/ui/TaskDialog.h"
#include "platform/ui/shell/ErrorHandler.h"

#include <QPushButton>
#include <QVariantMap>

class RaporPenceresiOrtami : public PencereOrtami
{
protected:
    void SetUp() override
    {
        RaporOrtami::KullaniciAnahtari();
        PencereOrtami::SetUp();
        ASSERT_TRUE(QDir(kurulum.klasor()).mkpath(QStringLiteral("Kolvetra/Temp")));
        Kolvetra::Ui::TaskDialog::setAnswerer([this](Kolvetra::Ui::TaskDialog &d) {
            diyaloglar << d.instruction() + QStringLiteral(" | ") + d.content();
            d.okButton()->click();
        });
        Platform::ErrorHandler::setPresenter([this](const QString &m) { hatalar << m; });
    }
    void TearDown() override
    {
        Kolvetra::Ui::TaskDialog::setAnswerer({});
        Platform::ErrorHandler::setPresenter({});
        PencereOrtami::TearDown();
    }

    // The definitions, one map of column values each, then the data module.
    void tanimlarlaAc(const QList<QVariantMap> &tanimlar)
    {
        QStringList komutlar;
        for (const QVariantMap &t : tanimlar) {
            QStringList degerler;
            for (const QVariant &v : t)
                degerler << sql(v);
            komutlar << QStringLiteral("insert into baglanti (%1) values (%2)")
                            .arg(t.keys().join(QLatin1Char(',')), degerler.join(QLatin1Char(',')));
        }
        veriAc(komutlar, {});
    }

    QString calismaDosyasi() const
    {
        return QDir(kurulum.klasor()).filePath(QStringLiteral("Kolvetra/Temp/gecici.fr3"));
    }
    // The database file's bytes, as anyone could read them.
    QByteArray dosyaBaytlari() const
    {
        QFile f(kurulum.yol());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QStringList diyaloglar;
    QStringList hatalar;
};
