// Test helper: a scratch SQLite file with a small table "kayit" of every field kind, and a
// connection of the database layer on it.
#pragma once

#include "platform/db/Connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

// Each instance owns a fresh file in its own temporary directory, and QTemporaryDir removes both
// with the object. The table starts empty, so the autoincrement ids start at 1.
class SqliteDosyasi
{
public:
    SqliteDosyasi()
    {
        // dir is declared before yol, so the directory already exists here; the file itself is
        // created by the first open in calistir.
        yol = dir.filePath(QStringLiteral("deneme.db3"));
        // The file starts in write-ahead mode unless a test sets another journal mode.
        calistir({QStringLiteral("PRAGMA journal_mode = WAL"),
                  QStringLiteral("create table kayit (id integer primary key autoincrement, "
                                 "sayi integer, kucuk smallint, oran double, evet boolean, "
                                 "ad varchar(5) not null default '', uzun text, veri blob, "
                                 "kod varchar(10) unique)")});
    }

    // Each call opens a connection of its own under a fixed name and removes it afterwards. The
    // handle must leave scope first, because Qt warns when a connection still in use is removed. A
    // failing statement stops the rest and fails the test.
    void calistir(const QStringList &statements)
    {
        const QString name = QStringLiteral("sqlite_dosyasi");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(yol);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString &s : statements)
                ASSERT_TRUE(q.exec(s))
                    << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Returns the first column of the first row, or an invalid QVariant when the query yields no
    // row.
    QVariant deger(const QString &sql)
    {
        const QString name = QStringLiteral("sqlite_dosyasi_oku");
        QVariant v;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(yol);
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
            if (q.next())
                v = q.value(0);
        }
        QSqlDatabase::removeDatabase(name);
        return v;
    }

    // Sets provider, file and options text, then opens the connection; the options default to
    // empty.
    void baglan(Kolvetra::Db::Connection &c, const QString &secenekler = QString())
    {
        c.SetProviderName(QStringLiteral("SQLite"));
        c.SetDatabase(yol);
        c.SetSpecificOptions(secenekler);
        c.Open();
    }

    QTemporaryDir dir;
    QString yol;
};
