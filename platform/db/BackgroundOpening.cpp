// The worker opens its own connection with the settings of the source connection (a
// connection belongs to the thread that made it), runs the statement with its bound values
// and reads the rows, checking for a cancel between rows. A cancel during the statement
// itself goes to the server: PostgreSQL, MySQL and Firebird through the source connection,
// SQLite and ODBC through the worker's own handles, which may be interrupted from another
// thread.
#include "platform/db/BackgroundOpening.h"
#include "platform/db/BackgroundOpeningWork.h"

#include <QAtomicInt>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <sql.h>
#include <sqlite3.h>

namespace Kolvetra::Db {

namespace Internal {

namespace {

QAtomicInt nextWorkerId;

template <typename T> T handleOf(const QVariant &v)
{
    // The drivers give their handles as a QVariant holding the pointer.
    if (!v.isValid() || v.metaType().sizeOf() != int(sizeof(T)))
        return nullptr;
    return *static_cast<const T *>(v.constData());
}

// The statement that gives this connection's session on servers whose statements another
// connection may stop (see BackgroundOpening::cancel); empty for the others.
QString sessionQuery(const QString &driver)
{
    if (driver == u"QPSQL")
        return QStringLiteral("select pg_backend_pid()");
    if (driver == u"QMYSQL")
        return QStringLiteral("select connection_id()");
    if (driver == u"QIBASE")
        return QStringLiteral("select current_connection from rdb$database");
    return {};
}

} // namespace

void OpeningWork::run()
{
    const QString name
        = QStringLiteral("kolvetra_db_worker_%1").arg(nextWorkerId.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setHostName(host);
        db.setDatabaseName(database);
        db.setUserName(user);
        db.setPassword(password);
        db.setPort(port);
        db.setConnectOptions(options);
        auto fail = [&](const QString &text) {
            QMutexLocker lock(&mutex);
            error = text;
        };
        if (!db.open()) {
            fail(db.lastError().text());
        } else if (sql.isEmpty()) {
            // Only the connection was to be tried.
        } else {
            {
                QSqlQuery id(db);
                const QString sessionSql = sessionQuery(driver);
                if (!sessionSql.isEmpty() && id.exec(sessionSql) && id.next()) {
                    QMutexLocker lock(&mutex);
                    serverSession = id.value(0).toLongLong();
                } else if (driver == u"QSQLITE") {
                    QMutexLocker lock(&mutex);
                    sqlite = handleOf<sqlite3 *>(db.driver()->handle());
                }
            }
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(sql)) {
                fail(q.lastError().text());
            } else {
                for (const QVariant &v : values)
                    q.addBindValue(v);
                if (driver == u"QODBC") {
                    QMutexLocker lock(&mutex);
                    odbcStatement = handleOf<void *>(q.result()->handle());
                }
                if (!cancelled && !q.exec()) {
                    fail(q.lastError().text());
                } else if (!cancelled) {
                    const QSqlRecord columns = q.record();
                    std::vector<QVector<QVariant>> read;
                    const int count = columns.count();
                    while (!cancelled && q.next()) {
                        QVector<QVariant> row(count);
                        for (int i = 0; i < count; ++i)
                            row[i] = q.value(i);
                        read.push_back(std::move(row));
                        rows.fetch_add(1, std::memory_order_relaxed);
                    }
                    QMutexLocker lock(&mutex);
                    if (q.lastError().isValid())
                        error = q.lastError().text();
                    record = columns;
                    data = std::move(read);
                }
            }
            QMutexLocker lock(&mutex);
            odbcStatement = nullptr;
            sqlite = nullptr;
            q.finish();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    done = true;
}

} // namespace Internal

BackgroundOpening::BackgroundOpening(const QSqlDatabase &source, const QString &sql,
                                     const QVariantList &values)
    : fWork(std::make_shared<Internal::OpeningWork>())
    , fSource(source)
{
    fWork->driver = source.driverName();
    fWork->host = source.hostName();
    fWork->database = source.databaseName();
    fWork->user = source.userName();
    fWork->password = source.password();
    fWork->port = source.port();
    fWork->options = source.connectOptions();
    fWork->sql = sql;
    fWork->values = values;
}

BackgroundOpening::BackgroundOpening(const QStringList &settings, int port)
    : fWork(std::make_shared<Internal::OpeningWork>())
{
    fWork->driver = settings.value(0);
    fWork->host = settings.value(1);
    fWork->database = settings.value(2);
    fWork->user = settings.value(3);
    fWork->password = settings.value(4);
    fWork->options = settings.value(5);
    fWork->port = port;
}

BackgroundOpening::~BackgroundOpening()
{
    if (!isFinished())
        cancel();
}

void BackgroundOpening::start()
{
    std::shared_ptr<Internal::OpeningWork> work = fWork;
    QThread *thread = QThread::create([work] { work->run(); });
    // The thread object outlives this opening when a cancel left the worker waiting for the
    // server: it goes when the worker ends.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(thread, &QThread::finished, this, [this] {
        if (!fWork->cancelled)
            emit finished();
    });
    auto *timer = new QTimer(this);
    timer->setInterval(100);
    connect(timer, &QTimer::timeout, this, [this] { emit progress(rowsRead()); });
    connect(this, &BackgroundOpening::finished, timer, &QTimer::stop);
    timer->start();
    thread->start();
}

bool BackgroundOpening::isFinished() const
{
    return fWork->done || fWork->cancelled;
}

int BackgroundOpening::rowsRead() const
{
    return fWork->rows.load(std::memory_order_relaxed);
}

bool BackgroundOpening::isCancelled() const
{
    return fWork->cancelled;
}

void BackgroundOpening::cancel()
{
    if (fWork->done || fWork->cancelled.exchange(true))
        return;
    qint64 session;
    {
        QMutexLocker lock(&fWork->mutex);
        session = fWork->serverSession;
        if (fWork->sqlite)
            sqlite3_interrupt(fWork->sqlite);
        if (fWork->odbcStatement)
            SQLCancel(static_cast<SQLHANDLE>(fWork->odbcStatement));
    }
    if (session >= 0 && fSource.isOpen()) {
        // The source connection is on the same server as the same user: it may stop the
        // worker's statement. A failure leaves the server to finish it; its result is dropped.
        QSqlQuery stop(fSource);
        if (fWork->driver == u"QPSQL") {
            stop.prepare(QStringLiteral("select pg_cancel_backend(?)"));
            stop.addBindValue(session);
            stop.exec();
        } else if (fWork->driver == u"QMYSQL") {
            stop.exec(QStringLiteral("kill query %1").arg(session));
        } else if (fWork->driver == u"QIBASE") {
            // Deleting a statement's monitoring row asks the server to cancel it.
            stop.prepare(QStringLiteral("delete from mon$statements where mon$attachment_id = ? "
                                        "and mon$state = 1"));
            stop.addBindValue(session);
            stop.exec();
        }
    }
    emit finished();
}

} // namespace Kolvetra::Db

#include "moc_BackgroundOpening.cpp"
