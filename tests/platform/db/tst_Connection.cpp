// Write-ahead logging of SQLite connections: switched on only where the file allows it,
// the file's own mode given back on close, and a file that cannot switch left as it was.
#include "SqliteDosyasi.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

using Kolvetra::Db::Connection;
using Kolvetra::Db::Query;

namespace {

// Gives an empty array when the file cannot be opened; the tests use it to compare the whole file
// before and after.
QByteArray icerik(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct GunlukDurumu
{
    const char *ad;
    const char *ilkKip;     // the file's journal mode before the connection opens
    const char *secenekler; // connection options
    bool baskaOkuyucu;      // another connection holds a read transaction meanwhile
    bool gecer;             // UseWriteAheadLog succeeds
    const char *sonKip;     // the file's mode once the connection has closed
};

class GunlukTest : public ::testing::TestWithParam<GunlukDurumu>
{
};

TEST_P(GunlukTest, SwitchesWhereItCanAndGivesTheModeBackOnClose)
{
    const GunlukDurumu &d = GetParam();
    SqliteDosyasi dosya;
    dosya.calistir({QStringLiteral("PRAGMA journal_mode = ") + QString::fromLatin1(d.ilkKip),
                    QStringLiteral("insert into kayit (sayi, ad) values (1, 'bir')")});
    ASSERT_EQ(dosya.deger("PRAGMA journal_mode").toString(), d.ilkKip);
    // The byte snapshot is taken after the mode change and the insert, but before the layer's
    // connection opens the file.
    const QByteArray onceki = icerik(dosya.yol);

    std::optional<QSqlDatabase> okuyucu;
    std::optional<QSqlQuery> okuma;
    // A begin followed by a read that has returned a row keeps a read transaction open on this
    // separate connection until the commit below.
    if (d.baskaOkuyucu) {
        okuyucu = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("okuyucu"));
        okuyucu->setDatabaseName(dosya.yol);
        ASSERT_TRUE(okuyucu->open());
        okuma.emplace(*okuyucu);
        ASSERT_TRUE(okuma->exec(QStringLiteral("begin")));
        ASSERT_TRUE(okuma->exec(QStringLiteral("select count(*) from kayit")));
        ASSERT_TRUE(okuma->next());
    }

    {
        Connection c;
        dosya.baglan(c, QString::fromLatin1(d.secenekler));
        // The switch fails on a read-only connection, or when another connection is reading and
        // the busy timeout is 0. On failure, JournalMode still reports the file's own mode.
        EXPECT_EQ(c.UseWriteAheadLog(), d.gecer);
        EXPECT_EQ(c.JournalMode(), d.gecer ? "wal" : d.ilkKip);
        // Reading works either way.
        Query q;
        q.SetConnection(&c);
        q.SetSQL(QStringLiteral("select * from kayit"));
        q.Open();
        EXPECT_EQ(q.FieldByName(QStringLiteral("ad")).AsString(), "bir");
        // A failed switch must leave the file's bytes untouched and must not create a log file,
        // even after the open and the read.
        if (!d.gecer) {
            EXPECT_EQ(icerik(dosya.yol), onceki) << "a connection that could not switch wrote";
            EXPECT_FALSE(QFileInfo::exists(dosya.yol + "-wal"));
        }
        q.Close();
        c.Close();
    }
    // The teardown order is required: commit, drop the query, close and drop the handle, and only
    // then remove the named connection.
    if (okuma) {
        okuma->exec(QStringLiteral("commit"));
        okuma.reset();
        okuyucu->close();
        okuyucu.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("okuyucu"));
    }
    // After close the file is back in its starting mode: "delete" stays "delete" even after a
    // successful switch, and a file already in "wal" keeps it. The single row survives in every
    // case.
    EXPECT_EQ(dosya.deger("PRAGMA journal_mode").toString(), d.sonKip);
    EXPECT_EQ(dosya.deger("select count(*) from kayit").toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, GunlukTest,
    ::testing::Values(
        GunlukDurumu{"yazilabilir", "delete", "", false, true, "delete"},
        GunlukDurumu{"zatenGunluklu", "wal", "", false, true, "wal"},
        GunlukDurumu{"saltOkunur", "delete", "QSQLITE_OPEN_READONLY", false, false, "delete"},
        GunlukDurumu{"baskasiOkuyor", "delete", "QSQLITE_BUSY_TIMEOUT=0", true, false, "delete"}),
    [](const auto &info) { return std::string(info.param.ad); });

TEST(GunlukTest, WritesThroughTheLogReachTheFileAndSurviveReopening)
{
    SqliteDosyasi dosya;
    dosya.calistir({QStringLiteral("PRAGMA journal_mode = delete")});
    {
        Connection c;
        dosya.baglan(c);
        // The switch succeeds on a writable file in "delete" mode, so the following post goes
        // through the log.
        ASSERT_TRUE(c.UseWriteAheadLog());
        Query q;
        q.SetConnection(&c);
        q.SetSQL(QStringLiteral("select * from kayit"));
        q.Open();
        q.Append();
        q.FieldByName(QStringLiteral("ad")).SetValue(QStringLiteral("iki"));
        q.Post();
        // Committed while open: another connection sees it through the log.
        EXPECT_EQ(dosya.deger("select ad from kayit").toString(), "iki");
        EXPECT_TRUE(QFileInfo::exists(dosya.yol + "-wal"));
        q.Close();
    }
    // Leaving the block destroys the connection. The log file must then be gone, and the row must
    // be readable from the main file alone.
    EXPECT_FALSE(QFileInfo::exists(dosya.yol + "-wal"));
    EXPECT_EQ(dosya.deger("select ad from kayit").toString(), "iki");
}

TEST(GunlukTest, OnlySqliteHasAJournalMode)
{
    // With a non-SQLite provider and nothing opened, no journal mode is reported and the switch is
    // refused.
    Connection c;
    c.SetProviderName(QStringLiteral("PostgreSQL"));
    EXPECT_EQ(c.JournalMode(), "");
    EXPECT_FALSE(c.UseWriteAheadLog());
}

} // namespace
