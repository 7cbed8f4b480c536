// The secret store: round trips of passwords, the size of the protected form, plain old
// values, damaged values and wrong keys, values read with the key that protected them among
// several, and the key file's creation, checks and damaged files.
#include "platform/secret/SecretError.h"
#include "platform/secret/SecretStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Kolvetra::Secret;

namespace {

// A key source with a fixed key, standing for the keyring of a session.
class FixedKey : public KeySource
{
public:
    FixedKey(char fill, QString tag)
        : m_key(32, fill)
        , m_tag(std::move(tag))
    {}
    QByteArray key() override { return m_key; }
    QString tag() const override { return m_tag; }

private:
    QByteArray m_key;
    QString m_tag;
};

// The base64 part of a protected value, after the marker and the key's name.
QByteArray sealedPart(const QString &korumali)
{
    return korumali.mid(SecretStore::marker().size()).section(QLatin1Char(':'), -1).toLatin1();
}

// Collects what the store reports to the user.
struct Reports
{
    Reports()
    {
        setProblemHandler([this](const QString &m) { messages << m; });
    }
    ~Reports() { setProblemHandler({}); }
    QStringList messages;
};

class SecretStoreTest : public ::testing::Test
{
protected:
    QString anahtarYolu(const QString &ad = "anahtar") const { return dir.filePath("k/" + ad); }
    SecretStore kasa(const QString &ad = "anahtar") const
    {
        return SecretStore(std::make_shared<KeyFile>(anahtarYolu(ad)));
    }
    static mode_t kip(const QString &path)
    {
        struct stat st = {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 0777;
    }

    QTemporaryDir dir;
};

TEST_F(SecretStoreTest, RoundTripsAndAHundredCharactersFitInTwoHundred)
{
    const QString turkce100 = QString("şİğüöçıĞŞÇ").repeated(10);
    const QString ascii100 = QString("a1!B2@c3#D").repeated(10);
    const QString karisik = QString::fromUtf8("пароль🙂 şifre");
    const SecretStore k = kasa();
    for (const QString &sifre :
         {QString("gizli"), turkce100, ascii100, karisik, QString("ÐÝÞðýþ")}) {
        const QString korumali = k.protect(sifre);
        EXPECT_TRUE(SecretStore::isProtected(korumali));
        EXPECT_FALSE(korumali.contains(sifre));
        EXPECT_EQ(k.unprotect(korumali), sifre);
        if (sifre.size() == 100) {
            EXPECT_LE(korumali.size(), 200) << sifre.toStdString();
        }
    }
    EXPECT_NE(k.protect("aynı"), k.protect("aynı")) << "every value gets its own nonce";
    EXPECT_EQ(k.protect(""), "");
}

TEST_F(SecretStoreTest, AValueWithoutTheMarkerIsAPlainPassword)
{
    const SecretStore k = kasa();
    for (const QString &eski :
         {QString("parola"), QString(""), QString("KVS:benzer"), QString("kvs1:x")})
        EXPECT_EQ(k.unprotect(eski), eski);
}

TEST_F(SecretStoreTest, DamagedValuesAndOtherKeysFailInsteadOfGivingAWrongPassword)
{
    const SecretStore k = kasa();
    const QString korumali = k.protect("doğru parola");
    const QByteArray ham = QByteArray::fromBase64(sealedPart(korumali));
    for (qsizetype i = 0; i < ham.size(); ++i) {
        QByteArray bozuk = ham;
        bozuk[i] = char(bozuk[i] ^ 0x01);
        EXPECT_THROW(
            k.unprotect(SecretStore::marker() + "d:" + QString::fromLatin1(bozuk.toBase64())),
            SecretError)
            << "byte " << i;
    }
    EXPECT_THROW(k.unprotect(korumali.left(korumali.size() - 8)), SecretError);
    EXPECT_THROW(k.unprotect(SecretStore::marker() + "***"), SecretError);
    EXPECT_THROW(k.unprotect(SecretStore::marker()), SecretError);
    try {
        kasa("baska").unprotect(korumali);
        FAIL() << "another user's key must not open it";
    } catch (const SecretError &e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
}

TEST_F(SecretStoreTest, TheKeyFileIsMadeForTheUserAloneAndKeptAcrossRuns)
{
    const mode_t eski = ::umask(0);
    const QString korumali = kasa().protect("parola");
    ::umask(eski);
    EXPECT_EQ(kip(anahtarYolu()), mode_t(0600));
    EXPECT_EQ(QFile(anahtarYolu()).size(), 32);
    EXPECT_EQ(kasa().unprotect(korumali), "parola") << "a later run reads the same key";
}

TEST_F(SecretStoreTest, AKeyFileOthersCanReadIsRefused)
{
    kasa().protect("x");
    ASSERT_EQ(::chmod(QFile::encodeName(anahtarYolu()).constData(), 0644), 0);
    EXPECT_THROW(kasa().protect("x"), SecretError);
    ASSERT_EQ(::chmod(QFile::encodeName(anahtarYolu()).constData(), 0600), 0);
    EXPECT_NO_THROW(kasa().protect("x"));
}

TEST_F(SecretStoreTest, ADamagedKeyFileIsReportedSetAsideAndReplaced)
{
    // Empty or short: a run that stopped between creating and writing the file; long: not
    // a key at all.
    const std::pair<const char *, QByteArray> cases[] = {
        {"empty", QByteArray()},
        {"truncated", QByteArray(10, 'k')},
        {"too long", QByteArray(40, 'k')},
    };
    for (const auto &[what, bytes] : cases) {
        SCOPED_TRACE(what);
        QTemporaryDir here;
        const QString path = here.filePath("anahtar");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
        }
        Reports reports;
        const SecretStore k(std::make_shared<KeyFile>(path));
        QString korumali;
        ASSERT_NO_THROW(korumali = k.protect("parola"));
        EXPECT_EQ(k.unprotect(korumali), "parola");
        EXPECT_EQ(QFile(path).size(), 32);
        EXPECT_EQ(kip(path), mode_t(0600));
        // The damaged file is kept beside the new one, and the user hears of it once.
        const QStringList aside = QDir(here.path()).entryList({"anahtar.bozuk-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << QDir(here.path()).entryList().join(' ').toStdString();
        QFile old(here.filePath(aside.front()));
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), bytes);
        ASSERT_EQ(reports.messages.size(), 1);
        EXPECT_TRUE(reports.messages.front().contains("Anahtar dosyası bozuktu"));
        EXPECT_EQ(SecretStore(std::make_shared<KeyFile>(path)).unprotect(korumali), "parola");
        EXPECT_EQ(QDir(here.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
    }
}

TEST_F(SecretStoreTest, ValuesAreReadWithTheKeyThatProtectedThem)
{
    // One session protects with its keyring, another has only the key file, a third both.
    const auto keyring = std::make_shared<FixedKey>('z', "z");
    const auto keyFile = std::make_shared<KeyFile>(anahtarYolu());
    const SecretStore fileOnly(keyFile);
    const SecretStore keyringFirst(KeySources{keyring, keyFile});
    const SecretStore keyringOnly(
        KeySources{keyring, std::make_shared<KeyFile>(anahtarYolu("yok"))});

    const QString byFile = fileOnly.protect("dosya parolası");
    const QString byKeyring = keyringFirst.protect("zincir parolası");
    EXPECT_TRUE(byFile.startsWith(SecretStore::marker() + "d:")) << byFile.toStdString();
    EXPECT_TRUE(byKeyring.startsWith(SecretStore::marker() + "z:")) << byKeyring.toStdString();
    EXPECT_EQ(keyringFirst.unprotect(byFile), "dosya parolası");
    EXPECT_EQ(keyringFirst.unprotect(byKeyring), "zincir parolası");
    // A value written before values named their key is tried with each key.
    const QString unnamed = SecretStore::marker() + QString::fromLatin1(sealedPart(byFile));
    EXPECT_EQ(keyringFirst.unprotect(unnamed), "dosya parolası");
    // Without the keyring its values cannot be read, and the message says why.
    try {
        fileOnly.unprotect(byKeyring);
        FAIL() << "the key file must not open a keyring value";
    } catch (const SecretError &e) {
        EXPECT_TRUE(e.message().contains("anahtar zinciri")) << e.message().toStdString();
    }
    // Trying a key file that does not exist does not create one.
    EXPECT_THROW(keyringOnly.unprotect(byFile), SecretError);
    EXPECT_FALSE(QFile::exists(anahtarYolu("yok")));
}

TEST(SecretStoreUserTest, WithoutAKeyringTheUsersKeyFileServes)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    SecretStore &k = SecretStore::forCurrentUser();
    EXPECT_EQ(k.unprotect(k.protect("parola")), "parola");
    const QString dosya = home.filePath("Dunel Software/Kolvetra/anahtar");
    ASSERT_TRUE(QFile::exists(dosya));
    struct stat st = {};
    ::stat(QFile::encodeName(dosya).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, mode_t(0600));
}

} // namespace
