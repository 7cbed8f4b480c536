// Opening external report connections by server type: real PostgreSQL, MariaDB and
// Firebird servers on loopback, SQLite through unixODBC, the providers whose driver is
// missing, and the connection settings each use leaves behind.
#include "tests/store/SunucuOrtami.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/TaskDialog.h"
#include "store/TD_Kolvetra_Veri.h"

#include <QProcess>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace Kolvetra;

namespace {

// Registered during static initialization, so gtest owns the environment and calls its TearDown
// after all tests, stopping every server al started.
SunucuOrtami *sunucular
    = static_cast<SunucuOrtami *>(::testing::AddGlobalTestEnvironment(new SunucuOrtami));

// ad is the key given to SunucuOrtami::al, and kod is the server-type code passed to
// Baglantikontrol.
struct Saglayici
{
    const char *ad;
    int kod;
    const char *tablo; // DDL of the test table on that server
};

class SunucuTest : public ::testing::TestWithParam<Saglayici>
{
protected:
    // The first test of a type starts its server and later tests reuse it. If the package is
    // missing, every test of that type is skipped; if it failed to start, every test of that type
    // fails.
    void SetUp() override
    {
        sunucu = sunucular->al(GetParam().ad);
        if (!sunucu->atlamaNedeni.isEmpty())
            GTEST_SKIP() << sunucu->atlamaNedeni.toStdString();
        ASSERT_TRUE(sunucu->hata.isEmpty()) << sunucu->hata.toStdString();
    }

    // Connects to loopback with the database, user and port of the running server and an empty
    // options text; only the password varies between tests.
    bool baglan(const QString &sifre)
    {
        const SunucuBilgisi &b = sunucu->bilgi;
        return veri.Baglantikontrol(ver, QStringLiteral("127.0.0.1"), b.veritabani, b.kullanici,
                                    sifre, QString(), GetParam().kod, b.port);
    }

    TestSunucusu *sunucu = nullptr;
    QTemporaryDir klasor;
    // Declared after klasor because members are built in declaration order and veri needs the
    // scratch path.
    TD_Kolvetra_Veri veri{klasor.path()};
    Db::Connection ver;
};

TEST_P(SunucuTest, OpensWritesAndRunsAOneParameterQuery)
{
    DiyalogYakalayici diyalog;
    ASSERT_TRUE(baglan(sunucu->bilgi.sifre)) << diyalog.icerikler.join('\n').toStdString();
    EXPECT_TRUE(ver.Connected());
    {
        QSqlQuery ddl(ver.handle());
        // The result is ignored: the table does not exist on the first run, and a leftover one
        // would make the create below fail.
        ddl.exec(QStringLiteral("drop table deneme"));
        ASSERT_TRUE(ddl.exec(QString::fromLatin1(GetParam().tablo)))
            << ddl.lastError().text().toStdString();
    }
    Db::Query tablo;
    tablo.SetConnection(&ver);
    tablo.SetSQL(QStringLiteral("select * from deneme"));
    tablo.Open();
    QList<int> anahtarlar;
    const QStringList adlar
        = {QStringLiteral("bir"), QStringLiteral("iki şğüİ"), QStringLiteral("üç")};
    // Adds three rows. After each Post the id field holds the key the server generated, and it is
    // read before the next Append.
    for (int i = 0; i < adlar.size(); ++i) {
        tablo.Append();
        tablo.FieldByName(QStringLiteral("ad")).SetValue(adlar[i]);
        tablo.FieldByName(QStringLiteral("sayi")).SetValue(i + 1);
        tablo.FieldByName(QStringLiteral("oran")).SetValue(0.5 * (i + 1));
        tablo.Post();
        anahtarlar << tablo.FieldByName(QStringLiteral("id")).AsInteger();
    }
    EXPECT_GT(anahtarlar[0], 0);
    EXPECT_LT(anahtarlar[0], anahtarlar[1]);
    EXPECT_LT(anahtarlar[1], anahtarlar[2]);
    EXPECT_EQ(int(tablo.FieldByName(QStringLiteral("ad")).Kind()), int(Db::FieldKind::Text));
    // Drivers give the width in bytes of their character set (20 to 80 here): the server's
    // own check refuses a longer text, nothing is cut.
    EXPECT_GE(tablo.FieldByName(QStringLiteral("ad")).Size(), 20);
    // A 25-character name exceeds varchar(20), so Post throws DbError and the dataset stays in
    // Insert until Cancel drops the row.
    tablo.Append();
    EXPECT_THROW(
        {
            tablo.FieldByName(QStringLiteral("ad")).SetValue(QString(25, u'x'));
            tablo.Post();
        },
        Db::DbError);
    EXPECT_EQ(tablo.State(), Db::DatasetState::Insert);
    tablo.Cancel();
    EXPECT_EQ(int(tablo.FieldByName(QStringLiteral("oran")).Kind()), int(Db::FieldKind::Real));
    // Update and delete by key.
    ASSERT_TRUE(tablo.Locate(QStringLiteral("id"), anahtarlar[0]));
    tablo.Edit();
    tablo.FieldByName(QStringLiteral("oran")).SetValue(9.25);
    tablo.Post();
    ASSERT_TRUE(tablo.Locate(QStringLiteral("id"), anahtarlar[2]));
    tablo.Delete();
    tablo.Close();

    // A report query: one parameter, bound as text (compared with a number or a text).
    Db::Query sanal;
    sanal.SetConnection(&ver);
    struct Durum
    {
        QString sql;
        QString deger;
        QString ad;
        double oran;
    };
    // In the first case :yorum inside a line comment is no parameter, and the text "2" compared
    // with sayi finds the second row, oran 0.5*2 = 1.0. In the second, :yorum in a block comment
    // and ':x' in quotes are not parameters, and the first row is found with its updated oran
    // 9.25.
    const Durum durumlar[] = {
        {QStringLiteral("select ad, oran from deneme -- :yorum\n where sayi = :p"),
         QStringLiteral("2"), adlar[1], 1.0},
        {QStringLiteral("select ad, oran from deneme /* :yorum */ where ad = :p and ':x' <> ad"),
         adlar[0], adlar[0], 9.25},
    };
    for (const Durum &d : durumlar) {
        sanal.SetSQL(d.sql);
        ASSERT_EQ(sanal.ParamCount(), 1);
        sanal.ParamByName(QStringLiteral("p")).SetAsString(d.deger);
        sanal.Open();
        ASSERT_EQ(sanal.RecordCount(), 1) << d.deger.toStdString();
        EXPECT_EQ(sanal.FieldByName(QStringLiteral("ad")).AsString(), d.ad);
        EXPECT_DOUBLE_EQ(sanal.FieldByName(QStringLiteral("oran")).AsFloat(), d.oran);
    }
    // sayi 3 belonged to the deleted third row, so the same query now returns nothing.
    sanal.SetSQL(durumlar[0].sql);
    sanal.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("3"));
    sanal.Open();
    EXPECT_EQ(sanal.RecordCount(), 0) << "the deleted row is gone";
    EXPECT_TRUE(diyalog.talimatlar.isEmpty());
}

TEST_P(SunucuTest, AWrongPasswordShowsTheErrorAndLeavesTheConnectionClosed)
{
    DiyalogYakalayici diyalog;
    // A wrong password must give exactly one dialog with the general instruction and a non-empty
    // content text.
    EXPECT_FALSE(baglan(QStringLiteral("yanlış")));
    EXPECT_FALSE(ver.Connected());
    ASSERT_EQ(diyalog.talimatlar, QStringList{QStringLiteral("Bir hatayla karşılaşıldı ")});
    EXPECT_FALSE(diyalog.icerikler.value(0).isEmpty());
    // The right password then works on the same connection object.
    EXPECT_TRUE(baglan(sunucu->bilgi.sifre)) << diyalog.icerikler.join('\n').toStdString();
}

// ad "InterBase" makes al start Firebird, since any unmatched name does. The name generator
// likewise shows kod 3 as Firebird in test names.
INSTANTIATE_TEST_SUITE_P(
    Sunucular, SunucuTest,
    ::testing::Values(
        Saglayici{"PostgreSQL", 4,
                  "create table deneme (id serial primary key, ad varchar(20), sayi integer, oran "
                  "double precision)"},
        Saglayici{
            "MySQL", 2,
            "create table deneme (id integer auto_increment primary key, ad varchar(20), sayi "
            "integer, oran double)"},
        Saglayici{
            "InterBase", 3,
            "create table deneme (id integer generated by default as identity primary key, ad "
            "varchar(20), sayi integer, oran double precision)"}),
    [](const auto &info) { return std::string(info.param.kod == 3 ? "Firebird" : info.param.ad); });

// On PostgreSQL a "?" in single-quoted text reaches the server; one anywhere else would be
// taken by the driver for a placeholder of its own, so the query is refused with a clear
// error instead of running with other values than written.
TEST(PostgresSoruIsaretiTest, QuotedMarksWorkAndOthersAreRefusedClearly)
{
    TestSunucusu *sunucu = sunucular->al("PostgreSQL");
    if (!sunucu->atlamaNedeni.isEmpty())
        GTEST_SKIP() << sunucu->atlamaNedeni.toStdString();
    ASSERT_TRUE(sunucu->hata.isEmpty()) << sunucu->hata.toStdString();
    QTemporaryDir klasor;
    TD_Kolvetra_Veri veri{klasor.path()};
    Db::Connection ver;
    DiyalogYakalayici diyalog;
    const SunucuBilgisi &b = sunucu->bilgi;
    ASSERT_TRUE(veri.Baglantikontrol(ver, QStringLiteral("127.0.0.1"), b.veritabani, b.kullanici,
                                     b.sifre, QString(), 4, b.port))
        << diyalog.icerikler.join('\n').toStdString();

    Db::Query q;
    q.SetConnection(&ver);
    // A '?' inside single quotes reaches the server unchanged, and one inside the bound value is
    // data, not a placeholder, so b is "x?y".
    q.SetSQL(QStringLiteral("select 'ne?' as a, 'x' || :p as b"));
    q.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("?y"));
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("a")).AsString(), "ne?");
    EXPECT_EQ(q.FieldByName(QStringLiteral("b")).AsString(), "x?y");
    q.Close();

    for (const char *sql : {"select 1 as \"ne?\" where :p = 'x'", "select 'a' ?? :p",
                            "select $$a?b$$ as a where :p = 'x'"}) {
        q.SetSQL(QString::fromUtf8(sql));
        q.ParamByName(QStringLiteral("p")).SetAsString(QStringLiteral("x"));
        try {
            q.Open();
            ADD_FAILURE() << sql << " ran";
        } catch (const Db::DbError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("PostgreSQL sürücüsü")))
                << e.message().toStdString();
        }
        EXPECT_FALSE(q.Active()) << sql;
    }
}

class BaglantikontrolTest : public ::testing::Test
{
protected:
    QTemporaryDir klasor;
    TD_Kolvetra_Veri veri{klasor.path()};
    Db::Connection ver;
};

TEST_F(BaglantikontrolTest, SQLiteThroughOdbcIsARealConnection)
{
    DiyalogYakalayici diyalog;
    const QString dosya = klasor.filePath(QStringLiteral("odbc.db3"));
    {
        Db::Connection yerel;
        yerel.SetProviderName(QStringLiteral("SQLite"));
        yerel.SetDatabase(QStringLiteral(":memory:"));
        yerel.Open();
    }
    // The file is made by the ODBC driver itself on first connect.
    ASSERT_TRUE(veri.Baglantikontrol(ver, QString(),
                                     QStringLiteral("DRIVER={SQLite3};Database=") + dosya,
                                     QString(), QString(), QString(), 10, 0))
        << diyalog.icerikler.join('\n').toStdString();
    // Code 10 with a connection string as the database opens through Qt's ODBC driver.
    EXPECT_EQ(ver.driverName(), QStringLiteral("QODBC"));
    QSqlQuery ddl(ver.handle());
    ASSERT_TRUE(
        ddl.exec(QStringLiteral("create table t (id integer primary key, ad varchar(20))")));
    ASSERT_TRUE(ddl.exec(QStringLiteral("insert into t (ad) values ('bir'), ('iki')")));
    Db::Query q;
    q.SetConnection(&ver);
    q.SetSQL(QStringLiteral("select * from t where ad = :ad"));
    q.ParamByName(QStringLiteral("ad")).SetAsString(QStringLiteral("iki"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    // An integer primary key takes 1 and 2 in insert order, so the second row has id 2.
    EXPECT_EQ(q.FieldByName(QStringLiteral("id")).AsInteger(), 2);
    q.Edit();
    q.FieldByName(QStringLiteral("ad")).SetValue(QStringLiteral("İKİ"));
    q.Post();
    // Read back on a plain query to show that Post wrote through ODBC and that the Turkish
    // capitals survived.
    ASSERT_TRUE(ddl.exec(QStringLiteral("select ad from t where id = 2")) && ddl.next());
    EXPECT_EQ(ddl.value(0).toString(), QStringLiteral("İKİ"));
}

TEST_F(BaglantikontrolTest, EachTypeSetsItsProviderAndAnUnknownCodeKeepsThePreviousOne)
{
    DiyalogYakalayici diyalog;
    // Indexed by code: beklenen[kod] is the provider each code 0 to 10 must set, even when the
    // connection itself fails.
    const QStringList beklenen
        = {"Oracle", "SQL Server", "MySQL", "InterBase", "PostgreSQL", "SQLite",
           "DB2",    "Access",     "ASE",   "Advantage", "ODBC"};
    for (int kod = 0; kod <= 10; ++kod) {
        veri.Baglantikontrol(ver, QStringLiteral("127.0.0.1"), QStringLiteral("yok"), QString(),
                             QString(), QString(), kod, 1);
        EXPECT_EQ(ver.ProviderName(), beklenen[kod]) << kod;
    }
    // Code 5 opens an in-memory SQLite database. The unknown code 11 then still succeeds, because
    // the provider already set is kept.
    veri.Baglantikontrol(ver, QString(), QStringLiteral(":memory:"), QString(), QString(),
                         QString(), 5, 0);
    EXPECT_TRUE(ver.Connected());
    EXPECT_TRUE(veri.Baglantikontrol(ver, QString(), QStringLiteral(":memory:"), QString(),
                                     QString(), QString(), 11, 0));
    EXPECT_EQ(ver.ProviderName(), QStringLiteral("SQLite"));
    // A fresh connection with an unknown code has no provider and fails with a message.
    Db::Connection bos;
    diyalog.talimatlar.clear();
    EXPECT_FALSE(
        veri.Baglantikontrol(bos, QString(), QString(), QString(), QString(), QString(), -1, 0));
    EXPECT_EQ(diyalog.talimatlar.value(0), QStringLiteral("Bir hatayla karşılaşıldı "));
}

TEST_F(BaglantikontrolTest, AProviderWithoutItsDriverSaysWhatToInstall)
{
    // Oracle, DB2 and Advantage need their vendors' ODBC drivers, which are not packaged.
    struct Durum
    {
        int kod;
        const char *kurulacak;
    };
    for (const Durum &d :
         {Durum{0, "Oracle Instant Client"}, Durum{6, "Db2"}, Durum{9, "Advantage"}}) {
        // If an installed ODBC driver name contains the provider name, that case is skipped,
        // because connecting would then not report a missing driver.
        const QStringList kurulu = Db::installedOdbcDrivers();
        bool var = false;
        for (const QString &k : kurulu)
            var |= k.contains(Db::Connection::providerNames()[d.kod], Qt::CaseInsensitive);
        if (var)
            continue; // the vendor's driver is installed here: nothing to report
        DiyalogYakalayici diyalog;
        EXPECT_FALSE(veri.Baglantikontrol(ver, QStringLiteral("127.0.0.1"), QStringLiteral("db"),
                                          QStringLiteral("u"), QStringLiteral("p"), QString(),
                                          d.kod, 0));
        EXPECT_TRUE(diyalog.icerikler.value(0).contains(QString::fromLatin1(d.kurulacak)))
            << diyalog.icerikler.value(0).toStdString();
    }
}

TEST_F(BaglantikontrolTest, SpecificOptionsReplaceTheEarlierListWhole)
{
    DiyalogYakalayici diyalog;
    // The options text is split on both CRLF and LF. The second call below replaces the list
    // instead of adding to it, so the regexp function enabled first is gone on the reopened
    // connection.
    ASSERT_TRUE(veri.Baglantikontrol(
        ver, QString(), QStringLiteral(":memory:"), QString(), QString(),
        QStringLiteral("QSQLITE_BUSY_TIMEOUT=10\r\nQSQLITE_ENABLE_REGEXP\n"), 5, 0));
    EXPECT_EQ(ver.SpecificOptions(),
              (QStringList{"QSQLITE_BUSY_TIMEOUT=10", "QSQLITE_ENABLE_REGEXP"}));
    QSqlQuery q(ver.handle());
    EXPECT_TRUE(q.exec(QStringLiteral("select 'abc' regexp 'b'")));
    ASSERT_TRUE(veri.Baglantikontrol(ver, QString(), QStringLiteral(":memory:"), QString(),
                                     QString(), QStringLiteral("QSQLITE_BUSY_TIMEOUT=20"), 5, 0));
    EXPECT_EQ(ver.SpecificOptions(), QStringList{"QSQLITE_BUSY_TIMEOUT=20"});
    QSqlQuery r(ver.handle());
    EXPECT_FALSE(r.exec(QStringLiteral("select 'abc' regexp 'b'"))) << "the earlier option is gone";
}

TEST_F(BaglantikontrolTest, OdbcConnectionStringsQuoteWhatWouldBreakThem)
{
    struct Durum
    {
        const char *saglayici;
        const char *sunucu, *veritabani, *sifre;
        int port;
        const char *beklenen;
    };
    // A password containing ';', '}' or '=' is wrapped in braces with each '}' doubled. An empty
    // password leaves PWD out, and port 0 leaves PORT out.
    const Durum durumlar[] = {
        {"SQL Server", "10.0.0.5", "Muhasebe", "a;b}c", 1433,
         "DRIVER={FreeTDS};SERVER=10.0.0.5;PORT=1433;DATABASE=Muhasebe;TDS_Version=7.4;UID=sa;PWD={"
         "a;b}}c}"},
        {"ASE", "sybase", "stok", "p", 0,
         "DRIVER={FreeTDS};SERVER=sybase;DATABASE=stok;TDS_Version=5.0;UID=sa;PWD=p"},
        {"Access", "", "/veri/a b.mdb", "", 0, "DRIVER={MDBTools};DBQ=/veri/a b.mdb;UID=sa"},
        {"ODBC", "", "Muhasebe DSN", "x=y", 0, "DSN=Muhasebe DSN;UID=sa;PWD={x=y}"},
    };
    for (const Durum &d : durumlar) {
        Db::Connection c;
        c.SetProviderName(QString::fromLatin1(d.saglayici));
        c.SetServer(QString::fromLatin1(d.sunucu));
        c.SetDatabase(QString::fromLatin1(d.veritabani));
        c.SetUsername(QStringLiteral("sa"));
        c.SetPassword(QString::fromLatin1(d.sifre));
        c.SetPort(d.port);
        EXPECT_EQ(c.odbcConnectionString(), QString::fromLatin1(d.beklenen)) << d.saglayici;
    }
}

} // namespace
