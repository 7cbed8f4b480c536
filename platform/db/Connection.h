// A connection to one database through a named provider ("SQLite", "PostgreSQL", "MySQL",
// "InterBase", "SQL Server", "ASE", "Access", "Oracle", "DB2", "Advantage", "ODBC"), each
// reached through the Qt SQL driver that serves it on this system.
#pragma once

#include "platform/db/SqlParser.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace Kolvetra::Db {

class BackgroundOpening;

class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    ~Connection() override;

    // The providers this layer knows, in the order of the server-type codes 0 to 10.
    static const QStringList &providerNames();

    QString ProviderName() const { return m_provider; }
    void SetProviderName(const QString &name);
    QString Server() const { return m_server; }
    void SetServer(const QString &server) { m_server = server; }
    QString Database() const { return m_database; }
    void SetDatabase(const QString &database) { m_database = database; }
    QString Username() const { return m_username; }
    void SetUsername(const QString &user) { m_username = user; }
    QString Password() const { return m_password; }
    void SetPassword(const QString &password) { m_password = password; }
    int Port() const { return m_port; }
    // 0 leaves the provider's default port in force.
    void SetPort(int port) { m_port = port; }
    // Provider-specific options, one "name=value" per line; replaces the earlier list whole.
    void SetSpecificOptions(const QString &text);
    QStringList SpecificOptions() const { return m_options; }

    // Opens the connection; raises DbError with the driver's message on failure, and with
    // what to install when the provider's driver is missing. AfterConnect runs once open.
    void Open();
    // Opens like Open; for the providers that reach a server the settings are first tried on
    // a connection of a worker thread while waiter runs this thread's event loop (it returns
    // once the trial has finished and may cancel it), so that a server that is slow or never
    // answers keeps no window from being drawn. A cancel raises DbError.
    void OpenResponsive(const std::function<void(BackgroundOpening &)> &waiter);
    // Seconds a server may take to accept a login, unless the specific options say otherwise.
    static constexpr int DefaultConnectTimeout = 15;
    // Closes the connection and every dataset on it.
    void Close();
    bool Connected() const;

    // SQLite only: moves the open file to write-ahead logging, so that a commit costs one
    // sync of the log instead of the journal's several. Call it only once the file is known
    // to be the one expected (switching writes the file's header). Returns false and keeps
    // the file's mode when the switch is not possible (read-only file or folder, another
    // connection holding it, not SQLite). Close gives the file its earlier mode back.
    bool UseWriteAheadLog();
    // SQLite only: the file's journal mode in lower case ("delete", "wal", …), "" otherwise.
    QString JournalMode() const;

    // Runs after a successful Open.
    std::function<void(Connection &)> AfterConnect;

    // The Qt handle, valid while connected (for the datasets of this layer).
    QSqlDatabase handle() const;
    // How parameters and quoting work on the connected server.
    SqlDialect dialect() const;
    // The Qt driver name and connection parameters Open would use (for tests and messages).
    QString driverName() const;
    QString odbcConnectionString() const;

signals:
    void aboutToClose();

private:
    // The Qt driver, host, database, user, password and connect options Open uses (port set
    // to the port, -1 for the driver's default).
    QStringList qtSettings(int *port) const;
    void requireDriver(const QString &driver, const QString &package) const;
    QString odbcDriverFor(const QStringList &candidates, const QString &what) const;

    QString m_provider;
    QString m_server;
    QString m_database;
    QString m_username;
    QString m_password;
    int m_port = 0;
    QStringList m_options;
    QString m_qtName;
    bool m_open = false;
    // The journal mode the file had before UseWriteAheadLog switched it; empty when not.
    QString m_modeBeforeWal;
};

// The ODBC drivers unixODBC has registered (names of odbcinst.ini's sections).
QStringList installedOdbcDrivers();

} // namespace Kolvetra::Db
