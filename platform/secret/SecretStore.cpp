// Layout of a protected value: marker, the tag of the key source and ":", then base64 of
// nonce (24 bytes) and secretbox ciphertext (values written before tags have none; base64
// holds no ":"). The plaintext starts with one byte naming its encoding: the Turkish
// single-byte code page when every character fits (so Turkish passwords stay short), UTF-8
// otherwise.
#include "platform/secret/SecretStore.h"

#include "platform/secret/SecretError.h"

#include <QDir>
#include <QSet>
#include <QStandardPaths>
#include <sodium.h>

namespace Kolvetra::Secret {

namespace {

// The first plaintext byte: 1 marks the single-byte code page below, 2 marks UTF-8; unprotect
// rejects any other value.
constexpr char singleByte = 1;
constexpr char utf8 = 2;

// The six letters where the Turkish code page differs from Latin-1 in 0xA0..0xFF.
struct Turkish
{
    char16_t letter;
    unsigned char code;
};
// Each entry pairs a letter with its byte; decodeSingleByte reads the same table backwards, so the
// two stay exact inverses.
constexpr Turkish turkish[]
    = {{u'Ğ', 0xD0}, {u'İ', 0xDD}, {u'Ş', 0xDE}, {u'ğ', 0xF0}, {u'ı', 0xFD}, {u'ş', 0xFE}};

// Appends one byte per character and returns true, or returns false at the first character with no
// byte: anything above 0xFF outside the table, 0x80..0x9F, or a Latin-1 letter whose byte the
// table took. For "Şifre" the Ş becomes its table byte and the rest pass as ASCII, while "€"
// fails. On false, out holds a partial prefix, which protect overwrites.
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

// Every byte maps to a character: table bytes to their letters, all others to the code point of
// equal value, so any body decodes without failure.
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

// Called before each use, since libsodium accepts repeated initialisation and signals failure only
// with a negative result.
void initSodium()
{
    if (sodium_init() < 0)
        throw SecretError(QStringLiteral("Şifreleme kitaplığı (libsodium) başlatılamadı."));
}

} // namespace

SecretStore::SecretStore(std::shared_ptr<KeySource> keys)
    : m_keys{std::move(keys)}
{}

SecretStore::SecretStore(KeySources keys)
    : m_keys(std::move(keys))
{}

SecretStore &SecretStore::forCurrentUser()
{
    // Built once on first call. The keyring is asked for its key here, so a keyring that exists
    // but does not answer sends the whole run to the key file.
    static SecretStore store = [] {
        const QString file
            = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                  .filePath(QStringLiteral("Dunel Software/Kolvetra/anahtar"));
        auto keyFile = std::make_shared<KeyFile>(file);
        if (KeyringKey::sessionHasKeyring()) {
            auto keyring = std::make_shared<KeyringKey>(QStringLiteral("Dunel Software Kolvetra"),
                                                        QStringLiteral("sifre-anahtari"));
            try {
                keyring->key();
                // The keyring comes first, so new values are protected with it. The key file stays
                // second so that values it protected earlier still open, and its holdsKey check
                // keeps reading from creating a file that was never there.
                return SecretStore(KeySources{keyring, keyFile});
            } catch (const SecretError &) {
                // No keyring answers in this session: the user's key file serves instead.
            }
        }
        return SecretStore(KeySources{keyFile});
    }();
    return store;
}

bool SecretStore::isProtected(const QString &stored)
{
    return stored.startsWith(marker());
}

QString SecretStore::protect(const QString &plain) const
{
    // An empty password is returned empty rather than sealed, so it carries no marker and
    // unprotect gives it back as is.
    if (plain.isEmpty())
        return QString();
    initSodium();
    QByteArray message(1, singleByte);
    QByteArray body;
    // The single-byte form is tried first; if any character lacks a byte, the whole body is
    // replaced with UTF-8 and the first byte switched.
    if (!encodeSingleByte(plain, &body)) {
        message[0] = utf8;
        body = plain.toUtf8();
    }
    message += body;
    if (m_keys.empty())
        throw SecretError(QStringLiteral("Şifreleri korumak için bir anahtar yok."));
    KeySource &source = *m_keys.front();
    const QByteArray key = source.key();
    // Layout: the nonce, then the MAC and ciphertext that crypto_secretbox_easy writes right after
    // it. For "abc" the message is 4 bytes, sealed is 24 + 16 + 4 = 44 bytes, base64 is 60
    // characters and the stored text is 5 + 1 + 1 + 60 = 67 characters.
    QByteArray sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(),
                      Qt::Uninitialized);
    auto *nonce = reinterpret_cast<unsigned char *>(sealed.data());
    // A fresh random nonce for each value, so the same password protected twice gives different
    // text.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          size_t(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(key.constData()));
    sodium_memzero(message.data(), size_t(message.size()));
    return marker() + source.tag() + QLatin1Char(':') + QString::fromLatin1(sealed.toBase64());
}

QString SecretStore::unprotect(const QString &stored) const
{
    if (!isProtected(stored))
        return stored;
    initSodium();
    // Without a colon the value predates tags: tag stays empty, the whole rest is base64, and
    // neither "d" nor "z" matches, so every source is tried in list order.
    QString text = stored.mid(marker().size());
    QString tag;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        tag = text.left(colon);
        text = text.mid(colon + 1);
    }
    const auto decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray sealed = decoded.decoded;
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // The size must exceed nonce plus MAC (40 bytes), so at least the encoding byte is present and
    // message.at(0) below is in range.
    if (!decoded || sealed.size() <= overhead)
        throw SecretError(QStringLiteral("Korumalı şifre bozuk; çözülemedi."));

    // The named key first, then the others that exist (a value moved between them, or one
    // written before values were named).
    std::vector<KeySource *> order;
    for (const auto &source : m_keys)
        if (source->tag() == tag)
            order.push_back(source.get());
    for (const auto &source : m_keys)
        if (source->tag() != tag)
            order.push_back(source.get());
    QByteArray message(sealed.size() - overhead, Qt::Uninitialized);
    const auto *nonce = reinterpret_cast<const unsigned char *>(sealed.constData());
    bool opened = false;
    QString keyProblem;
    // Sources without a key are skipped. One whose key cannot be had is passed over, and only the
    // last such error is kept for the final message. The first key whose MAC check succeeds wins.
    for (KeySource *source : order) {
        if (!source->holdsKey())
            continue;
        QByteArray key;
        try {
            key = source->key();
        } catch (const SecretError &e) {
            keyProblem = e.message();
            continue;
        }
        if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                       nonce + crypto_secretbox_NONCEBYTES,
                                       size_t(sealed.size() - crypto_secretbox_NONCEBYTES), nonce,
                                       reinterpret_cast<const unsigned char *>(key.constData()))
            == 0) {
            opened = true;
            break;
        }
    }
    if (!opened) {
        // The error names where the tag says the value was protected, and it appends the last key
        // problem when there was one.
        const QString where
            = tag == QLatin1String("z")
                  ? QStringLiteral(" (masaüstü anahtar zinciriyle korunmuş; bu oturumda anahtar "
                                   "zinciri yok ya da yanıt vermiyor)")
              : tag == QLatin1String("d") ? QStringLiteral(" (anahtar dosyasıyla korunmuş)")
                                          : QString();
        throw SecretError(
            QStringLiteral("Korumalı şifre çözülemedi: değer bozulmuş ya da "
                           "burada bulunmayan bir anahtarla korunmuş%1.%2")
                .arg(where, keyProblem.isEmpty() ? QString() : QLatin1Char(' ') + keyProblem));
    }
    const char encoding = message.at(0);
    const QByteArray body = message.mid(1);
    // The decrypted buffer is wiped once the body has been copied out of it.
    sodium_memzero(message.data(), size_t(message.size()));
    if (encoding == singleByte)
        return decodeSingleByte(body);
    if (encoding == utf8)
        return QString::fromUtf8(body);
    throw SecretError(QStringLiteral("Korumalı şifrenin biçimi tanınmadı."));
}

namespace {

// Function-local statics, so the handler and the set of reported messages exist on first use
// whatever the initialisation order.
std::function<void(const QString &)> &problemHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}

QSet<QString> &reported()
{
    static QSet<QString> messages;
    return messages;
}

} // namespace

void reportOnce(const QString &message)
{
    if (reported().contains(message))
        return;
    // The message is recorded before the handler runs, so a handler that reports the same message
    // again does not repeat it.
    reported().insert(message);
    if (problemHandler())
        problemHandler()(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

void setProblemHandler(std::function<void(const QString &)> handler)
{
    problemHandler() = std::move(handler);
    // Clearing the set lets a new handler hear messages that the previous one already received.
    reported().clear();
}

} // namespace Kolvetra::Secret
