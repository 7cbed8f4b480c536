// Layout of a protected value: marker, then base64 of nonce (24 bytes) and secretbox
// ciphertext. The plaintext starts with one byte naming its encoding: the Turkish
// single-byte code page when every character fits (so Turkish passwords stay short), UTF-8
// otherwise.
#include "platform/secret/SecretStore.h"

#include "platform/secret/SecretError.h"

#include <QDir>
#include <QStandardPaths>
#include <sodium.h>

namespace Kolvetra::Secret {

namespace {

constexpr char singleByte = 1;
constexpr char utf8 = 2;

// The six letters where the Turkish code page differs from Latin-1 in 0xA0..0xFF.
struct Turkish
{
    char16_t letter;
    unsigned char code;
};
constexpr Turkish turkish[]
    = {{u'Ğ', 0xD0}, {u'İ', 0xDD}, {u'Ş', 0xDE}, {u'ğ', 0xF0}, {u'ı', 0xFD}, {u'ş', 0xFE}};

bool encodeSingleByte(const QString &text, QByteArray *out)
{
    out->reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        int code = -1;
        for (const Turkish &t : turkish)
            if (t.letter == u)
                code = t.code;
        if (code < 0 && (u < 0x80 || (u >= 0xA0 && u <= 0xFF))) {
            code = u;
            for (const Turkish &t : turkish)
                if (t.code == u)
                    return false; // a Latin-1 letter the code page replaced
        }
        if (code < 0)
            return false;
        out->append(char(code));
    }
    return true;
}

QString decodeSingleByte(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const unsigned char code = static_cast<unsigned char>(b);
        char16_t u = code;
        for (const Turkish &t : turkish)
            if (t.code == code)
                u = t.letter;
        out.append(QChar(u));
    }
    return out;
}

void initSodium()
{
    if (sodium_init() < 0)
        throw SecretError(QStringLiteral("Şifreleme kitaplığı (libsodium) başlatılamadı."));
}

} // namespace

SecretStore::SecretStore(std::shared_ptr<KeySource> keys)
    : m_keys(std::move(keys))
{}

SecretStore &SecretStore::forCurrentUser()
{
    static SecretStore store = [] {
        const QString file
            = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                  .filePath(QStringLiteral("Dunel Software/Kolvetra/anahtar"));
        if (KeyringKey::sessionHasKeyring()) {
            auto keyring = std::make_shared<KeyringKey>(QStringLiteral("Dunel Software Kolvetra"),
                                                        QStringLiteral("sifre-anahtari"));
            try {
                keyring->key();
                return SecretStore(keyring);
            } catch (const SecretError &) {
                // No keyring answers in this session: the user's key file serves instead.
            }
        }
        return SecretStore(std::make_shared<KeyFile>(file));
    }();
    return store;
}

bool SecretStore::isProtected(const QString &stored)
{
    return stored.startsWith(marker());
}

QString SecretStore::protect(const QString &plain) const
{
    if (plain.isEmpty())
        return QString();
    initSodium();
    QByteArray message(1, singleByte);
    QByteArray body;
    if (!encodeSingleByte(plain, &body)) {
        message[0] = utf8;
        body = plain.toUtf8();
    }
    message += body;
    const QByteArray key = m_keys->key();
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          size_t(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(message.data(), size_t(message.size()));
    return marker() + QString::fromLatin1(sealed.toBase64());
}

QString SecretStore::unprotect(const QString &stored) const
{
    if (!isProtected(stored))
        return stored;
    initSodium();
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(marker().size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray sealed = decoded.decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (!decoded || sealed.size() <= overhead)
        throw SecretError(QStringLiteral("Korumalı şifre bozuk; çözülemedi."));
    const QByteArray key = m_keys->key();
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                   reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        throw SecretError(QStringLiteral("Korumalı şifre çözülemedi: değer bozulmuş ya da başka "
                                         "bir kullanıcının anahtarıyla korunmuş."));
    const char encoding = message.at(0);
    const QByteArray body = message.mid(1);
    sodium_memzero(message.data(), size_t(message.size()));
    if (encoding == singleByte)
        return decodeSingleByte(body);
    if (encoding == utf8)
        return QString::fromUtf8(body);
    throw SecretError(QStringLiteral("Korumalı şifrenin biçimi tanınmadı."));
}

} // namespace Kolvetra::Secret
