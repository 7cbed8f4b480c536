// The key file is created atomically with O_EXCL and mode 0600 (whatever the umask), and
// checked on every load; the keyring is asked through QtKeychain jobs run to completion.
#include "platform/secret/KeySource.h"

#include "platform/secret/SecretError.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>
#include <cerrno>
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

QByteArray KeyFile::key()
{
    if (!m_key.isEmpty())
        return m_key;
    const QByteArray path = QFile::encodeName(m_path);
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        const QByteArray key = randomKey();
        const bool written = ::fchmod(fd, 0600) == 0
                             && ::write(fd, key.constData(), size_t(key.size())) == key.size()
                             && ::fsync(fd) == 0;
        ::close(fd);
        if (!written) {
            ::unlink(path.constData());
            throw SecretError(
                QStringLiteral("Anahtar dosyası yazılamadı: %1 (%2)").arg(m_path, systemError()));
        }
        m_key = key;
        return m_key;
    }
    if (errno != EEXIST)
        throw SecretError(
            QStringLiteral("Anahtar dosyası oluşturulamadı: %1 (%2)").arg(m_path, systemError()));
    fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        throw SecretError(
            QStringLiteral("Anahtar dosyası açılamadı: %1 (%2)").arg(m_path, systemError()));
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw SecretError(QStringLiteral("Anahtar dosyası düzgün bir dosya değil: %1").arg(m_path));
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
    if (n != keyBytes)
        throw SecretError(QStringLiteral("Anahtar dosyası bozuk: %1").arg(m_path));
    key.resize(keyBytes);
    m_key = key;
    return m_key;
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
