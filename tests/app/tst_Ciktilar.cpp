// The output commands on the real main window (offscreen) with the recording script host
// and a real database file: each ribbon item prepares its report from the current record
// and shows or mails it; after the no-route error an empty route report follows; the map
// picture is saved as a picture file, asking before overwriting and writing nothing into a
// folder that is not writable; the mail settings come back after a restart with the password
// protected; a password never goes to a server without TLS, a server answering garbage is
// cut off, and the window keeps processing events while a mail is sent.
#include "features/CiktiIslemleri.h"
#include "features/TD_Kolvetra_Gorsel.h"
#include "features/TarifIslemleri.h"
#include "platform/report/MailExport.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportFileExport.h"
#include "platform/report/ReportPreview.h"
#include "platform/secret/SecretStore.h"
#include "tests/app/UygulamaTest.h"
#include "tests/platform/report/FakeSmtpServer.h"
#include "tests/support/QtPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTimer>

using namespace Kolvetra;

namespace {

// The password shared by the mail tests: it must never appear in the settings file, the server
// transcript or a shown message, and its leading word "gizli" is what the settings-file check
// searches for.
const QString Sifre = QStringLiteral("gizli-Şifre-77");

// Fixture for the output commands: SetUp installs recorders for task dialogs and report-engine
// errors so tests can assert on lists instead of real windows, and TearDown removes every static
// hook again.
class CiktilarTest : public UygulamaTest
{
protected:
    void SetUp() override
    {
        UygulamaTest::SetUp();
        // The temporary key folder must exist before a key file path is built inside it, so a
        // failure stops SetUp here.
        ASSERT_TRUE(anahtarKlasoru.isValid());
        // The key lives in a file inside this test's temporary folder, so each test starts with a
        // new key. The same store is handed to every TD_Kolvetra_Gorsel, which lets a later
        // instance read back what an earlier one protected.
        anahtarlar = std::make_unique<Secret::SecretStore>(
            std::make_shared<Secret::KeyFile>(anahtarKlasoru.filePath(QStringLiteral("anahtar"))));
        // The template folder is set to a path inside the key folder that the fixture never
        // creates, and it is reset to empty in TearDown.
        TD_Kolvetra_Gorsel::SablonKlasoruAyarla(anahtarKlasoru.filePath(QStringLiteral("yok")));
        // Dialogs are answered without user input by recording "instruction|content"; the route
        // test compares against exactly this joined form.
        Ui::TaskDialog::setAnswerer([this](Ui::TaskDialog &d) {
            diyaloglar << d.instruction() + QLatin1Char('|') + d.content();
        });
        // Report-engine errors are collected rather than shown; the picture-save test counts them
        // and reads their text.
        ReportErrorDialog::setHandler([this](const QString &m) { motorHatalari << m; });
    }
    void TearDown() override
    {
        // The picture data module was built with the fixture's secret store and is released before
        // the handlers are reset and the base class tears the window down.
        gorsel.reset();
        // Each static hook a test may have set is cleared with nullptr so a recorder or answer
        // from this test cannot reach the next one.
        ReportErrorDialog::setHandler(nullptr);
        ReportFileExport::setPictureOptionsQuestion(nullptr);
        ReportFileExport::setFileQuestion(nullptr);
        ReportFileExport::setOverwriteQuestion(nullptr);
        TD_Kolvetra_Gorsel::SablonKlasoruAyarla({});
        UygulamaTest::TearDown();
    }

    // The application with its picture data module; shown and mailed reports are recorded.
    void baslat(const QStringList &satirlar)
    {
        // Opens the main window on a database filled by the given SQL statements; an empty list
        // gives empty tables.
        ac(satirlar);
        // A solid 640x400 picture stands for the map view; the first test expects this exact image
        // in the printed report's "Resim" frame.
        host->viewPicture = QImage(QSize(640, 400), QImage::Format_RGB32);
        host->viewPicture.fill(QColor(20, 120, 60));
        w->Tarifler->VeriBagla(veri.get());
        w->YolPlanlariniOlustur();
        // Built without a parent and bound to the output commands.
        gorsel = std::make_unique<TD_Kolvetra_Gorsel>(nullptr, anahtarlar.get());
        w->Ciktilar->VeriBagla(gorsel.get());
        // Instead of opening a preview, each shown report is recorded with its title. Sending
        // records "(posta)" as its title, so both kinds land in one list, and each click should
        // add exactly one entry.
        w->Ciktilar->Goster = [this](const PreparedReport &r, const QString &b) {
            gosterilen << b;
            raporlar << r;
        };
        w->Ciktilar->Gonder = [this](const PreparedReport &r) {
            gosterilen << QStringLiteral("(posta)");
            raporlar << r;
        };
    }
    // The texts of the last report's first page.
    QStringList metinler() const
    {
        QStringList s;
        // value(0) gives an empty page when the report has none, but last() needs at least one
        // recorded report, so callers check raporlar first. Items with empty text are skipped,
        // leaving only the text boxes.
        for (const PreparedItem &i : raporlar.last().pages.value(0).items)
            if (!i.text.isEmpty())
                s << i.text;
        return s;
    }

    QTemporaryDir anahtarKlasoru;
    std::unique_ptr<Secret::SecretStore> anahtarlar;
    std::unique_ptr<TD_Kolvetra_Gorsel> gorsel;
    QStringList gosterilen;
    QList<PreparedReport> raporlar;
    QStringList diyaloglar;
    QStringList motorHatalari;
};

// Two points, one region and one route plan. Point 1 (37.995, 31.995) lies inside the region's
// square from 37.99 to 38.0 and 31.99 to 32.0; point 2 (39.5, 30.5) lies outside. Quotes, HTML and
// brackets in the texts check that they come through as plain text.
QStringList kayitlar()
{
    QStringList s{QStringLiteral("insert into noktalar (id, latitude, longitude, show, caption, "
                                 "hint, indexm) values (1, 37.995, 31.995, 1, 'Çeşme \"eski\"', "
                                 "'<i>bilgi</i>', 0)"),
                  QStringLiteral("insert into noktalar (id, latitude, longitude, show, caption, "
                                 "indexm) values (2, 39.5, 30.5, 1, 'Uzakta', 1)"),
                  QStringLiteral("insert into bolgeler (id, tanimi, renk, saydamlik, cizgirengi, "
                                 "cizgisaydamlik, cizgikalinligi, gorunurluk, indexm) values (1, "
                                 "'Meram [Merkez]', 255, 0.5, 0, 1, 2, 1, 0)"),
                  QStringLiteral("insert into yolplanlari (id, tanimi, tipi, gorunurluk, indexm) "
                                 "values (1, 'Servis', 1, 1, 0)")};
    // The region's four corners in order, a square 0.01 degrees on each side; arg() prints 38.0 as
    // "38".
    for (const auto &[la, lo] :
         {std::pair{38.0, 32.0}, {38.0, 31.99}, {37.99, 31.99}, {37.99, 32.0}})
        s << QStringLiteral("insert into bolgenoktalar (bolgeid, enlem, boylam) values (1, %1, %2)")
                 .arg(la)
                 .arg(lo);
    return s;
}

} // namespace

TEST_F(CiktilarTest, EveryCommandPreparesItsReportFromTheCurrentRecord)
{
    baslat(kayitlar());
    // Selecting the first point and the first region enables the point and region commands and
    // makes these the current records.
    w->Noktalar->NoktaSec(0);
    w->Bolgeler->BolgeSec(0);
    struct Durum
    {
        const char *oge;
        QString baslik; // of the preview, "(posta)" for a mail
        QString icerir; // a text of the prepared report
    };
    // Each case: the ribbon item, the expected preview title ("(posta)" for a mail), and a text
    // the first page must contain; an empty text checks only the title and the page count.
    const Durum durumlar[] = {
        {"A_Yazdir", QStringLiteral("Ekranı Yazdır"), {}},
        {"A_MailGonder", QStringLiteral("(posta)"), {}},
        {"A_NoktaBilgileri", QStringLiteral("Nokta Bilgileri"), QStringLiteral("37.995")},
        {"A_MailGonderNokta", QStringLiteral("(posta)"), QStringLiteral("Meram, Konya, Türkiye")},
        {"A_YazdirBolge", QStringLiteral("Noktalar Yazdır"),
         QStringLiteral("MERAM [MERKEZ] BöLGESININ İçERDIğI NOKTALAR")},
        {"A_BolgeMail", QStringLiteral("(posta)"), QStringLiteral("Çeşme \"eski\"")},
    };
    for (const Durum &d : durumlar) {
        ASSERT_TRUE(A(d.oge)->isEnabled()) << d.oge;
        // Counting before the click proves that exactly one report was shown or sent per click.
        const qsizetype once = gosterilen.size();
        A(d.oge)->click();
        ASSERT_EQ(gosterilen.size(), once + 1) << d.oge << errors.join('\n').toStdString();
        EXPECT_EQ(gosterilen.last(), d.baslik) << d.oge;
        ASSERT_EQ(raporlar.last().pages.size(), 1) << d.oge;
        if (!d.icerir.isEmpty()) {
            EXPECT_TRUE(metinler().contains(d.icerir))
                << d.oge << metinler().join('|').toStdString();
        }
    }
    // The map picture is the map as shown, in the frame "Resim".
    const PreparedItem *resim = nullptr;
    // The first recorded report comes from A_Yazdir; if more than one item is named "Resim", the
    // last one is kept.
    for (const PreparedItem &i : raporlar.first().pages[0].items)
        if (i.objectName == QLatin1String("Resim"))
            resim = &i;
    ASSERT_TRUE(resim);
    EXPECT_EQ(resim->picture, host->viewPicture);
    // The region list holds the one point inside the region, not the one outside.
    EXPECT_FALSE(metinler().contains(QStringLiteral("Uzakta")));
    EXPECT_TRUE(diyaloglar.isEmpty()) << diyaloglar.join('\n').toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(CiktilarTest, RouteWithoutAWayGivesTheErrorThenAnEmptyReportWithItsTitle)
{
    baslat(kayitlar());
    // Both route commands are checked the same way; only the expected title differs.
    for (const char *oge : {"A_RootYazdir", "A_RootMailGonder"}) {
        // Cleared on each pass so the comparison below sees only this command's dialog.
        diyaloglar.clear();
        ASSERT_TRUE(A(oge)->isEnabled()) << oge;
        A(oge)->click();
        EXPECT_EQ(diyaloglar,
                  QStringList{"Gidilecek Yol Bulunamadı|Araçla gidiş seçeneğini deneyiniz"})
            << oge;
        ASSERT_FALSE(raporlar.isEmpty()) << oge;
        EXPECT_EQ(gosterilen.last(), QString::fromUtf8(oge) == QLatin1String("A_RootYazdir")
                                         ? QStringLiteral("Root Yazdır")
                                         : QStringLiteral("(posta)"));
        const QStringList t = metinler();
        EXPECT_TRUE(t.contains(QStringLiteral("Servis Yol Planı İçin Güzergah Bilgisi"))) << oge;
        EXPECT_TRUE(t.contains(QStringLiteral("Toplam Mesafe")));
        // Either decimal separator is accepted, because the distance is written in the current
        // locale.
        EXPECT_TRUE(t.contains(QStringLiteral("0,00 Km")) || t.contains(QStringLiteral("0.00 Km")))
            << t.join('|').toStdString();
        // No item named "Adres" means the report has no step rows, only its title and total.
        for (const PreparedItem &i : raporlar.last().pages[0].items)
            EXPECT_NE(i.objectName, QStringLiteral("Adres")) << "no step row";
    }
}

TEST_F(CiktilarTest, MapPictureIsSavedAskingBeforeOverwritingAndNeverIntoAClosedFolder)
{
    // No records are needed; the picture comes from the host's map view.
    baslat({});
    QTemporaryDir dir;
    const QString dosya = dir.filePath(QStringLiteral("harita.jpg"));
    // Checks that the export asks for JPEG and accepts the options unchanged.
    ReportFileExport::setPictureOptionsQuestion([](const ReportFileExport::PictureOptions &o) {
        EXPECT_EQ(o.format, ReportExport::Format::Jpeg) << "the picture export is a JPEG one";
        return std::optional(o);
    });
    QString hedef = dosya;
    // The file question returns hedef by reference, so later assignments to hedef redirect the
    // next saves.
    ReportFileExport::setFileQuestion([&](const QString &) { return hedef; });
    QStringList sorulan;
    bool uzerineYaz = false;
    // Records every path it is asked about and answers with the current value of uzerineYaz.
    ReportFileExport::setOverwriteQuestion([&](const QString &p) {
        sorulan << p;
        return uzerineYaz;
    });

    A("A_ResimOlarakKaydet")->click();
    ASSERT_TRUE(QFileInfo::exists(dosya));
    // The file did not exist before, so no overwrite question was asked.
    EXPECT_TRUE(sorulan.isEmpty());
    QImageReader okuyucu(dosya);
    EXPECT_EQ(okuyucu.format(), QByteArray("jpeg"));
    const QSize boyut = okuyucu.size();
    // An A4 landscape page has a ratio of 297/210, about 1.414; the pixel size must match it
    // within 0.01.
    EXPECT_NEAR(double(boyut.width()) / boyut.height(), 297.0 / 210, 0.01)
        << "the A4 landscape page";
    const qint64 ilkBoy = QFileInfo(dosya).size();

    // Twice to the same name: asked, and "no" leaves the file as it was.
    QFile(dosya).resize(10);
    // The file was cut to 10 bytes first, so a refused overwrite shows as a size that stays at 10.
    A("A_ResimOlarakKaydet")->click();
    EXPECT_EQ(sorulan, QStringList{dosya});
    EXPECT_EQ(QFileInfo(dosya).size(), 10);
    uzerineYaz = true;
    // With "yes", the picture is written again and has the same size as the first save.
    A("A_ResimOlarakKaydet")->click();
    EXPECT_EQ(QFileInfo(dosya).size(), ilkBoy);

    // A place that cannot be written (a folder that is a file, and a folder without write
    // permission where permissions stop the user): a clear message and no file.
    QFile ortada(dir.filePath(QStringLiteral("dosya")));
    // An ordinary file named "dosya", so "dosya/harita.jpg" cannot be created under it.
    ASSERT_TRUE(ortada.open(QIODevice::WriteOnly));
    ortada.close();
    const QString kapali = dir.filePath(QStringLiteral("kapali"));
    ASSERT_TRUE(QDir().mkdir(kapali));
    // The owner may read and enter but not write.
    QFile::setPermissions(kapali, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QStringList yerler{ortada.fileName()};
    // Permissions may not stop writing for every user, so this folder is tested only when the
    // check confirms it is closed.
    if (!QFileInfo(kapali).isWritable())
        yerler << kapali;
    for (const QString &yer : yerler) {
        motorHatalari.clear();
        hedef = yer + QStringLiteral("/harita.jpg");
        A("A_ResimOlarakKaydet")->click();
        // Exactly one engine message per failed save, naming the file.
        ASSERT_EQ(motorHatalari.size(), 1) << yer.toStdString();
        EXPECT_TRUE(motorHatalari.first().contains(QStringLiteral("yazılamadı")))
            << motorHatalari.first().toStdString();
        EXPECT_TRUE(motorHatalari.first().contains(QStringLiteral("harita.jpg")));
        EXPECT_FALSE(QFileInfo::exists(hedef));
    }
    // The file used as a folder is still empty, so the failed save did not write into it.
    EXPECT_EQ(QFileInfo(ortada.fileName()).size(), 0);
    // Write permission is restored so the folder can be listed and removed with the temporary
    // directory.
    QFile::setPermissions(kapali,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Hidden entries are included, so no leftover partial file can go unnoticed.
    EXPECT_TRUE(
        QDir(kapali).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The settings typed into the mail dialog come back after a restart, the password among them,
// while the settings file holds it only protected; a plain password left by an older version
// is read once and written back protected.
TEST_F(CiktilarTest, MailSettingsComeBackAfterARestartWithThePasswordProtected)
{
    // The file that QSettings uses for this organization and application inside the fixture's
    // settings folder.
    const QString dosya = settingsDir.filePath(QStringLiteral("Dunel Software/Kolvetra.conf"));
    {
        // The settings are on disk once this instance is destroyed, since the file is read right
        // after the scope.
        TD_Kolvetra_Gorsel d(nullptr, anahtarlar.get());
        d.Mail.smtpHost = QStringLiteral("posta.example.com");
        d.Mail.smtpPort = 587;
        d.Mail.security = SmtpAccount::StartTls;
        d.Mail.login = QStringLiteral("harita");
        d.Mail.password = Sifre;
        d.Mail.fromMail = QStringLiteral("harita@example.com");
        d.Mail.address = QStringLiteral("mudur@example.com");
        d.Mail.subject = QStringLiteral("Bölge listesi");
    }
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << dosya.toStdString();
    const QByteArray icerik = f.readAll();
    f.close();
    EXPECT_TRUE(icerik.contains("posta.example.com"));
    EXPECT_FALSE(icerik.contains("gizli")) << icerik.constData();
    {
        // A new instance with the same secret store reads everything back. showDialog and timeOut
        // were never set above, so true and 60 are the defaults.
        TD_Kolvetra_Gorsel d(nullptr, anahtarlar.get());
        EXPECT_EQ(d.Mail.smtpHost, QStringLiteral("posta.example.com"));
        EXPECT_EQ(d.Mail.smtpPort, 587);
        EXPECT_EQ(d.Mail.security, SmtpAccount::StartTls);
        EXPECT_EQ(d.Mail.login, QStringLiteral("harita"));
        EXPECT_EQ(d.Mail.password, Sifre);
        EXPECT_EQ(d.Mail.address, QStringLiteral("mudur@example.com"));
        EXPECT_EQ(d.Mail.subject, QStringLiteral("Bölge listesi"));
        EXPECT_TRUE(d.Mail.showDialog);
        EXPECT_EQ(d.Mail.timeOut, 60);
    }
    // An older, plain value.
    QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
        .setValue(MailSettings::Group + QStringLiteral("/Password"), QStringLiteral("eski-düz"));
    {
        // The plain value is read as it is.
        TD_Kolvetra_Gorsel d(nullptr, anahtarlar.get());
        EXPECT_EQ(d.Mail.password, QStringLiteral("eski-düz"));
    }
    const QString saklanan = QSettings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"))
                                 .value(MailSettings::Group + QStringLiteral("/Password"))
                                 .toString();
    // After that read, the stored value starts with the store's marker, so it was written back
    // protected.
    EXPECT_TRUE(saklanan.startsWith(Secret::SecretStore::marker())) << saklanan.toStdString();
}

TEST(CiktiPostasi, APasswordNeverGoesWithoutTlsAndBadServersAreCutOff)
{
    PreparedReport rapor;
    // One empty A4 portrait page is enough to send.
    rapor.pages.append(PreparedPage{QSizeF(210, 297), {}});
    // Each case: its name, the fake server's behaviour, whether a login is given, the timeout in
    // seconds, and a text the one error message must contain.
    const struct
    {
        const char *ne;
        FakeSmtpServer::Mode kip;
        bool giris;
        int zamanAsimi;
        const char *mesaj;
    } durumlar[] = {
        {"password, no STARTTLS offered", FakeSmtpServer::Accept, true, 10, "STARTTLS"},
        {"garbage instead of SMTP", FakeSmtpServer::Garbage, false, 30, "bağlantı kesildi"},
        {"recipient refused", FakeSmtpServer::RefuseRecipient, false, 10, "reddetti"},
        {"silent server", FakeSmtpServer::Silent, false, 2, "zamanında yanıt vermedi"},
    };
    for (const auto &d : durumlar) {
        FakeSmtpServer sunucu(d.kip);
        MailSettings s;
        s.smtpHost = QStringLiteral("127.0.0.1");
        s.smtpPort = sunucu.port();
        // Plain connection: with a password and no STARTTLS offered, sending must stop before any
        // login.
        s.security = SmtpAccount::None;
        s.fromMail = QStringLiteral("harita@example.com");
        s.address = QStringLiteral("alici@example.com");
        s.timeOut = d.zamanAsimi;
        s.showDialog = false;
        if (d.giris) {
            s.login = QStringLiteral("harita");
            s.password = Sifre;
        }
        // The window keeps processing events while the session runs on its own thread.
        int tik = 0;
        // The timer only ticks if events are processed while run() waits, so in the 2-second
        // silent case tik > 0 shows the window stayed responsive.
        QTimer saat;
        QObject::connect(&saat, &QTimer::timeout, [&] { ++tik; });
        saat.start(20);
        QStringList gosterilen;
        // The errors are recorded locally and the handler is removed right after the run.
        ReportErrorDialog::setHandler([&](const QString &m) { gosterilen << m; });
        QElapsedTimer sure;
        sure.start();
        EXPECT_FALSE(MailExport::run(rapor, s)) << d.ne;
        const qint64 gecen = sure.elapsed();
        ReportErrorDialog::setHandler(nullptr);
        ASSERT_EQ(gosterilen.size(), 1) << d.ne;
        EXPECT_TRUE(gosterilen.first().contains(QString::fromUtf8(d.mesaj)))
            << d.ne << ": " << gosterilen.first().toStdString();
        EXPECT_FALSE(gosterilen.first().contains(Sifre));
        // In every case the server received no message.
        EXPECT_TRUE(sunucu.message().isEmpty()) << d.ne;
        const QByteArray t = sunucu.transcript();
        // Checks the password raw, in base64, and in the base64 PLAIN login form
        // "\0login\0password".
        EXPECT_FALSE(t.contains(Sifre.toUtf8()) || t.contains(Sifre.toUtf8().toBase64())
                     || t.contains((QByteArray("\0harita\0", 8) + Sifre.toUtf8()).toBase64()))
            << d.ne;
        if (d.kip == FakeSmtpServer::Garbage) {
            // The timeout is 30 seconds, so ending within 10 seconds shows the session was cut off
            // on the garbage rather than waiting for the timeout.
            EXPECT_LT(gecen, 10000) << "cut off, not waited out";
        }
        if (d.kip == FakeSmtpServer::Silent) {
            EXPECT_GT(tik, 0) << "events were processed while waiting for the server";
        }
    }
}
