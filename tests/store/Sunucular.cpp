// Each server runs from its own scratch folder with its own configuration: nothing of the
// system's installed instances (their data, ports or sockets) is touched.
#include "Sunucular.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

TestSunucusu::~TestSunucusu() = default;

// Runs one program to completion with stdout and stderr merged. When a user is given and the test
// runs as root, the program goes through runuser so the server tools run under that account. Any
// input is written whole before the write channel closes. A failure to start, a timeout, a crash
// or a non-zero exit all store the command line and the combined output in hata and return false.
bool TestSunucusu::calistir(const QString &program, const QStringList &args, const QString &user,
                            const QByteArray &input, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // Only root can switch accounts; otherwise the program runs as the current user and the user
    // argument has no effect.
    if (!user.isEmpty() && ::geteuid() == 0)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), user, QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    if (!p.waitForStarted(10000)) {
        hata = program + QStringLiteral(" başlatılamadı");
        return false;
    }
    if (!input.isEmpty())
        p.write(input);
    // Closed even when there is no input, so a program that reads stdin sees end of input instead
    // of waiting until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit
        || p.exitCode() != 0) {
        hata = program + u' ' + args.join(u' ') + QStringLiteral(": ")
               + QString::fromLocal8Bit(p.readAll());
        // After a timeout the process may still run; killing it and waiting briefly keeps it from
        // outliving the QProcess.
        p.kill();
        p.waitForFinished(2000);
        return false;
    }
    return true;
}

// Listening on port 0 lets the system pick an unused loopback port. The listener closes when s
// leaves scope, so the server is handed only the number and binds it itself.
int TestSunucusu::bosPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Tries a loopback TCP connect, giving each try up to 200 ms and pausing 50 ms after a failure,
// until one succeeds or timeoutMs has passed. A timeoutMs of zero or less returns false without
// trying.
bool TestSunucusu::portAcik(int port, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(port));
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// --- PostgreSQL ----------------------------------------------------------------------------

bool PostgresSunucusu::baslat()
{
    // Version folders are listed by name in reverse order, and the first one holding initdb wins.
    // With folders 15 and 16, for example, the 16 tools are used.
    const QStringList bins
        = QDir(QStringLiteral("/usr/lib/postgresql"))
              .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &v : bins)
        if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(v))) {
            m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(v);
            break;
        }
    // Only atlamaNedeni is set here and hata stays empty, so callers skip the tests instead of
    // failing them.
    if (m_bin.isEmpty()) {
        atlamaNedeni = QStringLiteral("PostgreSQL sunucusu kurulu değil (postgresql paketi)");
        return false;
    }
    // The PostgreSQL server tools refuse to run as root. Under root they therefore run as
    // postgres, which must own the scratch folder to create the data, log and socket files in it.
    if (::geteuid() == 0) {
        m_user = QStringLiteral("postgres");
        const passwd *pw = ::getpwnam("postgres");
        if (!pw) {
            hata = QStringLiteral("root olarak çalışılıyor ama postgres kullanıcısı yok");
            return false;
        }
        if (::chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            hata = QStringLiteral("geçici klasör postgres kullanıcısına verilemedi");
            return false;
        }
    }
    m_data = m_dir.filePath(QStringLiteral("data"));
    // The database field names the default database that initdb creates, so no separate create
    // step is needed.
    bilgi = {bosPort(), QStringLiteral("kolvetra"), QStringLiteral("gizli şifre"),
             QStringLiteral("postgres")};
    // initdb reads the superuser password from this file. Under root the file is handed to
    // postgres below so that account can read it.
    const QString pwfile = m_dir.filePath(QStringLiteral("pw"));
    {
        QFile f(pwfile);
        f.open(QIODevice::WriteOnly);
        f.write(bilgi.sifre.toUtf8() + '\n');
    }
    if (::geteuid() == 0) {
        const passwd *pw = ::getpwnam("postgres");
        if (::chown(QFile::encodeName(pwfile).constData(), pw->pw_uid, pw->pw_gid) != 0)
            return false;
    }
    if (!calistir(m_bin + QStringLiteral("initdb"),
                  {QStringLiteral("-D"), m_data, QStringLiteral("-U"), bilgi.kullanici,
                   QStringLiteral("--pwfile=") + pwfile, QStringLiteral("--auth-local=trust"),
                   QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"),
                   QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                  m_user))
        return false;
    // -w returns only once the server accepts connections. The free port and -k, which puts the
    // Unix socket in the scratch folder, keep clear of any system instance. fsync is off because
    // the data is discarded.
    return calistir(m_bin + QStringLiteral("pg_ctl"),
                    {QStringLiteral("-D"), m_data, QStringLiteral("-w"), QStringLiteral("-l"),
                     m_dir.filePath(QStringLiteral("log")), QStringLiteral("-o"),
                     QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                         .arg(bilgi.port)
                         .arg(m_dir.path()),
                     QStringLiteral("start")},
                    m_user);
}

// m_data is empty before baslat reaches the data step and after a stop, so the second call
// (TearDown, then the destructor) does nothing. Immediate mode stops without waiting for open
// sessions.
void PostgresSunucusu::durdur()
{
    if (m_data.isEmpty())
        return;
    calistir(m_bin + QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("immediate"),
              QStringLiteral("-w"), QStringLiteral("stop")},
             m_user);
    m_data.clear();
}

// --- MariaDB ---------------------------------------------------------------------------------

bool MariaDbSunucusu::baslat()
{
    // With a path list given, findExecutable searches only /usr/sbin for the server, which is
    // often outside a normal user's PATH.
    const QString mariadbd
        = QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin")});
    const QString install = QStandardPaths::findExecutable(QStringLiteral("mariadb-install-db"));
    const QString client = QStandardPaths::findExecutable(QStringLiteral("mariadb"));
    if (mariadbd.isEmpty() || install.isEmpty() || client.isEmpty()) {
        atlamaNedeni = QStringLiteral("MariaDB sunucusu kurulu değil (mariadb-server paketi)");
        return false;
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    const QString sock = m_dir.filePath(QStringLiteral("sock"));
    // The server runs as the current account: root under root, otherwise the account named by the
    // USER environment variable.
    const QString user
        = ::geteuid() == 0 ? QStringLiteral("root") : QString::fromLocal8Bit(qgetenv("USER"));
    // --no-defaults keeps the system's option files out of the private instance. The root account
    // set up here is the one the client below uses over the socket without a password.
    if (!calistir(install, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                            QStringLiteral("--user=") + user,
                            QStringLiteral("--auth-root-authentication-method=normal"),
                            QStringLiteral("--skip-test-db")}))
        return false;
    bilgi = {bosPort(), QStringLiteral("kolvetra"), QStringLiteral("gizli şifre"),
             QStringLiteral("deneme")};
    // mariadbd stays in the foreground, unlike pg_ctl, so the process is kept in m_surec and
    // stopped through it.
    m_surec = std::make_unique<QProcess>();
    m_surec->setProcessChannelMode(QProcess::MergedChannels);
    m_surec->setStandardOutputFile(m_dir.filePath(QStringLiteral("log")));
    m_surec->start(mariadbd, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                              QStringLiteral("--port=%1").arg(bilgi.port),
                              QStringLiteral("--bind-address=127.0.0.1"),
                              QStringLiteral("--socket=") + sock, QStringLiteral("--user=") + user,
                              QStringLiteral("--pid-file=") + m_dir.filePath(QStringLiteral("pid")),
                              QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
                              QStringLiteral("--skip-log-bin")});
    // A started process is not enough: the port must accept connections within 30 s. Otherwise the
    // last 2000 bytes of the log go into hata.
    if (!m_surec->waitForStarted(10000) || !portAcik(bilgi.port, 30000)) {
        QFile log(m_dir.filePath(QStringLiteral("log")));
        log.open(QIODevice::ReadOnly);
        hata = QStringLiteral("mariadbd açılmadı: ")
               + QString::fromLocal8Bit(log.readAll().right(2000));
        return false;
    }
    const QByteArray sql = QStringLiteral("create user 'kolvetra'@'127.0.0.1' identified by '%1';"
                                          "create user 'kolvetra'@'localhost' identified by '%1';"
                                          "create database deneme character set utf8mb4;"
                                          "grant all on deneme.* to 'kolvetra'@'127.0.0.1';"
                                          "grant all on deneme.* to 'kolvetra'@'localhost';")
                               .arg(bilgi.sifre)
                               .toUtf8();
    // The script goes to the client on stdin, logged in as root over the private socket; its exit
    // code decides baslat's result.
    return calistir(client,
                    {QStringLiteral("--no-defaults"), QStringLiteral("-S"), sock,
                     QStringLiteral("-u"), QStringLiteral("root")},
                    {}, sql);
}

void MariaDbSunucusu::durdur()
{
    if (!m_surec)
        return;
    // terminate asks for a normal shutdown first; kill follows only when it has not ended within
    // 15 s.
    m_surec->terminate();
    if (!m_surec->waitForFinished(15000)) {
        m_surec->kill();
        m_surec->waitForFinished(5000);
    }
    m_surec.reset();
}

// --- Firebird --------------------------------------------------------------------------------

bool FirebirdSunucusu::baslat()
{
    // Fixed paths of the packaged layout. If any of them or isql-fb is absent, the tests are
    // skipped.
    const QString server = QStringLiteral("/usr/sbin/firebird");
    const QString root = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
    const QString security = QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb");
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (!QFile::exists(server) || !QFile::exists(security) || !QDir(root).exists()
        || isql.isEmpty()) {
        atlamaNedeni = QStringLiteral(
            "Firebird sunucusu kurulu değil (firebird3.0-server, firebird3.0-utils paketleri)");
        return false;
    }
    // A root of its own: the installed plug-ins and messages, our configuration and users.
    const QString r = m_dir.filePath(QStringLiteral("fb"));
    // The lock and tmp folders are given to every process through FIREBIRD_LOCK and FIREBIRD_TMP
    // below.
    QDir().mkpath(r + QStringLiteral("/lock"));
    QDir().mkpath(r + QStringLiteral("/tmp"));
    // The packaged read-only parts are linked into the private root. The security database is
    // copied instead, because the user statement below changes it and the installed file must stay
    // untouched.
    for (const char *name : {"intl", "plugins", "lib", "UDF", "firebird.msg", "plugins.conf"})
        QFile::link(root + u'/' + QString::fromLatin1(name), r + u'/' + QString::fromLatin1(name));
    QFile::link(QStringLiteral("/etc/firebird/3.0/fbintl.conf"),
                r + QStringLiteral("/fbintl.conf"));
    if (!QFile::copy(security, r + QStringLiteral("/security3.fdb"))) {
        hata = QStringLiteral("security3.fdb kopyalanamadı");
        return false;
    }
    // Only the owning account may read or write the copy.
    QFile::setPermissions(r + QStringLiteral("/security3.fdb"),
                          QFile::ReadOwner | QFile::WriteOwner);
    // veritabani is a file path in the scratch folder; the file itself is created later through
    // the running server.
    bilgi = {bosPort(), QStringLiteral("SYSDBA"), QStringLiteral("gizli"),
             m_dir.filePath(QStringLiteral("deneme.fdb"))};
    auto yaz = [](const QString &path, const QString &text) {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text.toUtf8());
    };
    yaz(r + QStringLiteral("/firebird.conf"),
        QStringLiteral(
            "RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\nServerMode = Super\n")
            .arg(bilgi.port));
    // The security.db alias points at the copy, and RemoteAccess false keeps it from being opened
    // over the network.
    yaz(r + QStringLiteral("/databases.conf"),
        QStringLiteral("security.db = %1/security3.fdb\n{\n  RemoteAccess = false\n}\n").arg(r));
    // FIREBIRD set to the private root makes isql and the server read the configuration written
    // above instead of the system's.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), r);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), r + QStringLiteral("/lock"));
    env.insert(QStringLiteral("FIREBIRD_TMP"), r + QStringLiteral("/tmp"));
    {
        // Before the server starts, isql works directly on the copied security database and sets
        // the SYSDBA password with the Srp plug-in. Any failure or a 30 s timeout ends baslat with
        // hata set.
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(isql, {QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                       r + QStringLiteral("/security3.fdb")});
        p.write(
            QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp; commit;\n")
                .arg(bilgi.sifre)
                .toUtf8());
        p.closeWriteChannel();
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            hata = QStringLiteral("Firebird kullanıcısı oluşturulamadı: ")
                   + QString::fromLocal8Bit(p.readAll());
            return false;
        }
    }
    // The server runs in the foreground under the private environment, so it is kept in m_surec
    // and stopped through it.
    m_surec = std::make_unique<QProcess>();
    m_surec->setProcessEnvironment(env);
    m_surec->setProcessChannelMode(QProcess::MergedChannels);
    m_surec->setStandardOutputFile(m_dir.filePath(QStringLiteral("log")));
    m_surec->start(server, {});
    if (!m_surec->waitForStarted(10000) || !portAcik(bilgi.port, 20000)) {
        hata = QStringLiteral("Firebird sunucusu açılmadı");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(isql, {});
    p.write(QStringLiteral("create database '127.0.0.1/%1:%2' user 'SYSDBA' password '%3' default "
                           "character set UTF8;\n")
                .arg(bilgi.port)
                .arg(bilgi.veritabani, bilgi.sifre)
                .toUtf8());
    p.closeWriteChannel();
    // Success also requires the database file to exist at the path tests connect to.
    if (!p.waitForFinished(30000) || p.exitCode() != 0 || !QFile::exists(bilgi.veritabani)) {
        hata = QStringLiteral("Firebird veritabanı oluşturulamadı: ")
               + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

void FirebirdSunucusu::durdur()
{
    if (!m_surec)
        return;
    m_surec->terminate();
    // Same two-step stop as MariaDB, with a 10 s grace period before kill.
    if (!m_surec->waitForFinished(10000)) {
        m_surec->kill();
        m_surec->waitForFinished(5000);
    }
    m_surec.reset();
}
