// Maps each provider name onto a Qt SQL driver: SQLite, PostgreSQL, MySQL (MariaDB client)
// and InterBase (Firebird client) natively, the others through unixODBC with the driver
// that reaches them (FreeTDS, mdbtools, or the vendor's own when it is installed).
#include "platform/db/Connection.h"

#include "platform/db/BackgroundOpening.h"
#include "platform/db/BackgroundOpeningWork.h"
#include "platform/db/DbError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <odbcinst.h>

namespace Kolvetra::Db {

namespace {

QAtomicInt nextConnectionId;

QString odbcQuote(const QString &value)
{
    // Values with separators or braces go in braces, a closing brace doubled.
    if (value.contains(u';') || value.contains(u'{') || value.contains(u'}') || value.contains(u'=')
        || value.startsWith(u' ') || value.endsWith(u' '))
        return u'{' + QString(value).replace(u"}"_qs, u"}}"_qs) + u'}';
    return value;
}

} // namespace

QStringList installedOdbcDrivers()
{
    char buffer[8192] = {};
    QStringList names;
    if (!SQLGetInstalledDrivers(buffer, sizeof buffer - 1, nullptr))
        return names;
    // A list of NUL-terminated names ending with an empty one.
    for (const char *p = buffer; *p && p < buffer + sizeof buffer; p += qstrlen(p) + 1)
        names << QString::fromLocal8Bit(p);
    return names;
}

Connection::Connection(QObject *parent)
    : QObject(parent)
    , m_qtName(QStringLiteral("kolvetra_db_%1").arg(nextConnectionId.fetchAndAddRelaxed(1)))
{}

Connection::~Connection()
{
    Close();
}

const QStringList &Connection::providerNames()
{
    static const QStringList names
        = {QStringLiteral("Oracle"),    QStringLiteral("SQL Server"), QStringLiteral("MySQL"),
           QStringLiteral("InterBase"), QStringLiteral("PostgreSQL"), QStringLiteral("SQLite"),
           QStringLiteral("DB2"),       QStringLiteral("Access"),     QStringLiteral("ASE"),
           QStringLiteral("Advantage"), QStringLiteral("ODBC")};
    return names;
}

void Connection::SetProviderName(const QString &name)
{
    m_provider = name;
}

void Connection::SetSpecificOptions(const QString &text)
{
    m_options.clear();
    for (const QString &line : text.split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            m_options << trimmed;
    }
}

bool Connection::Connected() const
{
    return m_open && QSqlDatabase::contains(m_qtName)
           && QSqlDatabase::database(m_qtName, false).isOpen();
}

QSqlDatabase Connection::handle() const
{
    return QSqlDatabase::database(m_qtName, false);
}

SqlDialect Connection::dialect() const
{
    if (m_provider == u"PostgreSQL")
        return SqlDialect::postgres();
    if (m_provider == u"MySQL")
        return SqlDialect::mysql();
    if (m_provider == u"SQLite")
        return SqlDialect::sqlite();
    SqlDialect d;
    d.dollarQuotes = false;
    d.escapeStrings = false;
    d.nestedComments = false;
    d.backticks = false;
    d.brackets = m_provider == u"SQL Server" || m_provider == u"ASE" || m_provider == u"Access";
    return d;
}

QString Connection::driverName() const
{
    if (m_provider == u"SQLite")
        return QStringLiteral("QSQLITE");
    if (m_provider == u"PostgreSQL")
        return QStringLiteral("QPSQL");
    if (m_provider == u"MySQL")
        return QStringLiteral("QMYSQL");
    if (m_provider == u"InterBase")
        return QStringLiteral("QIBASE");
    if (providerNames().contains(m_provider))
        return QStringLiteral("QODBC");
    return QString();
}

void Connection::requireDriver(const QString &driver, const QString &package) const
{
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DbError(QStringLiteral("\"%1\" sağlayıcısının Qt SQL sürücüsü %2 yüklü değil; "
                                     "%3 paketini kurun.")
                          .arg(m_provider, driver, package));
}

QString Connection::odbcDriverFor(const QStringList &candidates, const QString &what) const
{
    const QStringList installed = installedOdbcDrivers();
    for (const QString &want : candidates)
        for (const QString &name : installed)
            if (name.contains(want, Qt::CaseInsensitive))
                return name;
    throw DbError(QStringLiteral("\"%1\" sağlayıcısı için ODBC sürücüsü kurulu değil; %2 "
                                 "kurup unixODBC'ye (odbcinst.ini) tanıtın.")
                      .arg(m_provider, what));
}

QString Connection::odbcConnectionString() const
{
    QStringList parts;
    auto add = [&](const QString &key, const QString &value) {
        if (!value.isEmpty())
            parts << key + u'=' + odbcQuote(value);
    };
    const QString port = m_port > 0 ? QString::number(m_port) : QString();
    if (m_provider == u"ODBC") {
        // The database is a data source name, or a whole connection string.
        if (m_database.contains(u'='))
            parts << m_database;
        else
            add(QStringLiteral("DSN"), m_database);
    } else if (m_provider == u"SQL Server" || m_provider == u"ASE") {
        parts << QStringLiteral("DRIVER={%1}")
                     .arg(odbcDriverFor({QStringLiteral("FreeTDS")},
                                        QStringLiteral("FreeTDS (tdsodbc)")));
        add(QStringLiteral("SERVER"), m_server);
        add(QStringLiteral("PORT"), port);
        add(QStringLiteral("DATABASE"), m_database);
        add(QStringLiteral("TDS_Version"),
            m_provider == u"ASE" ? QStringLiteral("5.0") : QStringLiteral("7.4"));
    } else if (m_provider == u"Access") {
        parts << QStringLiteral("DRIVER={%1}")
                     .arg(odbcDriverFor({QStringLiteral("MDBTools")},
                                        QStringLiteral("mdbtools (odbc-mdbtools)")));
        add(QStringLiteral("DBQ"), m_database);
    } else {
        QStringList names;
        QString what;
        if (m_provider == u"Oracle") {
            names = {QStringLiteral("Oracle")};
            what = QStringLiteral("Oracle Instant Client ODBC sürücüsünü");
        } else if (m_provider == u"DB2") {
            names = {QStringLiteral("DB2")};
            what = QStringLiteral("IBM Db2 ODBC/CLI sürücüsünü");
        } else {
            names = {QStringLiteral("Advantage")};
            what = QStringLiteral("Advantage ODBC sürücüsünü");
        }
        parts << QStringLiteral("DRIVER={%1}").arg(odbcDriverFor(names, what));
        if (m_provider == u"Oracle") {
            add(QStringLiteral("DBQ"),
                m_server.isEmpty()
                    ? m_database
                    : m_server + (port.isEmpty() ? QString() : u':' + port) + u'/' + m_database);
        } else {
            add(QStringLiteral("HOSTNAME"), m_server);
            add(QStringLiteral("PORT"), port);
            add(QStringLiteral("DATABASE"), m_database);
        }
    }
    add(QStringLiteral("UID"), m_username);
    add(QStringLiteral("PWD"), m_password);
    for (const QString &option : m_options)
        if (m_provider != u"ODBC" || !m_database.contains(u'=') || !parts.contains(option))
            parts << option;
    return parts.join(u';');
}

QStringList Connection::qtSettings(int *port) const
{
    const QString driver = driverName();
    *port = -1;
    if (driver == u"QODBC") {
        // Everything goes in the connection string; a server that never answers is given up
        // after the login time-out.
        return {driver,
                QString(),
                odbcConnectionString(),
                QString(),
                QString(),
                QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(DefaultConnectTimeout)};
    }
    QStringList options = m_options;
    auto given = [&options](const QString &prefix) {
        for (const QString &o : options)
            if (o.startsWith(prefix, Qt::CaseInsensitive))
                return true;
        return false;
    };
    if (driver == u"QSQLITE") {
        // "Synchronous=…" is ours (the durability of each commit); the rest go to Qt.
        options.removeIf(
            [](const QString &o) { return o.startsWith(u"Synchronous=", Qt::CaseInsensitive); });
        // A locked file waits a little for the other writer, then fails.
        if (!given(QStringLiteral("QSQLITE_BUSY_TIMEOUT")))
            options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000");
    } else if (driver == u"QPSQL" && !given(QStringLiteral("connect_timeout"))) {
        // Without one, a server that accepts and never answers would be waited for forever.
        options << QStringLiteral("connect_timeout=%1").arg(DefaultConnectTimeout);
    } else if (driver == u"QMYSQL" && !given(QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT"))) {
        options << QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(DefaultConnectTimeout);
    }
    if (m_port > 0)
        *port = m_port;
    return {driver, m_server, m_database, m_username, m_password, options.join(u';')};
}

void Connection::OpenResponsive(const std::function<void(BackgroundOpening &)> &waiter)
{
    const QString driver = driverName();
    // A local file answers at once; a missing driver or provider is told by Open.
    if (!waiter || driver.isEmpty() || driver == u"QSQLITE"
        || !QSqlDatabase::isDriverAvailable(driver)) {
        Open();
        return;
    }
    Close();
    int port = -1;
    const QStringList settings = qtSettings(&port);
    {
        BackgroundOpening trial(settings, port);
        trial.start();
        if (!trial.isFinished())
            waiter(trial);
        if (!trial.isFinished())
            trial.cancel();
        if (trial.isCancelled())
            throw DbError(QStringLiteral("\"%1\" bağlantısı iptal edildi.").arg(m_provider));
        QMutexLocker lock(&trial.fWork->mutex);
        if (!trial.fWork->error.isEmpty())
            throw DbError(QStringLiteral("\"%1\" bağlantısı açılamadı: %2")
                              .arg(m_provider, trial.fWork->error));
    }
    Open();
}

void Connection::Open()
{
    Close();
    const QString driver = driverName();
    if (driver.isEmpty())
        throw DbError(m_provider.isEmpty()
                          ? QStringLiteral("Bağlantının sağlayıcısı belirtilmemiş.")
                          : QStringLiteral("Bilinmeyen sağlayıcı: \"%1\".").arg(m_provider));
    static const QHash<QString, QString> packages
        = {{QStringLiteral("QSQLITE"), QStringLiteral("libqt6sql6-sqlite")},
           {QStringLiteral("QPSQL"), QStringLiteral("libqt6sql6-psql")},
           {QStringLiteral("QMYSQL"), QStringLiteral("libqt6sql6-mysql")},
           {QStringLiteral("QIBASE"), QStringLiteral("libqt6sql6-ibase")},
           {QStringLiteral("QODBC"), QStringLiteral("libqt6sql6-odbc")}};
    requireDriver(driver, packages.value(driver));

    int port = -1;
    const QStringList settings = qtSettings(&port);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, m_qtName);
        db.setHostName(settings.at(1));
        db.setDatabaseName(settings.at(2));
        db.setUserName(settings.at(3));
        db.setPassword(settings.at(4));
        db.setConnectOptions(settings.at(5));
        if (port > 0)
            db.setPort(port);
        bool ok = true;
        QString failure;
        if (driver == u"QSQLITE" && !m_database.isEmpty() && m_database != u":memory:"
            && !QFileInfo::exists(m_database)) {
            ok = false;
            // The file is part of the installed layout: it is never created here.
            failure = QStringLiteral("Veritabanı dosyası bulunamadı: %1").arg(m_database);
        } else if (!db.open()) {
            ok = false;
            failure = QStringLiteral("\"%1\" bağlantısı açılamadı: %2")
                          .arg(m_provider, db.lastError().text());
        } else if (!db.driver()->hasFeature(QSqlDriver::PreparedQueries)) {
            ok = false;
            failure = QStringLiteral("\"%1\" sürücüsü hazırlanmış sorguları desteklemiyor; "
                                     "parametreler metne yazılmaz, bağlantı reddedildi.")
                          .arg(m_provider);
            db.close();
        }
        if (!ok) {
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_qtName);
            throw DbError(failure);
        }
        if (driver == u"QSQLITE") {
            // Each post is its own transaction, on disk when the post returns (FULL), unless
            // the options trade that for speed ("Synchronous=NORMAL": a power cut may then
            // lose the last posts, never the file's consistency).
            QString level = QStringLiteral("FULL");
            for (const QString &o : m_options)
                if (o.startsWith(u"Synchronous=", Qt::CaseInsensitive))
                    level = o.section(u'=', 1).trimmed().toUpper();
            static const QStringList levels = {QStringLiteral("OFF"), QStringLiteral("NORMAL"),
                                               QStringLiteral("FULL"), QStringLiteral("EXTRA")};
            if (!levels.contains(level))
                level = QStringLiteral("FULL");
            QSqlQuery pragma(db);
            pragma.exec(QStringLiteral("PRAGMA synchronous = ") + level);
        }
    }
    m_open = true;
    if (AfterConnect)
        AfterConnect(*this);
}

QString Connection::JournalMode() const
{
    if (driverName() != u"QSQLITE" || !Connected())
        return QString();
    QSqlQuery q(handle());
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        return QString();
    return q.value(0).toString().toLower();
}

bool Connection::UseWriteAheadLog()
{
    const QString before = JournalMode();
    if (before.isEmpty() || before == u"memory")
        return false;
    if (before == u"wal")
        return true;
    QSqlQuery q(handle());
    // SQLite answers with the mode in force afterwards: the old one when it could not switch
    // (no write access to the file or to its folder for the shared-memory file, a lock).
    const bool switched = q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) && q.next()
                          && q.value(0).toString().compare(u"wal", Qt::CaseInsensitive) == 0;
    if (switched)
        m_modeBeforeWal = before;
    return switched;
}

void Connection::Close()
{
    if (!QSqlDatabase::contains(m_qtName))
        return;
    emit aboutToClose();
    {
        QSqlDatabase db = QSqlDatabase::database(m_qtName, false);
        if (!m_modeBeforeWal.isEmpty() && db.isOpen()) {
            // Between runs the file keeps its own mode, so that it still opens for reading
            // from a read-only folder (a log-mode file needs its shared-memory file there).
            // Another connection still on the file keeps it in log mode: no wait for it.
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
            q.exec(QStringLiteral("PRAGMA journal_mode = ") + m_modeBeforeWal);
        }
        m_modeBeforeWal.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase(m_qtName);
    m_open = false;
}

} // namespace Kolvetra::Db

#include "moc_Connection.cpp"
