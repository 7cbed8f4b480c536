// The secret store: round trips of passwords, the size of the protected form, plain old
// values, damaged values and wrong keys, and the key file's creation and checks.
#include "platform/secret/SecretError.h"
#include "platform/secret/SecretStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Kolvetra::Secret;

namespace {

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
    const QByteArray ham
        = QByteArray::fromBase64(korumali.mid(SecretStore::marker().size()).toLatin1());
    for (qsizetype i = 0; i < ham.size(); ++i) {
        QByteArray bozuk = ham;
        bozuk[i] = char(bozuk[i] ^ 0x01);
        EXPECT_THROW(k.unprotect(SecretStore::marker() + QString::fromLatin1(bozuk.toBase64())),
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

TEST_F(SecretStoreTest, AKeyFileOthersCanReadOrThatIsDamagedIsRefused)
{
    kasa().protect("x");
    ASSERT_EQ(::chmod(QFile::encodeName(anahtarYolu()).constData(), 0644), 0);
    EXPECT_THROW(kasa().protect("x"), SecretError);
    ASSERT_EQ(::chmod(QFile::encodeName(anahtarYolu()).constData(), 0600), 0);
    EXPECT_NO_THROW(kasa().protect("x"));
    QFile f(anahtarYolu());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("fazla");
    f.close();
    EXPECT_THROW(kasa().protect("x"), SecretError);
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
