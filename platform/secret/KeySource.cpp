// The key file is written whole to a temporary file with mode 0600 (whatever the umask) and
// renamed into place, and checked on every load; the keyring is asked through QtKeychain jobs
// run to completion.
#include "platform/secret/KeySource.h"

#include "platform/secret/SecretError.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <qt6keychain/keychain.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kolvetra::Secret {

namespace {

constexpr int keyBytes = crypto_secretbox_KEYBYTES;

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray randomKey()
{
    if (sodium_init() < 0)
        throw SecretError(QStringLiteral("Şifreleme kitaplığı (libsodium) başlatılamadı."));
    QByteArray key(keyBytes, Qt::Uninitialized);
    randombytes_buf(key.data(), size_t(key.size()));
    return key;
}

} // namespace

namespace {

// Writes a new key to a temporary file beside path and renames it into place unless a key
// file appeared there meanwhile. Returns the key, or an empty array when another file won.
QByteArray createKeyFile(const QString &filePath)
{
    const QByteArray path = QFile::encodeName(filePath);
    QByteArray temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw SecretError(
            QStringLiteral("Anahtar dosyası oluşturulamadı: %1 (%2)").arg(filePath, systemError()));
    const QByteArray key = randomKey();
    const bool written = ::fchmod(fd, 0600) == 0
                         && ::write(fd, key.constData(), size_t(key.size())) == key.size()
                         && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        const QString reason = systemError();
        ::unlink(temporary.constData());
        throw SecretError(
            QStringLiteral("Anahtar dosyası yazılamadı: %1 (%2)").arg(filePath, reason));
    }
    // No rename over a file another run made meanwhile: that one is the key.
    int moved = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, path.constData(),
                            RENAME_NOREPLACE);
    if (moved != 0 && errno == EINVAL) // a file system without that rename
        moved = ::link(temporary.constData(), path.constData());
    const int renameError = errno;
    if (moved != 0 || QFile::exists(QFile::decodeName(temporary)))
        ::unlink(temporary.constData());
    if (moved != 0) {
        if (renameError == EEXIST)
            return QByteArray();
        errno = renameError;
        throw SecretError(QStringLiteral("Anahtar dosyası yerine konamadı: %1 (%2)")
                              .arg(filePath, systemError()));
    }
    const int dir = ::open(QFile::encodeName(QFileInfo(filePath).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return key;
}

// Moves a damaged key file out of the way, keeping it for whoever wants to look at it.
void setAside(const QString &filePath)
{
    const QString aside
        = filePath + QStringLiteral(".bozuk-")
          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (::rename(QFile::encodeName(filePath).constData(), QFile::encodeName(aside).constData())
        != 0)
        throw SecretError(QStringLiteral("Bozuk anahtar dosyası kenara ayrılamadı: %1 (%2)")
                              .arg(filePath, systemError()));
    reportOnce(QStringLiteral("Anahtar dosyası bozuktu (boş ya da eksik yazılmış); kullanılmadı "
                              "ve %1 adıyla kenara ayrıldı. Yeni bir anahtar oluşturuldu: eski "
                              "anahtarla korunmuş şifreler okunamaz, yeniden girilmeleri gerekir.")
                   .arg(aside));
}

} // namespace

bool KeyFile::holdsKey() const
{
    return !m_key.isEmpty() || QFileInfo::exists(m_path);
}

QByteArray KeyFile::key()
{
    if (!m_key.isEmpty())
        return m_key;
    const QByteArray path = QFile::encodeName(m_path);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (errno != ENOENT)
                throw SecretError(QStringLiteral("Anahtar dosyası açılamadı: %1 (%2)")
                                      .arg(m_path, systemError()));
            m_key = createKeyFile(m_path);
            if (!m_key.isEmpty())
                return m_key;
            continue; // another run made it first: read that one
        }
        struct stat st = {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            throw SecretError(
                QStringLiteral("Anahtar dosyası düzgün bir dosya değil: %1").arg(m_path));
        }
        if (st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
            ::close(fd);
            throw SecretError(
                QStringLiteral("Anahtar dosyası başka kullanıcılara açık; kullanılmadı: %1 "
                               "(yalnızca sahibi okuyabilmeli, kip 0600)")
                    .arg(m_path));
        }
        QByteArray key(keyBytes + 1, Qt::Uninitialized);
        const ssize_t n = ::read(fd, key.data(), size_t(key.size()));
        ::close(fd);
        if (n == keyBytes) {
            key.resize(keyBytes);
            m_key = key;
            return m_key;
        }
        if (n < 0)
            throw SecretError(
                QStringLiteral("Anahtar dosyası okunamadı: %1 (%2)").arg(m_path, systemError()));
        setAside(m_path);
    }
    throw SecretError(QStringLiteral("Anahtar dosyası elde edilemedi: %1").arg(m_path));
}

bool KeyringKey::sessionHasKeyring()
{
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

QByteArray KeyringKey::key()
{
    if (!m_key.isEmpty())
        return m_key;
    if (!sessionHasKeyring())
        throw SecretError(QStringLiteral("Masaüstü anahtar zinciri bu oturumda yok."));
    // Runs a keychain job to its end, or gives up after a few seconds.
    auto run = [](QKeychain::Job &job) {
        QEventLoop loop;
        QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        job.setAutoDelete(false);
        job.start();
        loop.exec();
    };
    QKeychain::ReadPasswordJob read(m_service);
    read.setKey(m_account);
    run(read);
    if (read.error() == QKeychain::NoError && read.binaryData().size() == keyBytes) {
        m_key = read.binaryData();
        return m_key;
    }
    if (read.error() != QKeychain::EntryNotFound)
        throw SecretError(
            QStringLiteral("Anahtar zinciri yanıt vermedi: %1").arg(read.errorString()));
    const QByteArray key = randomKey();
    QKeychain::WritePasswordJob write(m_service);
    write.setKey(m_account);
    write.setBinaryData(key);
    run(write);
    if (write.error() != QKeychain::NoError)
        throw SecretError(
            QStringLiteral("Anahtar zincirine yazılamadı: %1").arg(write.errorString()));
    m_key = key;
    return m_key;
}

} // namespace Kolvetra::Secret
