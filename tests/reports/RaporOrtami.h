// Test helpers of the report windows: a user key of the tests' own (never the developer's
// keyring or key file), and a small SQLite database standing for an external server.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace RaporOrtami {

// Points the current user's secret store at a scratch folder; call before its first use.
inline void KullaniciAnahtari()
{
    static QTemporaryDir ev;
    static const bool hazir = [] {
        qputenv("XDG_DATA_HOME", ev.path().toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        return true;
    }();
    (void)hazir;
}

// An external database file with the table musteri (id, ad, sehir) and three rows.
inline void DisVeritabani(const QString &yol)
{
    const QString ad = QStringLiteral("dis_veritabani");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ad);
        db.setDatabaseName(yol);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const char *s : {"create table musteri (id integer primary key, ad text, sehir text)",
                              "insert into musteri values (1, 'Ayşe', 'İzmir')",
                              "insert into musteri values (2, 'Çağrı', 'Ankara')",
                              "insert into musteri values (3, 'Gül', 'İzmir')"})
            ASSERT_TRUE(q.exec(QString::fromUtf8(s))) << q.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(ad);
}

} // namespace RaporOrtami
