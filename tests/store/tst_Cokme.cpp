// A writer killed in the middle of its posts loses at most the post under way: the file
// opens again, passes SQLite's integrity check, holds every post the writer saw return,
// and holds no half-written row.
#include "KurulumVeritabani.h"

#include "store/TD_Kolvetra_Veri.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <csignal>

using namespace Kolvetra;

namespace {

TEST(CokmeTest, KillingAWriterMidLoopLosesAtMostThePostUnderWay)
{
    KurulumVeritabani kurulum;
    ASSERT_TRUE(kurulum.olustur());
    for (int tur = 0; tur < 3; ++tur) {
        QProcess yazici;
        yazici.start(QStringLiteral(YAZICI_SUREC), {kurulum.klasor()});
        ASSERT_TRUE(yazici.waitForStarted(10000));
        // Wait until it has posted a fair number of rows (more each round), then kill it.
        const int hedef = 40 * (tur + 1);
        int sonGorulen = 0;
        QByteArray cikti;
        while (sonGorulen < hedef && yazici.state() == QProcess::Running) {
            yazici.waitForReadyRead(5000);
            cikti += yazici.readAllStandardOutput();
            const QList<QByteArray> satirlar = cikti.split('\n');
            for (const QByteArray &s : satirlar)
                if (!s.isEmpty() && cikti.endsWith('\n'))
                    sonGorulen = std::max(sonGorulen, s.toInt());
        }
        ASSERT_EQ(yazici.state(), QProcess::Running) << yazici.readAllStandardError().toStdString();
        ::kill(pid_t(yazici.processId()), SIGKILL);
        yazici.waitForFinished(10000);
        cikti += yazici.readAllStandardOutput();
        for (const QByteArray &s : cikti.split('\n'))
            if (!s.isEmpty())
                sonGorulen = std::max(sonGorulen, s.toInt());

        EXPECT_EQ(kurulum.deger("pragma integrity_check").toString(), "ok");
        const int satir = kurulum.deger("select count(*) from noktalar").toInt();
        const int enBuyuk = kurulum.deger("select max(iconwidth) from noktalar").toInt();
        EXPECT_GE(enBuyuk, sonGorulen) << "a post the writer saw return is missing";
        EXPECT_LE(enBuyuk, sonGorulen + 1) << "more than the post under way went in unseen";
        EXPECT_EQ(kurulum
                      .deger("select count(*) from noktalar where caption <> hint or "
                             "caption <> 'kayit-' || iconwidth or latitude * 1000 <> iconwidth")
                      .toInt(),
                  0)
            << "a half-written row";
        // The data module opens the file again and sees every row.
        TD_Kolvetra_Veri veri(kurulum.klasor());
        veri.DataModuleCreate();
        EXPECT_EQ(veri.Q_Noktalar->RecordCount(), satir);
        kurulum.calistir({"delete from noktalar"});
    }
}

} // namespace
