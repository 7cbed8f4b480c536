// The report definition record window over a real database file, offscreen: its editors in
// their order, the stored password, and the design step against a SQLite database standing
// for the external server, with the designer closed as the user would close it.
#include "tests/features/PencereTesti.h"
#include "tests/reports/RaporPenceresiOrtami.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDesigner.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/TemplateXml.h"
#include "platform/secret/SecretStore.h"
#include "platform/ui/DbBlobEdit.h"
#include "platform/ui/DbCodeEdit.h"
#include "platform/ui/DbImageComboBox.h"
#include "platform/ui/DbMemoEdit.h"
#include "platform/ui/DbSpinEdit.h"
#include "platform/ui/DbTextEdit.h"
#include "reports/RaporNesneleri.h"
#include "reports/SifreKutusu.h"
#include "reports/TF_Raporlar_Kayit.h"

#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QtTest/QTest>

using namespace Kolvetra;

namespace {

// One parameter, :sehir, the count the design step requires.
const QString TekParametre
    = QStringLiteral("select id, ad, sehir from musteri where sehir = :sehir");
// The exact dialog text shown when a query has other than one parameter.
const QString ParametreHatasi
    = QStringLiteral("Parametre Hatası | Bu sorgu tanımı için 1 adet parametre olması gerekli.");

// Opens the record window over definitions in a fresh database table, with an external SQLite file
// for the design step and a hook, tasarimda, that runs on each shown designer before it is closed.
class RaporKayit : public KayitTesti<RaporPenceresiOrtami, TF_Raporlar_Kayit>
{
protected:
    // The window over the definitions, the first one in edit state as its caller leaves it.
    // It may run again in a test: the earlier window, data module and definitions go first.
    void ac(const QList<QVariantMap> &tanimlar)
    {
        // The window goes before the data module it is bound to, and the table is emptied so
        // tanimlarlaAc starts from no definitions.
        pencere.reset();
        veri.reset();
        kurulum.calistir({"delete from baglanti"});
        // The external SQLite database is created once and reused by later calls in the same test.
        if (!QFile::exists(disVeritabani()))
            RaporOrtami::DisVeritabani(disVeritabani());
        // The work folder must exist for the design step; one failure case removes it after ac.
        ASSERT_TRUE(QDir(kurulum.klasor()).mkpath(QStringLiteral("Kolvetra/Temp")));
        diyaloglar.clear();
        tasarimciAcilisi = 0;
        tanimlarlaAc(tanimlar);
        pencere = std::make_unique<TF_Raporlar_Kayit>(nullptr, kurulum.klasor());
        pencere->VeriBagla(veri.get());
        QObject::connect(pencere.get(), &TF_Raporlar_Kayit::TasarimciGosterildi, pencere.get(),
                         [this](ReportDesigner *d) {
                             ++tasarimciAcilisi;
                             if (tasarimda)
                                 tasarimda(*d);
                             d->close();
                         });
        // The first definition is put in edit, as the window's caller leaves it.
        veri->Q_Baglanti->First();
        veri->Q_Baglanti->Edit();
    }
    QString disVeritabani() const { return kurulum.klasor() + QStringLiteral("/dis.db"); }
    // A definition of the external SQLite database with this query.
    QVariantMap sqlite(const QString &sorgu, const QVariant &rapor = QVariant()) const
    {
        return {{"tanimi", "Müşteriler"},
                {"prg_servertipi", 5},
                {"srv_database", disVeritabani()},
                {"srg_sql", sorgu},
                {"rapor", rapor}};
    }
    QByteArray kayitliSablon() { return kurulum.deger("select rapor from baglanti").toByteArray(); }
    // The work file's bytes and time, to see that nothing was written.
    QPair<QByteArray, QDateTime> calismaDosyasiDurumu() const
    {
        QFile f(calismaDosyasi());
        return {f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(),
                QFileInfo(calismaDosyasi()).lastModified()};
    }
    void calismaDosyasiYaz(const QByteArray &b)
    {
        QFile f(calismaDosyasi());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }

    int tasarimciAcilisi = 0;
    // Set by a test to read or change the design; left empty, the designer is only closed.
    std::function<void(ReportDesigner &)> tasarimda;
};

TEST_F(RaporKayit, EditorsFollowTheFormInTabOrderWithTheirNames)
{
    ac({sqlite(TekParametre)});
    TF_Raporlar_Kayit &p = *pencere;
    // The walk starts in "Tanımı", which has the focus, and comes round to "Program Adı".
    const QList<QPair<QWidget *, const char *>> sira = {
        {p.Tanimi, "Tanımı"},
        {p.ServerTipi, "Server Tipi"},
        {p.YapimciFirma, "Yapımcı Firma"},
        {p.Server, "Server"},
        {p.Database, "Database"},
        {p.KullaniciAdi, "Kullanıcı Adı"},
        {p.Sifre, "Şifre"},
        {p.Port, "Port"},
        {p.SpesifikOzellikler, "Spesifik Özellikler"},
        {p.Sql, "Sql"},
        {p.E_RaporTasarimi->button(), "Rapor Tasarımını Aç"},
        {p.Tamam, "Tamam"},
        {p.ProgramAdi, "Program Adı"},
    };
    QList<QWidget *> editorler;
    for (const auto &[w, ad] : sira) {
        EXPECT_EQ(w->accessibleName(), QString::fromUtf8(ad));
        editorler << w;
    }
    EXPECT_EQ(p.E_RaporTasarimi->accessibleName(), "Rapor Tasarımı");
    EXPECT_EQ(p.windowTitle(), "Raporlar Kayıt");
    EXPECT_EQ(p.accessibleName(), "Raporlar Kayıt");
    // The Tab walk starts from Tanimi and must visit the editors in this list's order, wrapping
    // round to Program Adı.
    sekmeSirasiDenetle(p.Tanimi, editorler);

    // The code editor keeps Tab for indenting and is left with Ctrl+Tab.
    p.Sql->setFocus();
    QTest::keyClick(p.Sql, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), p.E_RaporTasarimi->button());

    EXPECT_EQ(p.Sifre->echoMode(), QLineEdit::Password);
    EXPECT_EQ(p.Sql->font().family(), "Courier New");
    EXPECT_EQ(p.Sql->font().pixelSize(), 13);
    // The gutter is four digit widths plus 10 pixels, and a tab stop is four space widths.
    EXPECT_EQ(p.Sql->gutterWidth(), p.Sql->fontMetrics().horizontalAdvance('9') * 4 + 10);
    EXPECT_EQ(p.Sql->tabStopDistance(), p.Sql->fontMetrics().horizontalAdvance(' ') * 4);
    EXPECT_EQ(p.Sql->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_GT(p.Sql->rightMargin(), 0);
    EXPECT_EQ(p.Sql->undoStack()->undoLimit(), 100);
    EXPECT_EQ(p.ServerTipi->count(), 11);
    EXPECT_EQ(p.ServerTipi->currentText(), "SQLITE");
    EXPECT_EQ(p.Sql->toPlainText(), TekParametre);
    // A null template is shown as (empty).
    EXPECT_EQ(p.E_RaporTasarimi->text(), "(empty)");
}

TEST_F(RaporKayit, APasswordIsNeverInTheFileInClearAndAnOldClearOneIsProtectedWhenSaved)
{
    // Eski holds a clear password as an older file would; Yeni has none.
    ac({{{"tanimi", "Eski"}, {"srv_password", "eskiSifre42"}},
        {{"tanimi", "Yeni"}, {"srv_password", QVariant()}}});
    // Before anything is saved the clear value is in the file's bytes, so the later absence means
    // it was replaced.
    ASSERT_TRUE(dosyaBaytlari().contains("eskiSifre42")) << "an older file holds it in clear";

    // An older clear value reads as the password and is protected when the record is saved.
    EXPECT_EQ(pencere->Sifre->text(), "eskiSifre42");
    // Posting the unchanged record is enough to store the protected form in place of the clear
    // one.
    veri->Q_Baglanti->Post();
    const QString eski
        = kurulum.deger("select srv_password from baglanti where tanimi = 'Eski'").toString();
    EXPECT_TRUE(Secret::SecretStore::isProtected(eski)) << eski.toStdString();
    EXPECT_EQ(SifreCoz(eski), "eskiSifre42");

    // A typed password is in the record only in its protected form.
    veri->Q_Baglanti->Next();
    veri->Q_Baglanti->Edit();
    pencere->Sifre->setFocus();
    // The typed text has a quote, a semicolon and non-ASCII letters, so the round trip covers
    // quoting and UTF-8.
    TestInput::typeText(pencere->Sifre, QStringLiteral("Gizli'; şifre"));
    // The field holds the protected form while typing, before the post.
    EXPECT_TRUE(
        Secret::SecretStore::isProtected(veri->Q_Baglanti->FieldByName("srv_password").AsString()));
    veri->Q_Baglanti->Post();
    EXPECT_EQ(SifreCoz(kurulum.deger("select srv_password from baglanti where tanimi = 'Yeni'")),
              "Gizli'; şifre");
    // The window still shows the clear password after the post.
    EXPECT_EQ(pencere->Sifre->text(), "Gizli'; şifre");

    // With the data module closed (its log written back) and no freed page keeping an older
    // copy of a row, the file holds no password in clear.
    pencere.reset();
    veri.reset();
    kurulum.calistir({"vacuum"});
    // A leftover -wal file would hold pages outside the main file, which the byte search would
    // miss.
    ASSERT_FALSE(QFile::exists(kurulum.yol() + "-wal"));
    const QByteArray dosya = dosyaBaytlari();
    EXPECT_FALSE(dosya.contains("eskiSifre42"));
    EXPECT_FALSE(dosya.contains(QStringLiteral("Gizli'; şifre").toUtf8()));
}

TEST_F(RaporKayit, TheDesignStepStoresTheDesignThatTheNextLoadReads)
{
    ac({sqlite(TekParametre)});
    pencere->show();
    pencere->Tanimi->setFocus();
    QTest::keyClick(pencere->Tanimi, Qt::Key_End);
    TestInput::typeText(pencere->Tanimi, QStringLiteral(" 2024"));

    // An empty template opens the designer's default page, with the query's columns offered.
    QStringList alanlar;
    // Checks the designer's default page for an empty template, then adds a master data band bound
    // to the dataset and one field, collecting every name offered in the designer's lists.
    tasarimda = [&](ReportDesigner &d) {
        const ReportTemplate &t = d.reportTemplate();
        // The first of the two pages is the data page; the second is the printed page.
        ASSERT_EQ(t.pages.size(), 2);
        EXPECT_TRUE(t.pages[0].dataPage);
        const ReportPage &s = t.pages[1];
        EXPECT_EQ(s.paperSize, ReportPage::PaperA4);
        EXPECT_EQ(s.orientation, ReportPage::Portrait);
        EXPECT_EQ(QList<double>({s.marginLeft, s.marginTop, s.marginRight, s.marginBottom}),
                  QList<double>({10, 10, 10, 10}));
        d.showPage(1);
        d.addBand(ReportBand::MasterData);
        d.bindDataset(RaporNesneleri::DatasetAdi());
        for (QListWidget *l : d.findChildren<QListWidget *>())
            for (int i = 0; i < l->count(); ++i)
                alanlar << l->item(i)->text();
        d.addField(QStringLiteral("ad"));
    };
    // The click runs the design step; the designer is shown and closed by the handler set up in
    // ac.
    QTest::mouseClick(pencere->E_RaporTasarimi->button(), Qt::LeftButton);
    ASSERT_EQ(tasarimciAcilisi, 1) << diyaloglar.join('\n').toStdString();
    EXPECT_TRUE(alanlar.contains("sehir")) << alanlar.join(',').toStdString();
    EXPECT_TRUE(alanlar.contains("ad"));
    EXPECT_TRUE(diyaloglar.isEmpty()) << diyaloglar.join('\n').toStdString();
    EXPECT_TRUE(pencere->isVisible());

    // Stored and posted, with what was typed; the query stays open on the external database.
    const QByteArray sablon = kayitliSablon();
    ASSERT_FALSE(sablon.isEmpty());
    EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Browse);
    EXPECT_EQ(kurulum.deger("select tanimi from baglanti").toString(), "Müşteriler 2024");
    EXPECT_TRUE(pencere->Nesneler->Sanal->Active());
    // The query's one parameter is given the value 0 for the design step.
    EXPECT_EQ(pencere->Nesneler->Sanal->Params(0).Value().toString(), "0");
    EXPECT_EQ(pencere->E_RaporTasarimi->text(), "(BLOB)");

    RaporNesneleri &n = *pencere->Nesneler;
    // Loading the stored bytes back shows the band, its dataset and the added field as the
    // designer left them.
    n.SablonuYukle(sablon);
    const ReportTemplate &t = n.Rapor->reportTemplate();
    ASSERT_EQ(t.pages.size(), 2);
    ASSERT_EQ(t.pages[1].bands.size(), 1);
    EXPECT_EQ(t.pages[1].bands[0].dataset, "Kolvetra");
    ASSERT_EQ(t.pages[1].bands[0].objects.size(), 1);
    EXPECT_EQ(t.pages[1].bands[0].objects[0].text, "[Kolvetra.\"ad\"]");

    // The next design starts from the stored template; closing at once keeps it as it was.
    veri->Q_Baglanti->Edit();
    ReportTemplate acilan;
    tasarimda = [&](ReportDesigner &d) { acilan = d.reportTemplate(); };
    pencere->E_RaporTasarimiPropertiesButtonClick();
    EXPECT_EQ(tasarimciAcilisi, 2);
    EXPECT_EQ(acilan, t);
    // Closing the designer at once leaves the stored bytes as they were.
    EXPECT_EQ(kayitliSablon(), sablon);
}

TEST_F(RaporKayit, AQueryWithoutExactlyOneParameterIsRefusedBeforeAnyFileIsWritten)
{
    // Zero and two parameters are both refused.
    for (const char *sorgu :
         {"select * from musteri", "select * from musteri where sehir = :s and id > :i"}) {
        SCOPED_TRACE(sorgu);
        // A stored template and a prewritten work file show that the refusal changes neither.
        ac({sqlite(QString::fromUtf8(sorgu), QByteArray("<eski/>"))});
        calismaDosyasiYaz("önceki dosya");
        const auto once = calismaDosyasiDurumu();
        pencere->show();
        pencere->Tanimi->setFocus();
        QTest::keyClick(pencere->Tanimi, Qt::Key_End);
        TestInput::typeText(pencere->Tanimi, QStringLiteral(" yazıldı"));

        pencere->E_RaporTasarimiPropertiesButtonClick();
        EXPECT_EQ(diyaloglar, QStringList{ParametreHatasi});
        EXPECT_EQ(tasarimciAcilisi, 0);
        EXPECT_EQ(calismaDosyasiDurumu(), once);
        EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Edit);
        // The connection was already opened before the parameter count was checked.
        EXPECT_TRUE(pencere->Nesneler->Veri->Connected()) << "the connection stays open";
        EXPECT_EQ(kayitliSablon(), QByteArray("<eski/>"));
        // The typed name is in the file even though the record stays in edit.
        EXPECT_EQ(kurulum.deger("select tanimi from baglanti").toString(), "Müşteriler yazıldı");
        EXPECT_TRUE(pencere->isVisible());
    }
}

TEST_F(RaporKayit, FailuresAreShownAndKeepTheTemplateAndTheRecordInEdit)
{
    // Valid template bytes, so only the failure each case sets up can stop the design step.
    const QByteArray iyi = TemplateXml::write(ReportTemplate::designerDefault());
    // Each case gives the definition, an optional step after ac, text the dialog must contain
    // (empty matches any) and whether the connection is open afterwards.
    const struct
    {
        const char *durum;
        std::function<QVariantMap()> tanim;
        std::function<void()> hazirla;
        const char *mesajda; // part of the dialog's content
        bool bagli;          // the connection is open afterwards
    } durumlar[] = {
        {"the database cannot be opened",
         [&]() {
             // A path in a folder that does not exist keeps the database from opening, so the
             // connection is closed afterwards.
             QVariantMap m = sqlite(TekParametre, iyi);
             m["srv_database"] = "/olmayan/klasor/dis.db";
             return m;
         },
         {},
         "",
         false},
        {"the query fails with \"0\"",
         [&]() { return sqlite("select * from olmayan where id = :id", iyi); },
         {},
         "olmayan",
         true},
        {"the work folder is missing", [&]() { return sqlite(TekParametre, iyi); },
         [&]() { ASSERT_TRUE(QDir(kurulum.klasor() + "/Kolvetra/Temp").removeRecursively()); },
         "Temp", true},
        {"the stored template cannot be loaded",
         [&]() { return sqlite(TekParametre, iyi.left(iyi.size() / 2)); },
         {},
         "yüklenemedi",
         true},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.durum);
        const QVariantMap tanim = d.tanim();
        ac({tanim});
        if (d.hazirla)
            d.hazirla();
        // The typing and the click run through modalCalistir, and the failure dialog is collected
        // in diyaloglar.
        modalCalistir([&] {
            pencere->Server->setFocus();
            TestInput::typeText(pencere->Server, QStringLiteral("yazılan"));
            QTest::mouseClick(pencere->E_RaporTasarimi->button(), Qt::LeftButton);
            EXPECT_TRUE(pencere->isVisible());
            EXPECT_EQ(veri->Q_Baglanti->State(), Db::DatasetState::Edit);
        });
        ASSERT_EQ(diyaloglar.size(), 1);
        EXPECT_TRUE(diyaloglar[0].startsWith("Bir hatayla karşılaşıldı  | "))
            << diyaloglar[0].toStdString();
        EXPECT_TRUE(diyaloglar[0].contains(QString::fromUtf8(d.mesajda)))
            << diyaloglar[0].toStdString();
        EXPECT_EQ(pencere->Nesneler->Veri->Connected(), d.bagli);
        EXPECT_EQ(tasarimciAcilisi, 0);
        // Whatever failed, the stored template is the one the definition began with.
        EXPECT_EQ(kayitliSablon(), tanim["rapor"].toByteArray());
        // The typed server name is in the file even though the record stays in edit.
        EXPECT_EQ(kurulum.deger("select srv_server from baglanti").toString(), "yazılan");
    }
}

} // namespace
