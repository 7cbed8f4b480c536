// Where the records are kept: beside the executable when the user may write there, else in
// a copy of the user's own, made once and never replaced.
#include "store/VeriKlasoru.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Kolvetra;

namespace {

void yaz(const QString &yol, const QByteArray &icerik)
{
    QDir().mkpath(QFileInfo(yol).path());
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}

QByteArray oku(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(yok)");
}

struct Durum
{
    const char *ad;
    bool programYazilir;     // the program's "Kolvetra" folder and database can be written
    bool programDb;          // the program folder has kolvetra.db3 (else only bos.db3)
    QByteArray kullaniciDb;  // what the user's copy holds beforehand ("" = none)
    bool kullaniciYapilamaz; // the user's folder cannot be made
    bool kullaniciSecilir;
    QByteArray beklenenDb; // the database of the chosen folder afterwards
};

class VeriKlasoruTest : public ::testing::TestWithParam<Durum>
{
};

TEST_P(VeriKlasoruTest, ChoosesTheFolderAndMakesTheCopyOnlyWhenMissing)
{
    const Durum d = GetParam();
    QTemporaryDir kok;
    const QString program = kok.filePath("program");
    QString kullanici = kok.filePath("kullanici");
    yaz(program + "/Kolvetra/bos.db3", "bos");
    if (d.programDb)
        yaz(program + "/Kolvetra/kolvetra.db3", "kayitlar");
    if (!d.kullaniciDb.isEmpty())
        yaz(kullanici + "/Kolvetra/kolvetra.db3", d.kullaniciDb);
    if (d.kullaniciYapilamaz) {
        // A file where the folder should be.
        yaz(kok.filePath("dosya"), "x");
        kullanici = kok.filePath("dosya/kullanici");
    }
    const auto yazilabilir
        = [&](const QString &yol) { return !yol.startsWith(program) || d.programYazilir; };

    const QString secilen = VeriKlasoru(program, kullanici, yazilabilir);

    EXPECT_EQ(secilen, d.kullaniciSecilir ? kullanici : program);
    EXPECT_EQ(oku(secilen + "/Kolvetra/kolvetra.db3"), d.beklenenDb);
    if (d.kullaniciSecilir) {
        EXPECT_TRUE(QFileInfo(kullanici + "/Kolvetra/Temp").isDir());
        EXPECT_FALSE(QFileInfo::exists(kullanici + "/Kolvetra/kolvetra.db3.yeni"));
        EXPECT_TRUE(QFileInfo(kullanici + "/Kolvetra/kolvetra.db3").permissions()
                    & QFileDevice::WriteOwner);
    }
    // The program's own files are never touched.
    EXPECT_EQ(oku(program + "/Kolvetra/bos.db3"), "bos");
    if (d.programDb) {
        EXPECT_EQ(oku(program + "/Kolvetra/kolvetra.db3"), "kayitlar");
    }
    if (!d.programYazilir && !d.kullaniciYapilamaz) {
        EXPECT_FALSE(QFileInfo::exists(program + "/Kolvetra/Temp"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Durumlar, VeriKlasoruTest,
    ::testing::Values(Durum{"Yazilabilir", true, true, "", false, false, "kayitlar"},
                      Durum{"IlkAcilistaKopyalanir", false, true, "", false, true, "kayitlar"},
                      Durum{"KopyaVarsaKorunur", false, true, "benim", false, true, "benim"},
                      Durum{"YalnizBosVeritabaniVarsa", false, false, "", false, true, "bos"},
                      Durum{"KullaniciKlasoruYapilamazsa", false, true, "", true, false,
                            "kayitlar"}),
    [](const ::testing::TestParamInfo<Durum> &i) { return std::string(i.param.ad); });

} // namespace
