// A query opened on a second connection of a worker thread, so that the thread that asked
// for it keeps running its event loop: it can show the progress and let the user cancel.
// The worker reads the rows; the dataset takes them over once the work has finished. The
// same worker also tries a connection's settings before the connection itself is opened.
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace Kolvetra::Db {

namespace Internal {
struct OpeningWork;
}

class BackgroundOpening : public QObject
{
    Q_OBJECT
public:
    ~BackgroundOpening() override;

    // True once the worker has finished (rows read, failed or stopped by a cancel).
    bool isFinished() const;
    // Rows read so far.
    int rowsRead() const;
    // Asks the server to stop the statement where the provider allows it (PostgreSQL,
    // MySQL, SQLite, ODBC) and stops reading rows; the opening then counts as finished at
    // once, whatever the worker still waits for (its result is dropped when it ends).
    void cancel();
    bool isCancelled() const;

signals:
    // Raised on the thread that started the opening.
    void finished();
    void progress(int rowsRead);

private:
    friend class Connection;
    friend class Query;
    // A statement run on a second connection with the settings of source.
    BackgroundOpening(const QSqlDatabase &source, const QString &sql, const QVariantList &values);
    // A connection tried with these settings (driver, host, database, user, password, port,
    // options) and closed again; no statement.
    BackgroundOpening(const QStringList &settings, int port);
    void start();

    std::shared_ptr<Internal::OpeningWork> fWork;
    QSqlDatabase fSource;
};

} // namespace Kolvetra::Db
