// Compressed files are plain gzip (any gzip tool opens them). Encrypted files are
//   "KVRENC01" | flags (1: the sealed data is gzip) | ops limit (u64 LE) | memory limit
//   (u64 LE) | salt (16) | nonce (24) | password check (16) | sealed data with its tag
// where the header is authenticated with the data, and the password check is a keyed hash
// of a fixed text under the derived key, so that a wrong password is told apart from a
// damaged file. The limits read from a file are bounded before any key is derived.
#include "platform/report/ReportFile.h"

#include "platform/report/TemplateXml.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <sodium.h>
#include <zlib.h>

namespace ReportFile {

namespace {

const QByteArray Magic("KVRENC01");
constexpr qsizetype SaltBytes = crypto_pwhash_SALTBYTES;
constexpr qsizetype NonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr qsizetype CheckBytes = 16;
// The header is 8 + 1 + 8 + 8 + 16 + 24 + 16 = 81 bytes, so the flag sits at offset 8, the limits
// at 9 and 17, the salt at 25, the nonce at 41, the check at 65, and the sealed data starts at 81.
constexpr qsizetype HeaderBytes = 8 + 1 + 8 + 8 + SaltBytes + NonceBytes + CheckBytes;
constexpr qsizetype KeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
// These are upper bounds for the Argon2id limits that open accepts from a header. The interactive
// limits that seal writes lie inside them, and anything larger is refused before any key is
// derived.
constexpr quint64 MaxOps = 16;
constexpr quint64 MaxMemory = 512ULL * 1024 * 1024;

// The message is stored only when the caller gave somewhere to put it. It returns false so that a
// bool function can end with return fail(...).
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// sodium_init runs once, on first use, and its result is kept, so every later call gets the same
// answer. A negative result means the library cannot be used.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Compresses in one deflate call. Window bits 15 + 16 make zlib write a gzip header and trailer,
// and deflateBound plus 32 spare bytes gives Z_FINISH room to end the stream at once. Any other
// result gives nullopt.
std::optional<QByteArray> gzip(const QByteArray &data)
{
    z_stream z = {};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    QByteArray out(qsizetype(deflateBound(&z, uLong(data.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    const int r = deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        return std::nullopt;
    return out;
}

// Inflates at most the largest template that reading accepts.
std::optional<QByteArray> gunzip(const QByteArray &data, QString *error)
{
    // Window bits 15 + 16 accept only a gzip wrapper. Bytes after the end of the first gzip member
    // are never read.
    z_stream z = {};
    if (inflateInit2(&z, 15 + 16) != Z_OK) {
        fail(error, QStringLiteral("Rapor dosyası açılamadı (sıkıştırma hatası)."));
        return std::nullopt;
    }
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    char buffer[64 * 1024];
    int r = Z_OK;
    // Each pass inflates into the 64 KiB buffer and appends what came out. On Z_STREAM_END the
    // last chunk is appended before the loop ends. Any error leaves r holding that error.
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef *>(buffer);
        z.avail_out = sizeof buffer;
        r = inflate(&z, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        // The cap is checked after every chunk, so a small input that would expand far past the
        // accepted template size stops at most one buffer beyond it.
        if (out.size() > TemplateXml::MaxBytes) {
            inflateEnd(&z);
            fail(error, QStringLiteral("Rapor dosyası açılamadı (dosya çok büyük)."));
            return std::nullopt;
        }
        // With Z_OK, all input used and room left in the buffer, inflate has nothing more to work
        // on, and r stays Z_OK for the check below. A full buffer may mean more output is pending,
        // so the loop goes on.
        if (r == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            break; // input ended before the stream did
    }
    inflateEnd(&z);
    if (r != Z_STREAM_END) {
        fail(error,
             QStringLiteral("Rapor dosyası bozuk ya da eksik (sıkıştırılmış veri açılamadı)."));
        return std::nullopt;
    }
    return out;
}

// crypto_pwhash fails when the memory limit cannot be allocated, which is why the callers' message
// speaks of memory.
bool deriveKey(const QString &password, const unsigned char *salt, quint64 ops, quint64 memory,
               unsigned char *key)
{
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash(key, KeyBytes, pw.constData(), quint64(pw.size()), salt, ops,
                         size_t(memory), crypto_pwhash_ALG_ARGON2ID13)
           == 0;
}

// This is a 16-byte keyed BLAKE2b hash of a fixed text under the derived key, and sizeof text - 1
// drops the terminating NUL. The same password and salt give the same key and so the same check.
void passwordCheck(const unsigned char *key, unsigned char *out)
{
    static const char text[] = "Kolvetra rapor dosyasi sifre denetimi";
    crypto_generichash(out, CheckBytes, reinterpret_cast<const unsigned char *>(text),
                       sizeof text - 1, key, KeyBytes);
}

} // namespace

// The encryption magic is tested first, then the two gzip identification bytes. Anything else, an
// empty array included, counts as plain XML.
Kind kindOf(const QByteArray &bytes)
{
    if (bytes.startsWith(Magic))
        return Kind::Encrypted;
    if (bytes.size() >= 2 && uchar(bytes.at(0)) == 0x1f && uchar(bytes.at(1)) == 0x8b)
        return Kind::Compressed;
    return Kind::Plain;
}

std::optional<QByteArray> seal(const QByteArray &xml, const SaveOptions &options, QString *error)
{
    QByteArray data = xml;
    // Compression comes before encryption. The flag byte records it so that open inflates after
    // decrypting.
    if (options.compress) {
        auto packed = gzip(xml);
        if (!packed) {
            fail(error, QStringLiteral("Rapor dosyası sıkıştırılamadı."));
            return std::nullopt;
        }
        data = *packed;
    }
    if (options.password.isEmpty())
        return data;
    if (!sodiumReady()) {
        fail(error, QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
        return std::nullopt;
    }
    // The limits go into the header, so open reads the cost from the file instead of assuming it.
    const quint64 ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const quint64 memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
    QByteArray header = Magic;
    header.append(char(options.compress ? 1 : 0));
    char number[8];
    qToLittleEndian(ops, number);
    header.append(number, 8);
    qToLittleEndian(memory, number);
    header.append(number, 8);
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    QByteArray nonce(NonceBytes, Qt::Uninitialized);
    // A fresh salt and nonce on each save give different bytes and a different key for the same
    // template and password.
    randombytes_buf(salt.data(), size_t(salt.size()));
    randombytes_buf(nonce.data(), size_t(nonce.size()));
    unsigned char key[KeyBytes];
    if (!deriveKey(options.password, reinterpret_cast<const unsigned char *>(salt.constData()), ops,
                   memory, key)) {
        fail(error, QStringLiteral("Şifreleme anahtarı üretilemedi (bellek yetersiz)."));
        return std::nullopt;
    }
    unsigned char check[CheckBytes];
    passwordCheck(key, check);
    // The header, check included, must be complete before encryption because all of it is the
    // additional data. Changing any header byte makes decryption in open fail.
    header += salt + nonce;
    header.append(reinterpret_cast<const char *>(check), CheckBytes);
    QByteArray out = header;
    // The ciphertext is written in place after the header copy. It is as long as the data plus the
    // 16-byte tag.
    out.resize(header.size() + data.size() + crypto_aead_xchacha20poly1305_ietf_ABYTES);
    unsigned long long sealedLength = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(
        reinterpret_cast<unsigned char *>(out.data() + header.size()), &sealedLength,
        reinterpret_cast<const unsigned char *>(data.constData()), quint64(data.size()),
        reinterpret_cast<const unsigned char *>(header.constData()), quint64(header.size()),
        nullptr, reinterpret_cast<const unsigned char *>(nonce.constData()), key);
    sodium_memzero(key, sizeof key);
    // sealedLength counts the data and the tag, so out ends exactly after the tag.
    out.resize(header.size() + qsizetype(sealedLength));
    return out;
}

std::optional<QByteArray> open(const QByteArray &bytes, const QString &password, QString *error)
{
    switch (kindOf(bytes)) {
    case Kind::Plain:
        return bytes;
    case Kind::Compressed:
        return gunzip(bytes, error);
    case Kind::Encrypted:
        break;
    }
    // The 81-byte header and the 16-byte tag need at least 97 bytes. A shorter file is reported as
    // damaged before any password is asked for, and the header reads below stay inside the array.
    if (bytes.size() < HeaderBytes + qsizetype(crypto_aead_xchacha20poly1305_ietf_ABYTES)) {
        fail(error, QStringLiteral("Şifreli rapor dosyası eksik ya da bozuk."));
        return std::nullopt;
    }
    if (password.isEmpty()) {
        fail(error, QStringLiteral("Bu rapor dosyası şifreli; açmak için şifresini girin."));
        return std::nullopt;
    }
    if (!sodiumReady()) {
        fail(error, QStringLiteral("Şifreleme kitaplığı başlatılamadı."));
        return std::nullopt;
    }
    const auto *raw = reinterpret_cast<const unsigned char *>(bytes.constData());
    const bool compressed = raw[8] == 1;
    const quint64 ops = qFromLittleEndian<quint64>(raw + 9);
    const quint64 memory = qFromLittleEndian<quint64>(raw + 17);
    // Checking here keeps a damaged header from asking Argon2id for unbounded time or memory.
    if (raw[8] > 1 || ops < crypto_pwhash_OPSLIMIT_MIN || ops > MaxOps
        || memory < crypto_pwhash_MEMLIMIT_MIN || memory > MaxMemory) {
        fail(error, QStringLiteral("Şifreli rapor dosyası bozuk (başlık geçersiz)."));
        return std::nullopt;
    }
    const unsigned char *salt = raw + 25;
    const unsigned char *nonce = salt + SaltBytes;
    const unsigned char *storedCheck = nonce + NonceBytes;
    unsigned char key[KeyBytes];
    if (!deriveKey(password, salt, ops, memory, key)) {
        fail(error, QStringLiteral("Şifreleme anahtarı üretilemedi (bellek yetersiz)."));
        return std::nullopt;
    }
    unsigned char check[CheckBytes];
    passwordCheck(key, check);
    // The check is compared in constant time. A mismatch is reported as a wrong password, and the
    // key is wiped on this path too.
    if (sodium_memcmp(check, storedCheck, CheckBytes) != 0) {
        sodium_memzero(key, sizeof key);
        fail(error, QStringLiteral("Şifre yanlış: rapor dosyası bu şifreyle açılamıyor."));
        return std::nullopt;
    }
    // The ciphertext plus tag is bytes.size() - 81, which is more than the plaintext needs. The
    // array is trimmed to the real length after decryption.
    QByteArray data(bytes.size() - HeaderBytes, Qt::Uninitialized);
    unsigned long long length = 0;
    // The same 81 header bytes are the additional data, as in seal.
    const int r = crypto_aead_xchacha20poly1305_ietf_decrypt(
        reinterpret_cast<unsigned char *>(data.data()), &length, nullptr, raw + HeaderBytes,
        quint64(bytes.size() - HeaderBytes), raw, quint64(HeaderBytes), nonce, key);
    sodium_memzero(key, sizeof key);
    // The password has already passed the check, so a failing tag means the header or data was
    // damaged or cut.
    if (r != 0) {
        fail(error, QStringLiteral("Şifreli rapor dosyası eksik ya da bozuk."));
        return std::nullopt;
    }
    data.resize(qsizetype(length));
    // Going through gunzip holds decrypted gzip data to the same size cap as an unencrypted
    // compressed file.
    if (compressed)
        return gunzip(data, error);
    return data;
}

bool writeFile(const ReportTemplate &tpl, const QString &path, const SaveOptions &options,
               QString *error)
{
    const auto bytes = seal(TemplateXml::write(tpl), options, error);
    if (!bytes)
        return false;
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return fail(error, QStringLiteral("Rapor dosyası yazılamadı: %1").arg(path));
    return true;
}

std::optional<ReportTemplate> readFile(const QString &path, const QString &password, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Rapor dosyası açılamadı: %1").arg(path));
        return std::nullopt;
    }
    // The on-disk size is checked before reading. Compressed content is capped again while it is
    // inflated.
    if (file.size() > TemplateXml::MaxBytes) {
        fail(error, QStringLiteral("Rapor dosyası açılamadı (dosya çok büyük)."));
        return std::nullopt;
    }
    const auto xml = open(file.readAll(), password, error);
    if (!xml)
        return std::nullopt;
    return TemplateXml::read(*xml, error);
}

} // namespace ReportFile
