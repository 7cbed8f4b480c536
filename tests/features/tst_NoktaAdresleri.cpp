// The image addresses of points and regions: each is this run's icon server followed by
// its fixed path, and the embedded map service answers every one with a picture.
#include "features/NoktaAdresleri.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kolvetra;

namespace {

TEST(NoktaAdresleri, EachAddressIsTheIconServerAndItsPathAndIsServed)
{
    QTemporaryDir ayarlar;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ayarlar.path());
    // A port of this test's own, so that another process's service (which may end while
    // this test reads) is not the one asked.
    {
        QTcpServer bos;
        ASSERT_TRUE(bos.listen(QHostAddress::LocalHost, 0));
        QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
            .setValue(QStringLiteral("Harita/ServisPortu"), bos.serverPort());
    }
    const QString sunucu = IkonSunucusu();
    ASSERT_TRUE(sunucu.startsWith("http://127.0.0.1:")) << sunucu.toStdString();
    EXPECT_FALSE(sunucu.endsWith('/'));

    const QList<std::pair<QString, QString>> adresler = {
        {HazirIkonAdresi(0), "/kolvetra/haziriconlar/00.png"},
        {HazirIkonAdresi(9), "/kolvetra/haziriconlar/09.png"},
        {HazirIkonAdresi(14), "/kolvetra/haziriconlar/14.png"},
        {LogoAdresi(), "/kolvetra/haziriconlar/logo.png"},
        {AraBulAdresi(), "/kolvetra/icon/arabul.png"},
        {HaricAdresi(), "/kolvetra/icon/bolge.png"},
        {CubukAdresi(), "/kolvetra/bolgeler/cubuk.png"},
    };
    QNetworkAccessManager ag;
    for (const auto &[adres, yol] : adresler) {
        SCOPED_TRACE(yol.toStdString());
        EXPECT_EQ(adres, sunucu + yol);
        std::unique_ptr<QNetworkReply> cevap(ag.get(QNetworkRequest(QUrl(adres))));
        QSignalSpy bitti(cevap.get(), &QNetworkReply::finished);
        ASSERT_TRUE(cevap->isFinished() || bitti.wait(10000));
        EXPECT_EQ(cevap->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        EXPECT_FALSE(QImage::fromData(cevap->readAll()).isNull());
    }
}

} // namespace
