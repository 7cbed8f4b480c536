// Test helper: an installed layout in a scratch folder, <folder>/Kolvetra/kolvetra.db3 made
// from store/schema.sql by the sqlite3 shell (as the install step does), with rows added
// through plain SQL so the data module under test reads them as a user's file.
#pragma once

#include "tests/support/TestPaths.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

class KurulumVeritabani
{
public:
    KurulumVeritabani() { QDir(dir.path()).mkpath(QStringLiteral("Kolvetra")); }

    QString klasor() const { return dir.path(); }
    QString yol() const { return dir.filePath(QStringLiteral("Kolvetra/kolvetra.db3")); }

    // Creates the database from the schema; false (with a test failure) when it cannot.
    bool olustur()
    {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), yol(),
                                            QStringLiteral(".read ") + TestPaths::sourceDir()
                                                + QStringLiteral("/store/schema.sql")});
        p.waitForFinished(20000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return p.exitCode() == 0;
    }

    // Runs statements on a connection of its own (closed again before returning).
    void calistir(const QStringList &statements)
    {
        const QString name = QStringLiteral("kurulum");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(yol());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            for (const QString &s : statements)
                ASSERT_TRUE(q.exec(s))
                    << s.toStdString() << ": " << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // The first column of the first row of a query, read on a connection of its own.
    QVariant deger(const QString &sql)
    {
        const QString name = QStringLiteral("kurulum_oku");
        QVariant v;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(yol());
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
            if (q.next())
                v = q.value(0);
        }
        QSqlDatabase::removeDatabase(name);
        return v;
    }

    QTemporaryDir dir;
};
