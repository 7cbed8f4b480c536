// Running the reports linked to points and regions against real servers on loopback
// (PostgreSQL, MariaDB, Firebird), SQLite files and SQLite through ODBC: the submenus'
// entries, which link a name runs, the parameter bound as text, the prepared pages, and
// every way a run is refused or fails.
#include "tests/reports/RaporOrtami.h"
#include "tests/store/KurulumVeritabani.h"
#include "tests/store/SunucuOrtami.h"
#include "tests/support/SilentServer.h"

#include "platform/db/BackgroundOpening.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateXml.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/ribbon/Ribbon.h"
#include "platform/ui/ribbon/RibbonItem.h"
#include "reports/RaporCalistir.h"
#include "reports/RaporNesneleri.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <map>

using namespace Kolvetra;

namespace {

// Registers the shared server environment once, at static initialisation. GoogleTest takes
// ownership and sets it up before any test runs, and tests borrow a server by name through al.
SunucuOrtami *sunucular
    = static_cast<SunucuOrtami *>(::testing::AddGlobalTestEnvironment(new SunucuOrtami));

// A small template: a title and one line per row of the "Kolvetra" dataset.
QByteArray KucukSablon()
{
    // One title memo and two memos per row of dataset "Kolvetra" make the prepared texts come out
    // as the title, then name and price for each row: "Ürün listesi", "Armut", "7", "Elma", "12".
    // The Preview element asks for page-width zoom and a maximized window, which are checked
    // against the recorded options.
    return QByteArrayLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<KolvetraReport version="1" name="Urunler">
 <Dataset name="Kolvetra"/>
 <Preview zoomMode="pageWidth" maximized="1"/>
 <Page name="Page1" paper="9" width="210" height="297" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10">
  <Band kind="title" name="Baslik" height="8">
   <Memo name="baslik" left="0" top="0" width="100" height="8">Ürün listesi</Memo>
  </Band>
  <Band kind="masterData" name="Satir" height="6" dataset="Kolvetra">
   <Memo name="ad" left="0" top="0" width="80" height="6">[Kolvetra."ad"]</Memo>
   <Memo name="fiyat" left="90" top="0" width="30" height="6">[Kolvetra."fiyat"]</Memo>
  </Band>
 </Page>
</KolvetraReport>
)");
}

// The texts of the prepared pages, in order.
QStringList Metinler(const PreparedReport &r)
{
    // Only Text items are kept, page by page and item by item, so the assertions compare plain
    // sequences whatever the layout.
    QStringList out;
    for (const PreparedPage &p : r.pages)
        for (const PreparedItem &i : p.items)
            if (i.kind == PreparedItem::Text)
                out << i.text;
    return out;
}

// One definition as stored in baglanti.
struct Tanim
{
    // By default a definition is of type 5 (the SQLite file type in the server matrix) and has no
    // server. Its query has the single parameter :kod and orders by name, and it carries the small
    // template. Tests change only the fields they vary.
    QString tanimi;
    int tip = 5;
    QString server, database, user, password;
    int port = 0;
    QString ozelayar;
    QString sql = QStringLiteral("select ad, fiyat from urun where kod = :kod order by ad");
    QByteArray rapor = KucukSablon();
};

// An installed layout with a point (id 1) and a region (id 1), the data module opened on it,
// the shared report objects and the runner, whose preview is recorded.
class CalistirmaOrtami
{
public:
    CalistirmaOrtami()
    {
        // Redirects the user key store before anything reads it, and makes the work folder the
        // runner writes into. For refused runs, the tests check that the file is absent from that
        // folder.
        RaporOrtami::KullaniciAnahtari();
        QDir(kurulum.klasor()).mkpath(QStringLiteral("Kolvetra/Temp"));
    }

    // Creates the database with the definitions and links, then opens the data module.
    void kur(const QList<Tanim> &tanimlar, const QList<std::pair<int, QString>> &noktaBaglari,
             const QList<std::pair<int, QString>> &bolgeBaglari = {})
    {
        // One point and one region, each with id 1, are seeded. Every link written below points at
        // them.
        ASSERT_TRUE(kurulum.olustur());
        kurulum.calistir({QStringLiteral("insert into noktalar (id, caption, indexm) values (1, "
                                         "'Depo', 0)"),
                          QStringLiteral("insert into bolgeler (id, tanimi, indexm) values (1, "
                                         "'Merkez', 0)")});
        {
            // Definitions are written through a separate named connection with bound values, so
            // texts and template bytes reach the file unchanged. A null template is bound as a
            // typed null blob, which differs from an empty one. The inner scope ends before
            // removeDatabase, so no copy of the connection is still alive at that point.
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("kur_tanim"));
            db.setDatabaseName(kurulum.yol());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const Tanim &t : tanimlar) {
                q.prepare(QStringLiteral(
                    "insert into baglanti (tanimi, prg_servertipi, srv_server, srv_database, "
                    "srv_username, srv_password, srv_port, srv_ozelayar, srg_sql, rapor) values "
                    "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                for (const QVariant &v :
                     {QVariant(t.tanimi), QVariant(t.tip), QVariant(t.server), QVariant(t.database),
                      QVariant(t.user), QVariant(t.password), QVariant(t.port),
                      QVariant(t.ozelayar), QVariant(t.sql),
                      t.rapor.isNull() ? QVariant(QMetaType::fromType<QByteArray>())
                                       : QVariant(t.rapor)})
                    q.addBindValue(v);
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            // Links are inserted in list order, and the tests read that order back as the dataset
            // order in RecNo values and menu entries. Link ids refer to definitions by position,
            // the first definition being id 1.
            for (const auto &[id, deger] : noktaBaglari) {
                q.prepare(QStringLiteral(
                    "insert into noktarapor (raporid, parametredegeri, noktaid) values (?, ?, 1)"));
                q.addBindValue(id);
                q.addBindValue(deger);
                ASSERT_TRUE(q.exec());
            }
            for (const auto &[id, deger] : bolgeBaglari) {
                q.prepare(QStringLiteral(
                    "insert into bolgerapor (raporid, parametre, bolgeid) values (?, ?, 1)"));
                q.addBindValue(id);
                q.addBindValue(deger);
                ASSERT_TRUE(q.exec());
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("kur_tanim"));
        // The data module and the report objects are built before the runner, which takes both.
        // The preview is replaced by a recorder, so no window opens and each run's prepared report
        // and options can be checked.
        veri = std::make_unique<TD_Kolvetra_Veri>(kurulum.klasor());
        veri->DataModuleCreate();
        nesneler = std::make_unique<RaporNesneleri>(kurulum.klasor());
        calistir = std::make_unique<RaporCalistir>(*veri, *nesneler, &pencere);
        calistir->OnizlemeGoster = [this](const PreparedReport &r, const ReportPreviewOptions &o) {
            ++onizlemeler;
            sonSecenekler = o;
            sonRapor = r;
        };
    }

    // Runs a report by name from the point links and returns false when the run is refused or
    // fails.
    bool noktaRaporu(const QString &ad)
    {
        return calistir->Calistir(ad, calistir->NoktaBaglantilari());
    }

    QString calismaDosyasi() const { return nesneler->CalismaDosyasi(); }

    KurulumVeritabani kurulum;
    QWidget pencere;
    std::unique_ptr<TD_Kolvetra_Veri> veri;
    std::unique_ptr<RaporNesneleri> nesneler;
    std::unique_ptr<RaporCalistir> calistir;
    int onizlemeler = 0;
    ReportPreviewOptions sonSecenekler;
    PreparedReport sonRapor;
};

// The rows every server holds: two products of kod A, one of kod B.
const char *const UrunSatirlari[] = {"insert into urun (kod, ad, fiyat) values ('A', 'Elma', 12)",
                                     "insert into urun (kod, ad, fiyat) values ('A', 'Armut', 7)",
                                     "insert into urun (kod, ad, fiyat) values ('B', 'Kiraz', 30)"};

struct SunucuTipi
{
    const char *ad;
    int kod;
};

// --- the server matrix ------------------------------------------------------------------

class SunucuMatrisi : public ::testing::TestWithParam<SunucuTipi>
{
protected:
    // Codes 5 and 10 need no server: a SQLite file is made in the install folder and used directly
    // for 5, and through an ODBC connection string for 10. The other codes borrow a loopback
    // server, skip when the environment gives a reason, and fail when it reports an error. Their
    // products table is prepared through a Db::Connection with the same provider as the
    // definition.
    void SetUp() override
    {
        const SunucuTipi p = GetParam();
        tanim.tanimi = QStringLiteral("Ürünler");
        tanim.tip = p.kod;
        if (p.kod == 5 || p.kod == 10) {
            const QString dosya = ortam.kurulum.dir.filePath(QStringLiteral("urunler.db3"));
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                            QStringLiteral("kur_urun"));
                db.setDatabaseName(dosya);
                ASSERT_TRUE(db.open());
                hazirla(db);
            }
            QSqlDatabase::removeDatabase(QStringLiteral("kur_urun"));
            tanim.database
                = p.kod == 5 ? dosya : QStringLiteral("DRIVER={SQLite3};Database=") + dosya;
            return;
        }
        TestSunucusu *sunucu = sunucular->al(p.ad);
        if (!sunucu->atlamaNedeni.isEmpty())
            GTEST_SKIP() << sunucu->atlamaNedeni.toStdString();
        ASSERT_TRUE(sunucu->hata.isEmpty()) << sunucu->hata.toStdString();
        const SunucuBilgisi &b = sunucu->bilgi;
        tanim.server = QStringLiteral("127.0.0.1");
        tanim.database = b.veritabani;
        tanim.user = b.kullanici;
        tanim.password = b.sifre;
        tanim.port = b.port;
        Db::Connection c;
        c.SetProviderName(Db::Connection::providerNames().at(p.kod));
        c.SetServer(tanim.server);
        c.SetDatabase(b.veritabani);
        c.SetUsername(b.kullanici);
        c.SetPassword(b.sifre);
        c.SetPort(b.port);
        c.Open();
        hazirla(c.handle());
    }

    // The drop may fail when the table does not exist yet, so its result is ignored. Recreating
    // the table gives every run the same three rows, even on a server shared by several tests.
    void hazirla(const QSqlDatabase &db)
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("drop table urun"));
        ASSERT_TRUE(q.exec(
            QStringLiteral("create table urun (kod varchar(40), ad varchar(40), fiyat integer)")))
            << q.lastError().text().toStdString();
        for (const char *s : UrunSatirlari)
            ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << q.lastError().text().toStdString();
    }

    CalistirmaOrtami ortam;
    Tanim tanim;
};

// Both entries named "Ürünler" are listed, but running by name takes the first link, value A,
// giving two products sorted by name. RecNo 1 shows the link dataset was left on that link.
TEST_P(SunucuMatrisi, ALinkRunsItsDefinitionWithItsValueAndThePagesHoldTheRows)
{
    // The point is linked twice to the same definition: both entries run the first link.
    ortam.kur({tanim}, {{1, QStringLiteral("A")}, {1, QStringLiteral("B")}});
    if (::testing::Test::HasFatalFailure())
        return;
    DiyalogYakalayici diyalog;
    EXPECT_EQ(RaporCalistir::RaporAdlari(*ortam.veri->Q_NoktaRapor, QStringLiteral("raportanimi")),
              (QStringList{"Ürünler", "Ürünler"}));
    ASSERT_TRUE(ortam.noktaRaporu(QStringLiteral("Ürünler"))) << diyalog.hepsi().toStdString();
    EXPECT_TRUE(diyalog.talimatlar.isEmpty()) << diyalog.hepsi().toStdString();
    EXPECT_EQ(ortam.onizlemeler, 1);
    EXPECT_EQ(Metinler(ortam.sonRapor), (QStringList{"Ürün listesi", "Armut", "7", "Elma", "12"}));
    EXPECT_EQ(ortam.sonSecenekler.zoomMode, ReportPreviewOptions::PageWidth);
    EXPECT_TRUE(ortam.sonSecenekler.maximized);
    EXPECT_EQ(ortam.nesneler->Veri->ProviderName(),
              Db::Connection::providerNames().at(GetParam().kod));
    // The link stays on the one that ran, the definitions list on its definition.
    EXPECT_EQ(ortam.veri->Q_NoktaRapor->RecNo(), 1);
    EXPECT_EQ(ortam.veri->Q_Baglanti->FieldByName(QStringLiteral("tanimi")).AsString(),
              QStringLiteral("Ürünler"));

    // Values with quotes, semicolons and SQL are bound as text: they match no row and change
    // nothing on the server.
    for (const char *deger : {"A' or '1'='1", "A'; delete from urun; --", "B\" or 1=1 --"}) {
        // Single quotes are doubled only to write the update, so the stored parameter is exactly
        // the value text. The link dataset is closed and reopened to read the new value. Only the
        // title prints, so the value matched no kod as a literal.
        ortam.kurulum.calistir(
            {QStringLiteral("update noktarapor set parametredegeri = '%1' "
                            "where id = 1")
                 .arg(QString::fromUtf8(deger).replace(u'\'', QStringLiteral("''")))});
        ortam.veri->Q_NoktaRapor->Close();
        ortam.veri->Q_NoktaRapor->Open();
        ASSERT_TRUE(ortam.noktaRaporu(QStringLiteral("Ürünler"))) << diyalog.hepsi().toStdString();
        EXPECT_EQ(Metinler(ortam.sonRapor), QStringList{"Ürün listesi"}) << deger;
    }
    // Value B must still return its one row, which shows that none of the earlier values removed
    // rows.
    ortam.kurulum.calistir(
        {QStringLiteral("update noktarapor set parametredegeri = 'B' where id = 1")});
    ortam.veri->Q_NoktaRapor->Close();
    ortam.veri->Q_NoktaRapor->Open();
    ASSERT_TRUE(ortam.noktaRaporu(QStringLiteral("Ürünler")));
    EXPECT_EQ(Metinler(ortam.sonRapor), (QStringList{"Ürün listesi", "Kiraz", "30"}))
        << "the server still holds its rows";
    EXPECT_TRUE(diyalog.talimatlar.isEmpty()) << diyalog.hepsi().toStdString();
}

// Tests are named after the server, with code 3 named Firebird. The SQLite and ODBC cases run on a
// local file.
INSTANTIATE_TEST_SUITE_P(Sunucular, SunucuMatrisi,
                         ::testing::Values(SunucuTipi{"PostgreSQL", 4}, SunucuTipi{"MySQL", 2},
                                           SunucuTipi{"InterBase", 3}, SunucuTipi{"SQLite", 5},
                                           SunucuTipi{"ODBC", 10}),
                         [](const auto &info) {
                             return std::string(info.param.kod == 3 ? "Firebird" : info.param.ad);
                         });

// --- runs on SQLite files ----------------------------------------------------------------

class RaporCalistirTest : public ::testing::Test
{
protected:
    // A definition over a SQLite file holding the products.
    Tanim sqliteTanimi(const QString &tanimi)
    {
        // The products file is made only on the first call in a test, so several definitions share
        // it. EXPECT is used instead of ASSERT because this function returns a value.
        const QString dosya = ortam.kurulum.dir.filePath(QStringLiteral("urunler.db3"));
        if (!QFileInfo::exists(dosya)) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                            QStringLiteral("kur_urun"));
                db.setDatabaseName(dosya);
                EXPECT_TRUE(db.open());
                QSqlQuery q(db);
                EXPECT_TRUE(q.exec(QStringLiteral(
                    "create table urun (kod varchar(40), ad varchar(40), fiyat integer)")));
                for (const char *s : UrunSatirlari)
                    EXPECT_TRUE(q.exec(QString::fromUtf8(s)));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("kur_urun"));
        }
        Tanim t;
        t.tanimi = tanimi;
        t.database = dosya;
        return t;
    }

    CalistirmaOrtami ortam;
};

TEST_F(RaporCalistirTest, TheSubmenusListTheLinksInDatasetOrderAndRunTheChosenEntry)
{
    // Beta is inserted first, so it is id 1 and Alfa id 2. The point links are Beta A, a missing
    // id 9, Alfa B and Beta B; the region links are Alfa B and Beta A.
    Tanim b = sqliteTanimi(QStringLiteral("Beta"));
    Tanim a = sqliteTanimi(QStringLiteral("Alfa"));
    // Point links: Beta, a deleted definition (id 9), Alfa, Beta again.
    ortam.kur({b, a},
              {{1, QStringLiteral("A")},
               {9, QStringLiteral("A")},
               {2, QStringLiteral("B")},
               {1, QStringLiteral("B")}},
              {{2, QStringLiteral("B")}, {1, QStringLiteral("A")}});
    DiyalogYakalayici diyalog;
    Platform::Ribbon serit;
    // Builds the ribbon items that the test opens and clicks, each list placed inside its submenu.
    for (const auto &[ad, tur] : {std::pair{"A_NoktaRaporlar", Platform::RibbonItemKind::List},
                                  std::pair{"A_RaporuAc", Platform::RibbonItemKind::SubMenu},
                                  std::pair{"A_BolgeRapor", Platform::RibbonItemKind::List},
                                  std::pair{"A_BolgeRaporlar", Platform::RibbonItemKind::SubMenu}})
        serit.addItem(tur, QString::fromLatin1(ad), QString::fromLatin1(ad));
    serit.item(QStringLiteral("A_RaporuAc"))
        ->addChild(serit.item(QStringLiteral("A_NoktaRaporlar")));
    serit.item(QStringLiteral("A_BolgeRaporlar"))
        ->addChild(serit.item(QStringLiteral("A_BolgeRapor")));
    ortam.calistir->SeritBagla(&serit);

    Platform::RibbonItem *noktaListesi = serit.item(QStringLiteral("A_NoktaRaporlar"));
    Platform::RibbonItem *bolgeListesi = serit.item(QStringLiteral("A_BolgeRapor"));
    EXPECT_TRUE(noktaListesi->items().isEmpty()) << "filled only when the submenu opens";
    QMenu *menu = serit.item(QStringLiteral("A_RaporuAc"))->menu();
    // Opening the submenu fills its list. The link to the missing definition gives an empty entry,
    // and Beta appears twice. Filling walks the link dataset and leaves it on the last record
    // (RecNo 4).
    menu->popup({0, 0});
    EXPECT_EQ(noktaListesi->items(), (QStringList{"Beta", "", "Alfa", "Beta"}));
    EXPECT_EQ(ortam.veri->Q_NoktaRapor->RecNo(), 4) << "left on the last link";
    // The entries are named by the definitions, with no numbers and no check mark, and can
    // be pressed through the accessibility interface.
    const QList<QAction *> girdiler = menu->actions();
    ASSERT_EQ(girdiler.size(), 4);
    EXPECT_FALSE(girdiler[2]->isCheckable());
    QAccessibleInterface *menuErisim = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(menuErisim, nullptr);
    ASSERT_EQ(menuErisim->childCount(), 4);
    QStringList adlar;
    for (int i = 0; i < 4; ++i) {
        adlar << menuErisim->child(i)->text(QAccessible::Name);
        EXPECT_EQ(menuErisim->child(i)->role(), QAccessible::MenuItem);
    }
    EXPECT_EQ(adlar, (QStringList{"Beta", "", "Alfa", "Beta"}));
    // Pressing entry 2 through accessibility runs Alfa with value B. The press may be handled
    // later, so the test waits up to 10 s for the preview.
    menuErisim->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(QTest::qWaitFor([&] { return ortam.onizlemeler == 1; }, 10000));
    EXPECT_EQ(Metinler(ortam.sonRapor), (QStringList{"Ürün listesi", "Kiraz", "30"}));
    menu->close();
    ortam.onizlemeler = 0;
    // Closing the report connection lets the next check show that the empty entry connects to
    // nothing.
    ortam.nesneler->Veri->Close();

    // The empty entry runs nothing: no connection, no dialog, no preview.
    noktaListesi->clickItem(1);
    EXPECT_EQ(ortam.onizlemeler, 0);
    EXPECT_FALSE(ortam.nesneler->Veri->Connected());
    EXPECT_TRUE(diyalog.talimatlar.isEmpty());
    // The second "Beta" runs the first Beta link (value A).
    noktaListesi->clickItem(3);
    EXPECT_EQ(ortam.onizlemeler, 1);
    EXPECT_EQ(Metinler(ortam.sonRapor), (QStringList{"Ürün listesi", "Armut", "7", "Elma", "12"}));
    EXPECT_EQ(ortam.veri->Q_NoktaRapor->RecNo(), 1);

    // The region list runs from Q_BolgeRapor alone and marks the chosen entry.
    serit.item(QStringLiteral("A_BolgeRaporlar"))->click();
    EXPECT_EQ(bolgeListesi->items(), (QStringList{"Alfa", "Beta"}));
    bolgeListesi->clickItem(0);
    EXPECT_EQ(ortam.onizlemeler, 2);
    EXPECT_EQ(Metinler(ortam.sonRapor), (QStringList{"Ürün listesi", "Kiraz", "30"}));
    EXPECT_EQ(bolgeListesi->itemIndex(), 0);
    ASSERT_EQ(bolgeListesi->itemActions().size(), 2);
    EXPECT_TRUE(bolgeListesi->itemActions()[0]->isChecked());
    EXPECT_TRUE(diyalog.talimatlar.isEmpty()) << diyalog.hepsi().toStdString();
}

// Names match exactly: a different case, a trailing space, an empty name or an unknown one each
// refuse without connecting, showing a dialog or writing the work file.
TEST_F(RaporCalistirTest, ANameNoLinkCarriesRunsNothing)
{
    ortam.kur({sqliteTanimi(QStringLiteral("Alfa"))}, {{1, QStringLiteral("A")}});
    DiyalogYakalayici diyalog;
    for (const char *ad : {"alfa", "Alfa ", "", "Beta"})
        EXPECT_FALSE(ortam.noktaRaporu(QString::fromUtf8(ad))) << ad;
    EXPECT_EQ(ortam.onizlemeler, 0);
    EXPECT_FALSE(ortam.nesneler->Veri->Connected());
    EXPECT_TRUE(diyalog.talimatlar.isEmpty());
    EXPECT_FALSE(QFile::exists(ortam.calismaDosyasi()));
}

// A query with no parameter and one with two are both refused with the same message. The
// connection is already open by then, so the count is checked after connecting but before the work
// file is written.
TEST_F(RaporCalistirTest, AQueryWithoutExactlyOneParameterIsRefusedBeforeAnyFileIsWritten)
{
    Tanim hic = sqliteTanimi(QStringLiteral("Hiç"));
    hic.sql = QStringLiteral("select ad, fiyat from urun where kod = 'A'");
    Tanim iki = sqliteTanimi(QStringLiteral("İki"));
    iki.sql = QStringLiteral("select ad, fiyat from urun where kod = :kod or ad = :ad");
    ortam.kur({hic, iki}, {{1, QStringLiteral("A")}, {2, QStringLiteral("A")}});
    for (const char *ad : {"Hiç", "İki"}) {
        DiyalogYakalayici diyalog;
        EXPECT_FALSE(ortam.noktaRaporu(QString::fromUtf8(ad)));
        EXPECT_EQ(diyalog.talimatlar, QStringList{"Parametre Hatası"}) << ad;
        EXPECT_EQ(diyalog.icerikler,
                  QStringList{"Bu sorgu tanımı için 1 adet parametre olması gerekli."});
        EXPECT_TRUE(ortam.nesneler->Veri->Connected()) << "the connection stays open";
    }
    EXPECT_EQ(ortam.onizlemeler, 0);
    EXPECT_FALSE(QFile::exists(ortam.calismaDosyasi()));
}

// The cases are a cut-off template, bytes that are not XML, well-formed XML with another root
// element, a syntax error and a missing table. Template faults report that the template could not
// be loaded. Query faults report the failed open or name the table.
TEST_F(RaporCalistirTest, ABadTemplateOrAFailingQueryShowsTheErrorAndNoPreview)
{
    const QByteArray iyi = KucukSablon();
    struct Durum
    {
        const char *tanimi;
        QByteArray rapor;
        const char *sql;
        const char *mesajda;
    };
    const Durum durumlar[] = {
        {"Kesik", iyi.left(iyi.size() / 2), nullptr, "Rapor şablonu yüklenemedi"},
        {"XML değil", QByteArrayLiteral("PK\x03\x04 bu bir xml değil"), nullptr,
         "Rapor şablonu yüklenemedi"},
        {"Yabancı",
         QByteArrayLiteral("<?xml version=\"1.0\"?><TfrxReport Version=\"4.0\"><TfrxReportPage "
                           "Name=\"Page1\"/></TfrxReport>"),
         nullptr, "Rapor şablonu yüklenemedi"},
        {"Sözdizimi", iyi, "select ad, fiyat frm urun where kod = :kod", "açılamadı"},
        {"Tablo yok", iyi, "select ad from yok_boyle where kod = :kod", "yok_boyle"},
    };
    QList<Tanim> tanimlar;
    QList<std::pair<int, QString>> baglar;
    for (const Durum &d : durumlar) {
        Tanim t = sqliteTanimi(QString::fromUtf8(d.tanimi));
        t.rapor = d.rapor;
        if (d.sql)
            t.sql = QString::fromUtf8(d.sql);
        tanimlar << t;
        // The id is the list size after appending, so the first definition is linked as 1.
        baglar << std::pair{int(tanimlar.size()), QStringLiteral("A")};
    }
    ortam.kur(tanimlar, baglar);
    for (const Durum &d : durumlar) {
        DiyalogYakalayici diyalog;
        EXPECT_FALSE(ortam.noktaRaporu(QString::fromUtf8(d.tanimi))) << d.tanimi;
        ASSERT_EQ(diyalog.talimatlar, QStringList{"Bir hatayla karşılaşıldı "}) << d.tanimi;
        EXPECT_TRUE(diyalog.icerikler.value(0).contains(QString::fromUtf8(d.mesajda)))
            << d.tanimi << ": " << diyalog.icerikler.value(0).toStdString();
    }
    EXPECT_EQ(ortam.onizlemeler, 0);
    // Nothing of a run is written back: the stored templates are as they were.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ortam.kurulum
                      .deger(QStringLiteral("select rapor from baglanti where id = %1").arg(i + 1))
                      .toByteArray(),
                  durumlar[i].rapor);
}

// A null template previews one empty page of 210 by 297 with default options, and the stored
// template stays null.
TEST_F(RaporCalistirTest, AnEmptyTemplatePreviewsTheDesignersEmptyPage)
{
    Tanim bos = sqliteTanimi(QStringLiteral("Boş"));
    bos.rapor = QByteArray();
    ortam.kur({bos}, {{1, QStringLiteral("A")}});
    DiyalogYakalayici diyalog;
    ASSERT_TRUE(ortam.noktaRaporu(QStringLiteral("Boş"))) << diyalog.hepsi().toStdString();
    ASSERT_EQ(ortam.sonRapor.pages.size(), 1);
    EXPECT_EQ(ortam.sonRapor.pages[0].size, QSizeF(210, 297));
    EXPECT_TRUE(ortam.sonRapor.pages[0].items.isEmpty());
    EXPECT_EQ(ortam.sonSecenekler, ReportPreviewOptions());
    EXPECT_TRUE(ortam.kurulum.deger(QStringLiteral("select rapor from baglanti")).isNull())
        << "the definition keeps its empty template";
}

// Both definitions read the same file, the second through ODBC. Each run sets its provider and
// options anew, and option lines are split at newlines. The third run switches the driver back to
// QSQLITE, so nothing from the ODBC run carries over.
TEST_F(RaporCalistirTest, TwoRunsInARowEachUseTheirOwnProviderAndOptions)
{
    Tanim a = sqliteTanimi(QStringLiteral("Dosya"));
    a.ozelayar = QStringLiteral("QSQLITE_BUSY_TIMEOUT=100\nQSQLITE_ENABLE_REGEXP");
    Tanim b = sqliteTanimi(QStringLiteral("ODBC"));
    b.tip = 10;
    b.database = QStringLiteral("DRIVER={SQLite3};Database=") + a.database;
    b.ozelayar = QStringLiteral("Timeout=1000");
    ortam.kur({a, b}, {{1, QStringLiteral("A")}, {2, QStringLiteral("B")}});
    DiyalogYakalayici diyalog;
    ASSERT_TRUE(ortam.noktaRaporu(QStringLiteral("Dosya"))) << diyalog.hepsi().toStdString();
    EXPECT_EQ(ortam.nesneler->Veri->ProviderName(), QStringLiteral("SQLite"));
    EXPECT_EQ(ortam.nesneler->Veri->SpecificOptions(),
              (QStringList{"QSQLITE_BUSY_TIMEOUT=100", "QSQLITE_ENABLE_REGEXP"}));
    ASSERT_TRUE(ortam.noktaRaporu(QStringLiteral("ODBC"))) << diyalog.hepsi().toStdString();
    EXPECT_EQ(ortam.nesneler->Veri->ProviderName(), QStringLiteral("ODBC"));
    EXPECT_EQ(ortam.nesneler->Veri->SpecificOptions(), QStringList{"Timeout=1000"});
    EXPECT_EQ(ortam.nesneler->Veri->driverName(), QStringLiteral("QODBC"));
    EXPECT_EQ(Metinler(ortam.sonRapor), (QStringList{"Ürün listesi", "Kiraz", "30"}));
    ASSERT_TRUE(ortam.noktaRaporu(QStringLiteral("Dosya")));
    EXPECT_EQ(ortam.nesneler->Veri->driverName(), QStringLiteral("QSQLITE"));
    EXPECT_EQ(Metinler(ortam.sonRapor), (QStringList{"Ürün listesi", "Armut", "7", "Elma", "12"}));
}

// The silent server takes connections but never answers, and connect_timeout=2 bounds the wait.
// The timer can tick only inside a running event loop, so a positive count shows the wait happened
// inside one. The run fails with a PostgreSQL connection message and leaves no connection open.
TEST_F(RaporCalistirTest, AServerThatNeverAnswersIsCutOffWhileTheWindowIsDrawn)
{
    SilentServer sessiz;
    Tanim t;
    t.tanimi = QStringLiteral("Sessiz");
    t.tip = 4;
    t.server = QStringLiteral("127.0.0.1");
    t.database = t.user = t.password = QStringLiteral("x");
    t.port = sessiz.serverPort();
    t.ozelayar = QStringLiteral("connect_timeout=2");
    ortam.kur({t}, {{1, QStringLiteral("A")}});
    DiyalogYakalayici diyalog;
    // Ticks only while an event loop runs: the run itself is the only one here.
    int tik = 0;
    QTimer saat;
    QObject::connect(&saat, &QTimer::timeout, [&tik] { ++tik; });
    saat.start(20);
    EXPECT_FALSE(ortam.noktaRaporu(QStringLiteral("Sessiz")));
    saat.stop();
    EXPECT_GT(tik, 0) << "the event loop ran while the server was waited for";
    EXPECT_GE(sessiz.connections, 1);
    ASSERT_EQ(diyalog.talimatlar, QStringList{"Bir hatayla karşılaşıldı "});
    EXPECT_TRUE(
        diyalog.icerikler[0].contains(QStringLiteral("\"PostgreSQL\" bağlantısı açılamadı")))
        << diyalog.icerikler[0].toStdString();
    EXPECT_FALSE(ortam.nesneler->Veri->Connected());
    EXPECT_EQ(ortam.onizlemeler, 0);
}

// Types that cannot be reached here: the vendor's client is missing (the message says what
// to install), or the driver is there and no server answers (its own message).
TEST_F(RaporCalistirTest, TypesWithoutTheirClientOrServerSayWhy)
{
    // Listening and then closing yields a local port on which nothing listens.
    QTcpServer kapali;
    ASSERT_TRUE(kapali.listen(QHostAddress::LocalHost));
    const int bosPort = kapali.serverPort();
    kapali.close();
    struct Durum
    {
        int tip;
        const char *surucu;       // the ODBC driver it needs
        const char *mesajda;      // when that driver is missing
        const char *varsaMesajda; // when it is installed
    };
    // Each entry gives a type code, a fragment of the ODBC driver name looked for among installed
    // drivers, and the expected message fragment for when that driver is missing and for when it
    // is present. Code 7 gets a path to a file that does not exist instead of a database name.
    const Durum durumlar[] = {
        {0, "Oracle", "Oracle Instant Client", "açılamadı"},
        {1, "FreeTDS", "FreeTDS (tdsodbc)", "açılamadı"},
        {6, "DB2", "Db2", "açılamadı"},
        {7, "MDBTools", "mdbtools (odbc-mdbtools)", "açılamadı"},
        {8, "FreeTDS", "FreeTDS (tdsodbc)", "açılamadı"},
        {9, "Advantage", "Advantage", "açılamadı"},
    };
    QList<Tanim> tanimlar;
    QList<std::pair<int, QString>> baglar;
    for (const Durum &d : durumlar) {
        Tanim t;
        t.tanimi = QStringLiteral("Tip %1").arg(d.tip);
        t.tip = d.tip;
        t.server = QStringLiteral("127.0.0.1");
        t.port = bosPort;
        t.database = d.tip == 7 ? ortam.kurulum.dir.filePath(QStringLiteral("yok.mdb"))
                                : QStringLiteral("stok");
        t.user = QStringLiteral("kullanici");
        t.password = QStringLiteral("sifre");
        tanimlar << t;
        baglar << std::pair{int(tanimlar.size()), QStringLiteral("A")};
    }
    ortam.kur(tanimlar, baglar);
    // A driver counts as installed when any installed name contains the fragment, ignoring case,
    // and the expected message is chosen on that. The provider still takes the type's name even
    // though the run fails.
    const QStringList kurulu = Db::installedOdbcDrivers();
    for (const Durum &d : durumlar) {
        bool var = false;
        for (const QString &k : kurulu)
            var |= k.contains(QString::fromLatin1(d.surucu), Qt::CaseInsensitive);
        DiyalogYakalayici diyalog;
        EXPECT_FALSE(ortam.noktaRaporu(QStringLiteral("Tip %1").arg(d.tip)));
        ASSERT_EQ(diyalog.talimatlar, QStringList{"Bir hatayla karşılaşıldı "}) << d.tip;
        const QString beklenen = QString::fromUtf8(var ? d.varsaMesajda : d.mesajda);
        EXPECT_TRUE(diyalog.icerikler[0].contains(beklenen))
            << d.tip << ": " << diyalog.icerikler[0].toStdString();
        EXPECT_EQ(ortam.nesneler->Veri->ProviderName(), Db::Connection::providerNames().at(d.tip));
    }
    EXPECT_EQ(ortam.onizlemeler, 0);
    EXPECT_FALSE(QFile::exists(ortam.calismaDosyasi()));
}

// --- what the user sees from the servers --------------------------------------------------

class SunucuHatalari : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sunucu = sunucular->al("PostgreSQL");
        if (!sunucu->atlamaNedeni.isEmpty())
            GTEST_SKIP() << sunucu->atlamaNedeni.toStdString();
        ASSERT_TRUE(sunucu->hata.isEmpty()) << sunucu->hata.toStdString();
    }

    Tanim pgTanimi(const QString &tanimi)
    {
        const SunucuBilgisi &b = sunucu->bilgi;
        Tanim t;
        t.tanimi = tanimi;
        t.tip = 4;
        t.server = QStringLiteral("127.0.0.1");
        t.database = b.veritabani;
        t.user = b.kullanici;
        t.password = b.sifre;
        t.port = b.port;
        // Casting the parameter gives one row for any link value without needing a table.
        t.sql = QStringLiteral("select cast(:kod as varchar(10)) as ad, 1 as fiyat");
        return t;
    }

    TestSunucusu *sunucu = nullptr;
    CalistirmaOrtami ortam;
};

// A wrong password shows the server's authentication message. The malformed option lines are
// passed on unchanged, and the provider's refusal is shown.
TEST_F(SunucuHatalari, AWrongPasswordAndMalformedOptionsShowTheServersMessage)
{
    Tanim yanlis = pgTanimi(QStringLiteral("Yanlış şifre"));
    yanlis.password = QStringLiteral("yanlış");
    Tanim bozuk = pgTanimi(QStringLiteral("Bozuk ayar"));
    bozuk.ozelayar = QStringLiteral("connect_timeout=abc\nbu satır = ayar değil");
    ortam.kur({yanlis, bozuk}, {{1, QStringLiteral("x")}, {2, QStringLiteral("x")}});
    {
        DiyalogYakalayici diyalog;
        EXPECT_FALSE(ortam.noktaRaporu(QStringLiteral("Yanlış şifre")));
        ASSERT_EQ(diyalog.talimatlar, QStringList{"Bir hatayla karşılaşıldı "});
        EXPECT_TRUE(diyalog.icerikler[0].contains(QStringLiteral("password authentication failed")))
            << diyalog.icerikler[0].toStdString();
    }
    {
        DiyalogYakalayici diyalog;
        EXPECT_FALSE(ortam.noktaRaporu(QStringLiteral("Bozuk ayar")));
        // The lines reach the provider as they were written, and its refusal is shown.
        EXPECT_EQ(ortam.nesneler->Veri->SpecificOptions(),
                  (QStringList{"connect_timeout=abc", "bu satır = ayar değil"}));
        ASSERT_EQ(diyalog.talimatlar, QStringList{"Bir hatayla karşılaşıldı "});
        EXPECT_TRUE(diyalog.icerikler[0].contains(QStringLiteral("PostgreSQL")))
            << diyalog.icerikler[0].toStdString();
    }
    EXPECT_EQ(ortam.onizlemeler, 0);
    EXPECT_FALSE(QFile::exists(ortam.calismaDosyasi()));
}

// A long query on each server that can stop a statement from another connection: its
// definition's query and what tells that the server still runs it.
struct UzunSorgu
{
    const char *sunucu;
    int kod;
    const char *sql;
    const char *calisan;
};

class UzunSorguIptali : public ::testing::TestWithParam<UzunSorgu>
{
protected:
    void SetUp() override
    {
        sunucu = sunucular->al(GetParam().sunucu);
        if (!sunucu->atlamaNedeni.isEmpty())
            GTEST_SKIP() << sunucu->atlamaNedeni.toStdString();
        ASSERT_TRUE(sunucu->hata.isEmpty()) << sunucu->hata.toStdString();
    }

    TestSunucusu *sunucu = nullptr;
    CalistirmaOrtami ortam;
};

// Every 50 ms a timer looks for a visible progress dialog and presses its "İptal" once. The run
// then returns false with a message containing "iptal edildi". After that, the monitoring query on
// the report connection is polled for up to 30 s until no statement of the run is still active.
TEST_P(UzunSorguIptali, ALongQueryShowsItsProgressAndIsCancelledOnTheServer)
{
    const SunucuBilgisi &b = sunucu->bilgi;
    Tanim uzun;
    uzun.tanimi = QStringLiteral("Uzun");
    uzun.tip = GetParam().kod;
    uzun.server = QStringLiteral("127.0.0.1");
    uzun.database = b.veritabani;
    uzun.user = b.kullanici;
    uzun.password = b.sifre;
    uzun.port = b.port;
    uzun.sql = QString::fromUtf8(GetParam().sql);
    ortam.kur({uzun}, {{1, QStringLiteral("uzun sorgu")}});
    DiyalogYakalayici diyalog;
    // The window's event loop runs while the server works: the progress dialog comes up and
    // its "İptal" is pressed.
    bool basildi = false;
    QTimer bak;
    QObject::connect(&bak, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QProgressDialog *>(w);
            if (!basildi && d && d->isVisible()) {
                for (QPushButton *b : d->findChildren<QPushButton *>())
                    if (b->text() == QStringLiteral("İptal")) {
                        basildi = true;
                        b->click();
                    }
            }
        }
    });
    bak.start(50);
    EXPECT_FALSE(ortam.noktaRaporu(QStringLiteral("Uzun")));
    bak.stop();
    EXPECT_TRUE(basildi);
    ASSERT_EQ(diyalog.talimatlar, QStringList{"Bir hatayla karşılaşıldı "});
    EXPECT_TRUE(diyalog.icerikler[0].contains(QStringLiteral("iptal edildi")))
        << diyalog.icerikler[0].toStdString();
    EXPECT_EQ(ortam.onizlemeler, 0);
    // The server has stopped the statement.
    QSqlQuery etkin(ortam.nesneler->Veri->handle());
    auto calisan = [&] {
        EXPECT_TRUE(etkin.exec(QString::fromUtf8(GetParam().calisan)))
            << etkin.lastError().text().toStdString();
        // With no row the count is -1, which never counts as stopped.
        return etkin.next() ? etkin.value(0).toInt() : -1;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return calisan() == 0; }, 30000));
}

// The PostgreSQL query sleeps 600 s. Both monitoring queries leave out their own connection, so
// the count covers only the cancelled statement.
INSTANTIATE_TEST_SUITE_P(
    Sunucular, UzunSorguIptali,
    ::testing::Values(
        UzunSorgu{"PostgreSQL", 4,
                  "select cast(:kod as varchar(10)) || 'x' as ad, 1 as fiyat from pg_sleep(600)",
                  "select count(*) from pg_stat_activity where query like '%pg_sleep(600)%' and "
                  "state = 'active' and pid <> pg_backend_pid()"},
        // Minutes of counting before its one row.
        // The same name as in the server matrix: one Firebird server for the whole suite.
        UzunSorgu{"InterBase", 3,
                  "execute block (kod varchar(10) = :kod) returns (ad varchar(20), fiyat integer) "
                  "as declare i bigint = 0; begin while (i < 5000000000) do i = i + 1; "
                  "ad = kod || 'x'; fiyat = 1; suspend; end",
                  "select count(*) from mon$statements where mon$state = 1 and "
                  "mon$attachment_id <> current_connection"}),
    [](const auto &info) {
        // Uses the same naming as the server matrix: code 3 is shown as Firebird.
        return std::string(info.param.kod == 3 ? "Firebird" : info.param.sunucu);
    });

} // namespace
