// The shared report objects: the work file beside the executable, the query's parameters,
// loading a template through the work file, and the stored password's two forms.
#include "reports/RaporNesneleri.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportFile.h"
#include "platform/report/TemplateXml.h"
#include "platform/secret/SecretError.h"
#include "platform/secret/SecretStore.h"
#include "tests/reports/RaporOrtami.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Kolvetra::RaporHatasi;
using Kolvetra::RaporNesneleri;

// Each test gets a fresh temporary folder, and n is built over that folder's path, so the work
// file and everything it writes live inside the folder and vanish with it.
class RaporNesneleriTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp makes Kolvetra/Temp itself because the last test shows loading fails without that
        // folder and the object never creates it.
        ASSERT_TRUE(klasor.isValid());
        ASSERT_TRUE(QDir(klasor.path()).mkpath(QStringLiteral("Kolvetra/Temp")));
    }

    QByteArray calismaDosyasi() const
    {
        QFile f(n.CalismaDosyasi());
        // A missing or unreadable work file gives empty bytes, which lets the empty-template test
        // tell "file written" from "file absent".
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A template with one memo on its report page.
    static ReportTemplate sablon(const QString &yazi)
    {
        ReportTemplate t = ReportTemplate::designerDefault();
        ReportObject o;
        o.kind = ReportObject::Memo;
        o.name = QStringLiteral("Memo1");
        o.width = 50;
        o.height = 5;
        o.text = yazi;
        // Index 1 relies on designerDefault returning at least two pages, and the memo goes onto
        // the second one.
        t.pages[1].objects.append(o);
        return t;
    }

    // klasor is declared before n so it is constructed first and its path is already valid when n
    // is built from it.
    QTemporaryDir klasor;
    RaporNesneleri n{klasor.path()};
};

TEST_F(RaporNesneleriTest, TheWorkFileLiesInTheWorkFolderBesideTheExecutable)
{
    EXPECT_EQ(n.CalismaDosyasi(), klasor.filePath("Kolvetra/Temp/gecici.fr3"));
    // The query object is expected to share the report's data connection rather than open its own.
    EXPECT_EQ(n.Sanal->connection(), n.Veri);
}

TEST_F(RaporNesneleriTest, PreparingTheQueryCountsItsParametersAndForgetsTheLastOnes)
{
    const QString db = klasor.filePath("dis.db");
    // The helper prepares the database file at db, and the query later reads its musteri table
    // through n.Veri.
    RaporOrtami::DisVeritabani(db);
    n.Veri->SetProviderName(QStringLiteral("SQLite"));
    n.Veri->SetDatabase(db);
    n.Veri->Open();

    ASSERT_EQ(n.SorguyuHazirla("select * from musteri where id = :id"), 1);
    // The id is set as the text "2", not as a number.
    n.Sanal->Params(0).SetValue(QStringLiteral("2"));
    n.Sanal->Open();
    ASSERT_TRUE(n.Sanal->Active());

    // The next text closes the query, and a parameter of the same name starts empty.
    EXPECT_EQ(n.SorguyuHazirla("select * from musteri where id = :id"), 1);
    EXPECT_FALSE(n.Sanal->Active());
    EXPECT_TRUE(n.Sanal->Params(0).Value().isNull());

    const struct
    {
        const char *sql;
        int sayi;
    } durumlar[] = {
        {"select * from musteri", 0},
        {"select * from musteri where sehir = :s and id > :i", 2},
        {"select * from musteri where ad = ':degil' and id = :id", 1},
        {"", 0},
    };
    // The third case shows that a colon inside a quoted literal is not a parameter, so only :id
    // counts, and empty text yields zero.
    for (const auto &d : durumlar)
        EXPECT_EQ(n.SorguyuHazirla(QString::fromUtf8(d.sql)), d.sayi) << d.sql;
}

TEST_F(RaporNesneleriTest, ATemplateIsLoadedThroughTheWorkFile)
{
    const QByteArray baytlar = TemplateXml::write(sablon("[Kolvetra.\"ad\"]"));
    // Loading goes through the work file, so that file must end up byte-for-byte equal to the
    // input.
    n.SablonuYukle(baytlar);
    EXPECT_EQ(calismaDosyasi(), baytlar);
    EXPECT_EQ(n.RaporDosyaAdi, n.CalismaDosyasi());
    EXPECT_EQ(n.Rapor->reportTemplate(), sablon("[Kolvetra.\"ad\"]"));

    // A compressed template, as the engine saves one, opens too.
    ReportFile::SaveOptions sikistir;
    sikistir.compress = true;
    // seal's result is tested for truth before it is dereferenced, so a failed seal stops the test
    // here instead of loading bad bytes.
    const auto sikisik = ReportFile::seal(TemplateXml::write(sablon("iki")), sikistir, nullptr);
    ASSERT_TRUE(sikisik);
    n.SablonuYukle(*sikisik);
    EXPECT_EQ(n.Rapor->reportTemplate(), sablon("iki"));

    // Saving writes the report's state to its file and gives the bytes to be stored.
    n.Rapor->reportTemplate().pages[1].objects[0].text = QStringLiteral("üç");
    // Saving returns exactly the bytes now in the work file, so reloading them must reproduce the
    // edited memo text.
    const QByteArray kayit = n.RaporuKaydet();
    EXPECT_EQ(kayit, calismaDosyasi());
    n.SablonuYukle(kayit);
    EXPECT_EQ(n.Rapor->reportTemplate(), sablon("üç"));
}

TEST_F(RaporNesneleriTest, AnEmptyTemplateLoadsTheEmptyReport)
{
    n.SablonuYukle(TemplateXml::write(sablon("önceki")));
    n.SablonuYukle(QByteArray());
    const ReportTemplate &t = n.Rapor->reportTemplate();
    EXPECT_TRUE(t.pages.isEmpty());
    // An empty input still produces the empty report with its default script, and that report is
    // written to the work file.
    EXPECT_EQ(t.script, "begin\n\nend.");
    EXPECT_FALSE(calismaDosyasi().isEmpty());
    EXPECT_EQ(TemplateXml::read(calismaDosyasi(), nullptr), t);
}

TEST_F(RaporNesneleriTest, FailuresRaiseAReadableMessageAndLeaveTheReportEmpty)
{
    const QByteArray iyi = TemplateXml::write(sablon("iyi"));
    const struct
    {
        const char *ad;
        QByteArray baytlar;
        const char *mesajda;
    } bozuklar[] = {
        {"not XML", "bu bir şablon değil", "yüklenemedi"},
        {"cut short", iyi.left(iyi.size() / 2), "yüklenemedi"},
        {"another engine's XML", "<?xml version=\"1.0\"?><TfrxReport Version=\"4.0\"/>",
         "yüklenemedi"},
    };
    for (const auto &b : bozuklar) {
        // A good template is loaded before each bad one, so the check after the catch proves a
        // failure clears the earlier report instead of keeping it.
        n.SablonuYukle(iyi);
        try {
            n.SablonuYukle(b.baytlar);
            ADD_FAILURE() << b.ad << ": loaded";
        } catch (const RaporHatasi &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(b.mesajda)))
                << b.ad << ": " << e.message().toStdString();
        }
        EXPECT_TRUE(n.Rapor->reportTemplate().pages.isEmpty()) << b.ad;
    }

    // Removing the work folder makes writing the work file fail, and the message must name Temp.
    ASSERT_TRUE(QDir(klasor.filePath("Kolvetra/Temp")).removeRecursively());
    try {
        n.SablonuYukle(iyi);
        ADD_FAILURE() << "loaded without the work folder";
    } catch (const RaporHatasi &e) {
        EXPECT_TRUE(e.message().contains("Temp")) << e.message().toStdString();
    }
    EXPECT_FALSE(QDir(klasor.filePath("Kolvetra/Temp")).exists()) << "the folder is never made";
    // Saving without the folder fails the same way.
    EXPECT_THROW(n.RaporuKaydet(), RaporHatasi);
}

TEST(SifreTest, AStoredPasswordIsProtectedAndAnOldPlainOneReadsAsItIs)
{
    // The user key is set up first, because protecting and reading passwords rely on it.
    RaporOrtami::KullaniciAnahtari();
    // The password holds a quote and SQL-like text, so the protected form must round-trip it
    // exactly and must not contain it in plain view.
    const QString korunmus = Kolvetra::SifreKoru(QStringLiteral("gizli'; drop"));
    EXPECT_TRUE(Kolvetra::Secret::SecretStore::isProtected(korunmus));
    EXPECT_FALSE(korunmus.contains("gizli"));
    EXPECT_LE(korunmus.size(), 200);
    EXPECT_EQ(Kolvetra::SifreCoz(korunmus), "gizli'; drop");
    // Text without the protection marker is an old plain password and comes back unchanged, and a
    // null value reads as empty.
    EXPECT_EQ(Kolvetra::SifreCoz(QStringLiteral("eski")), "eski");
    EXPECT_EQ(Kolvetra::SifreCoz(QVariant()), "");
    EXPECT_EQ(Kolvetra::SifreKoru(QString()), "");
    // Text that starts with the marker but carries a damaged payload raises SecretError instead of
    // being returned as it is.
    EXPECT_THROW(Kolvetra::SifreCoz(Kolvetra::Secret::SecretStore::marker() + "bozuk"),
                 Kolvetra::Secret::SecretError);
}

} // namespace
