// What a background opening shares with its worker thread: the statement to run, the
// result, and the handles a cancel may interrupt while the worker uses them.
#pragma once

#include <QMutex>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVector>
#include <atomic>
#include <vector>

struct sqlite3;

namespace Kolvetra::Db::Internal {

struct OpeningWork
{
    // What to run.
    QString driver, host, database, user, password, options;
    int port = -1;
    QString sql;
    QVariantList values;

    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::atomic<int> rows{0};

    // Guarded by mutex: the result, and the handles a cancel interrupts while they live.
    QMutex mutex;
    QSqlRecord record;
    std::vector<QVector<QVariant>> data;
    QString error;
    qint64 serverSession = -1; // PostgreSQL backend pid, MySQL connection id
    sqlite3 *sqlite = nullptr;
    void *odbcStatement = nullptr;

    // Runs on the worker thread.
    void run();
};

} // namespace Kolvetra::Db::Internal
