/*
 * Builds a benchmark database file by running the sqlite3 command-line tool on the repository's
 * schema script, then fills it through a Qt SQLite connection named "fill" inside one transaction.
 * The named connection is removed at the end, so install can be called again for another file.
 */
#include "bench/support/InstalledDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace InstalledDatabase {

void install(const QString &path, const std::function<void(QSqlDatabase &)> &fill)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    sqlite.start(QStringLiteral("sqlite3"),
                 {path, QStringLiteral(".read " KOLVETRA_SOURCE_DIR "/store/schema.sql")});
    // The tool has one minute to apply the schema. A timeout or a nonzero exit code ends the whole
    // process through qFatal.
    if (!sqlite.waitForFinished(60000) || sqlite.exitCode() != 0)
        qFatal("bench: the schema could not be applied to %s", qPrintable(path));
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        db.transaction();
        fill(db);
        db.commit();
    }
    // The inner block destroys the QSqlDatabase handle first. Qt expects no handle to a connection
    // to be alive when that connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

} // namespace InstalledDatabase
