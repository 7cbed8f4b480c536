// Creating and opening the data module on an installed database, and what a missing or
// broken database file leaves behind; the shared error dialog and the position text.
#include "KurulumVeritabani.h"

#include "platform/db/DbError.h"
#include "platform/ui/TaskDialog.h"
#include "store/KolvetraDurum.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace Kolvetra;

namespace {

// Each test gets a fresh KurulumVeritabani. The shared globals KayitlarYuklendi and
// TarifKomutlariniAyarla are reset around every test so that one test's flag or callback cannot
// reach the next.
class VeriModuluTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KayitlarYuklendi = false;
        TarifKomutlariniAyarla = {};
    }
    // Clearing the callback matters because tests assign lambdas that capture their own locals by
    // reference, such as tarif in the first test, and those locals are gone once the test returns.
    void TearDown() override { TarifKomutlariniAyarla = {}; }

    // The eight datasets come back in a fixed order, not in the order they are opened. The
    // data-source test pairs this list index by index with its S_ list, and the broken-file test
    // compares names collected in this order.
    QList<Db::Query *> tumKumeler(TD_Kolvetra_Veri &v)
    {
        return {v.Q_Baglanti,    v.Q_Noktalar,      v.Q_Bolge,      v.Q_BolgelerNoktalar,
                v.Q_YolPlanlari, v.Q_YolPlaniNokta, v.Q_NoktaRapor, v.Q_BolgeRapor};
    }

    // Tests that never call olustur() run against a folder with no database file, which the
    // dosyaYok case relies on.
    KurulumVeritabani kurulum;
};

// The two points A and B get ids 1 and 2, so the first point's key is 1 and its one report row
// matches. Region 7 binds bolgeid 7, so only the 1.5 row of the two bolgenoktalar rows is loaded
// and the bolgeid 8 row stays out.
TEST_F(VeriModuluTest, OpensMastersInOrderAndBindsDetailsToTheirFirstRows)
{
    ASSERT_TRUE(kurulum.olustur());
    kurulum.calistir({"insert into noktalar (caption) values ('A')",
                      "insert into noktalar (caption) values ('B')",
                      "insert into bolgeler (id, tanimi) values (7, 'Merkez')",
                      "insert into bolgenoktalar (bolgeid, enlem) values (7, 1.5)",
                      "insert into bolgenoktalar (bolgeid, enlem) values (8, 2.5)",
                      "insert into noktarapor (noktaid, raporid) values (1, 0)"});
    TD_Kolvetra_Veri veri(kurulum.klasor());
    EXPECT_EQ(D_Kolvetra_Veri, &veri);
    EXPECT_EQ(veri.VeritabaniYolu(), kurulum.yol());
    // The AfterOpen hooks record each dataset's objectName as it opens, which gives the open order
    // checked below.
    QStringList sira;
    for (Db::Query *q : tumKumeler(veri))
        q->AfterOpen = [&sira](Db::Query &d) { sira << d.objectName(); };
    // The optional separates "callback never called" from "called with false".
    std::optional<bool> tarif;
    TarifKomutlariniAyarla = [&](bool on) { tarif = on; };

    veri.DataModuleCreate();

    // The connection opens first, then each master is followed by its own details: points with
    // their reports, plans with their stops, and regions with their corners and then their
    // reports.
    EXPECT_EQ(sira,
              (QStringList{"Q_Baglanti", "Q_Noktalar", "Q_NoktaRapor", "Q_YolPlanlari",
                           "Q_YolPlaniNokta", "Q_Bolge", "Q_BolgelerNoktalar", "Q_BolgeRapor"}));
    EXPECT_EQ(veri.Q_Noktalar->RecordCount(), 2);
    EXPECT_EQ(veri.Q_Noktalar->FieldByName("caption").AsString(), "A");
    EXPECT_EQ(veri.Q_NoktaRapor->ParamByName("rapor").Value().toInt(), 1);
    EXPECT_EQ(veri.Q_NoktaRapor->RecordCount(), 1);
    EXPECT_EQ(veri.Q_BolgelerNoktalar->ParamByName("bolgeid").Value().toInt(), 7);
    ASSERT_EQ(veri.Q_BolgelerNoktalar->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(veri.Q_BolgelerNoktalar->FieldByName("enlem").AsFloat(), 1.5);
    // An empty master binds its details to 0 and disables the route-plan items.
    EXPECT_EQ(veri.Q_YolPlaniNokta->ParamByName("plans").Value().toInt(), 0);
    EXPECT_TRUE(veri.Q_YolPlaniNokta->Active());
    // This is ASSERT rather than EXPECT so that the dereference on the next line never reads an
    // empty optional.
    ASSERT_TRUE(tarif.has_value());
    EXPECT_FALSE(*tarif);
}

// Neither olustur() nor DataModuleCreate() is called, so the pairing of data sources to datasets
// needs no database file. For example, Q_BolgelerNoktalar gives mid(2) = "BolgelerNoktalar", so
// its source must be S_BolgelerNoktalar.
TEST_F(VeriModuluTest, DataSourcesAreNamedAfterTheirDatasets)
{
    TD_Kolvetra_Veri veri(kurulum.klasor());
    const QList<Db::DataSource *> kaynaklar
        = {veri.S_Baglanti,    veri.S_Noktalar,      veri.S_Bolge,      veri.S_BolgelerNoktalar,
           veri.S_YolPlanlari, veri.S_YolPlaniNokta, veri.S_NoktaRapor, veri.S_BolgeRapor};
    const QList<Db::Query *> kumeler = tumKumeler(veri);
    for (int i = 0; i < kumeler.size(); ++i) {
        EXPECT_EQ(kaynaklar[i]->DataSet(), kumeler[i]);
        EXPECT_EQ(kaynaklar[i]->objectName(), "S_" + kumeler[i]->objectName().mid(2));
    }
}

// Each broken layout: what is on disk before opening, which datasets must then be open.
struct BozukDosya
{
    // ad becomes the test-name suffix through the name generator given to
    // INSTANTIATE_TEST_SUITE_P, so it must be a valid test identifier.
    const char *ad;
    // hazirla runs before the module is built. It may leave no file at all.
    std::function<void(KurulumVeritabani &)> hazirla;
    // mesajdaGecen is a substring that the thrown DbError message must contain.
    const char *mesajdaGecen;
    // acikKalanlar lists the objectNames still active after the failure, in tumKumeler order.
    QStringList acikKalanlar;
};

class BozukVeritabaniTest : public VeriModuluTest, public ::testing::WithParamInterface<BozukDosya>
{
};

TEST_P(BozukVeritabaniTest, OpeningFailsWithTheLayersMessageAndWritesNothing)
{
    const BozukDosya &durum = GetParam();
    durum.hazirla(kurulum);
    // The file's existence and bytes are captured before opening so they can be compared
    // afterwards. A missing or unreadable file gives an empty array.
    const bool vardi = QFileInfo::exists(kurulum.yol());
    const QByteArray onceki = [&] {
        QFile f(kurulum.yol());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    TD_Kolvetra_Veri veri(kurulum.klasor());
    // FAIL() is fatal and returns from the test, so if opening does not throw, the checks below
    // are skipped. An exception of another type escapes the catch and is reported by gtest.
    try {
        veri.DataModuleCreate();
        FAIL() << "opening must fail";
    } catch (const Db::DbError &e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(durum.mesajdaGecen)))
            << e.message().toStdString();
    }
    QStringList acik;
    for (Db::Query *q : tumKumeler(veri))
        if (q->Active())
            acik << q->objectName();
    // In the yalnizBaglanti and eksikSutun cases the connection table opens before the points
    // fail, so Q_Baglanti must still be listed here.
    EXPECT_EQ(acik, durum.acikKalanlar);
    // The failed open must neither create a missing file nor delete an existing one.
    EXPECT_EQ(QFileInfo::exists(kurulum.yol()), vardi);
    QFile f(kurulum.yol());
    if (vardi && f.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(f.readAll(), onceki);
    }
    // No log, shared-memory or journal file was left beside it either (a file already in
    // log mode makes its own while it is read).
    const bool gunluklu = onceki.size() > 19 && onceki.at(18) == 2;
    for (const char *ek : {"-wal", "-shm", "-journal"})
        if (!gunluklu || QByteArray(ek) == "-journal") {
            EXPECT_FALSE(QFileInfo::exists(kurulum.yol() + ek)) << ek;
        }
    // A command that needs a table then fails with the layer's message too, without a crash.
    EXPECT_THROW(veri.Q_Noktalar->Insert(), Db::DbError);
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, BozukVeritabaniTest,
    ::testing::Values(
        BozukDosya{"dosyaYok", [](KurulumVeritabani &) {}, "kolvetra.db3", {}},
        BozukDosya{"bosDosya",
                   [](KurulumVeritabani &k) {
                       // Opening with WriteOnly creates the file, and it closes when f leaves the
                       // lambda, leaving a zero-byte file.
                       QFile f(k.yol());
                       ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                   },
                   "baglanti",
                   {}},
        BozukDosya{"tablosuz",
                   [](KurulumVeritabani &k) {
                       // Creating and then dropping a table leaves a real database file that holds
                       // no tables.
                       k.calistir({"create table baska (x integer)", "drop table baska"});
                   },
                   "baglanti",
                   {}},
        BozukDosya{"yalnizBaglanti",
                   [](KurulumVeritabani &k) {
                       // The connection table is created with its full column list so that
                       // Q_Baglanti opens, and the next dataset, Q_Noktalar, then fails on the
                       // missing noktalar table.
                       k.calistir({"create table baglanti (id integer primary key, tanimi "
                                   "varchar(150), prg_firmaadi varchar(150), prg_servertipi "
                                   "integer, srv_server varchar(200), srv_database varchar(200), "
                                   "srv_username varchar(200), srv_password varchar(200), "
                                   "srv_port integer, srv_ozelayar varchar(255), srg_sql text, "
                                   "rapor blob, prg_tanimi varchar(200))"});
                   },
                   "noktalar",
                   {"Q_Baglanti"}},
        BozukDosya{"eksikSutun",
                   [](KurulumVeritabani &k) {
                       // An ASSERT inside this lambda returns only from the lambda. The failure is
                       // still recorded, but the test goes on.
                       ASSERT_TRUE(k.olustur());
                       // Only the hint column is removed, so the message must name that column
                       // while Q_Baglanti has already opened.
                       k.calistir({"alter table noktalar drop column hint"});
                   },
                   "hint",
                   {"Q_Baglanti"}},
        BozukDosya{"veritabaniDegil",
                   [](KurulumVeritabani &k) {
                       QFile f(k.yol());
                       ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                       // 4096 bytes of text, which the first dataset's open rejects. The expected
                       // message names that dataset.
                       f.write(QByteArray(4096, 'x'));
                   },
                   "Q_Baglanti",
                   {}}),
    [](const auto &info) { return std::string(info.param.ad); });

// Both a file made by the install step (already in log mode) and one that was moved back to
// the rollback journal are written through the log while open, and keep their mode after.
class GunlukKipiTest : public VeriModuluTest, public ::testing::WithParamInterface<const char *>
{
};

// The test sets the given journal mode through the install connection. While the module is open,
// both its own connection and an outside one must see wal. Once the module is destroyed, the
// original mode must be back and no -wal file may remain.
TEST_P(GunlukKipiTest, TheInstalledFileIsWrittenThroughTheLogWhileOpenAndLeftInItsOwnMode)
{
    ASSERT_TRUE(kurulum.olustur());
    const QString kip = QString::fromLatin1(GetParam());
    kurulum.calistir({"pragma journal_mode = " + kip});
    ASSERT_EQ(kurulum.deger("pragma journal_mode").toString(), kip);
    {
        // The module lives only inside this block, so its destruction happens before the checks at
        // the end of the test.
        TD_Kolvetra_Veri veri(kurulum.klasor());
        veri.DataModuleCreate();
        EXPECT_EQ(veri.LocalVeri->JournalMode(), "wal");
        EXPECT_EQ(kurulum.deger("pragma journal_mode").toString(), "wal");
        // Each commit is still synced before the post returns.
        QSqlQuery q(veri.LocalVeri->handle());
        ASSERT_TRUE(q.exec("pragma synchronous") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 2) << "synchronous must stay FULL";
        veri.Q_Noktalar->Append();
        veri.Q_Noktalar->FieldByName("caption").SetValue(QStringLiteral("Kayıt"));
        veri.Q_Noktalar->Post();
        // The row is read through the install's separate connection while the module is still
        // open, so Post must already have committed it.
        EXPECT_EQ(kurulum.deger("select caption from noktalar").toString(), "Kayıt");
    }
    EXPECT_EQ(kurulum.deger("pragma journal_mode").toString(), kip);
    EXPECT_FALSE(QFileInfo::exists(kurulum.yol() + "-wal"));
    EXPECT_EQ(kurulum.deger("select caption from noktalar").toString(), "Kayıt");
}

// wal stands for a file as made by the install step, and delete for one moved back to the rollback
// journal.
INSTANTIATE_TEST_SUITE_P(Kipler, GunlukKipiTest, ::testing::Values("wal", "delete"));

// No database file is needed. The answerer records the dialog's title, instruction, content and
// icon, then clicks OK so that HataGoster returns.
TEST(HataGosterTest, ShowsTheQuestionTaskDialogWithOneOkButton)
{
    KurulumVeritabani kurulum;
    TD_Kolvetra_Veri veri(kurulum.klasor());
    QString baslik, talimat, icerik;
    Ui::TaskDialogIcon simge = Ui::TaskDialogIcon::None;
    int butonlar = -1;
    Ui::TaskDialog::setAnswerer([&](Ui::TaskDialog &d) {
        baslik = d.windowTitle();
        talimat = d.instruction();
        icerik = d.content();
        simge = d.icon();
        // Every QPushButton child is counted, so a count of 1 means the OK button is the only
        // button.
        butonlar = int(d.findChildren<QPushButton *>().size());
        d.okButton()->click();
    });
    veri.HataGoster("Parametre Hatası", "Bu sorgu tanımı için 1 adet parametre olması gerekli.");
    // The answerer is reset so that no later dialog calls this lambda after its captured locals
    // are gone.
    Ui::TaskDialog::setAnswerer({});
    EXPECT_EQ(baslik, "Ostrala Rapor Yönetim Sistemi");
    EXPECT_EQ(talimat, "Parametre Hatası");
    EXPECT_EQ(icerik, "Bu sorgu tanımı için 1 adet parametre olması gerekli.");
    EXPECT_EQ(simge, Ui::TaskDialogIcon::Question);
    EXPECT_EQ(butonlar, 1);
}

// Each pair is joined by a comma with '.' as the decimal separator. A null reads as 0, whole
// numbers lose their fraction (180.0 gives "180"), and 1/3 is written to 15 significant digits.
TEST(KonumYazisiTest, PointSeparatorAndZeroForEmpty)
{
    struct Durum
    {
        QVariant a, b;
        const char *beklenen;
    };
    const Durum durumlar[] = {
        {39.925533, 32.866287, "39.925533,32.866287"},
        {-0.5, 180.0, "-0.5,180"},
        {QVariant(), QVariant(), "0,0"},
        {41.0, QVariant(), "41,0"},
        {1.0 / 3.0, 2.0, "0.333333333333333,2"},
    };
    // The Turkish default locale uses a decimal comma, so formatting that followed the locale
    // would produce "39,925533" and fail.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    for (const Durum &d : durumlar)
        EXPECT_EQ(TD_Kolvetra_Veri::KonumYazisi(d.a, d.b), d.beklenen);
    // EXPECT_EQ failures do not return, so the default locale is always restored here.
    QLocale::setDefault(QLocale::c());
}

} // namespace
