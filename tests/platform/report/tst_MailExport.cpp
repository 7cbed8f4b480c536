// The mail export as the application uses it: settings kept between runs without the
// password in clear, the dialog's fields, and a prepared report arriving as a PDF.
#include "platform/report/MailExport.h"
#include "platform/report/MailExportDialog.h"
#include "platform/report/ReportErrorDialog.h"
#include "platform/report/ReportTemplate.h"
#include "platform/secret/SecretError.h"
#include "platform/secret/SecretStore.h"
#include "tests/platform/report/FakeSmtpServer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A single 120 by 60 page with one line of text: enough to produce a PDF attachment.
PreparedReport onePage()
{
    PreparedReport r;
    PreparedPage page{QSizeF(120, 60), {}};
    PreparedItem item;
    item.rect = QRectF(5, 5, 90, 5);
    item.text = QStringLiteral("Enlem 39,92");
    page.items.append(item);
    r.pages.append(page);
    return r;
}

// Every field is filled, several with non-ASCII text, so a save and load round trip can be checked
// field by field.
MailSettings typed()
{
    MailSettings s;
    s.address = QStringLiteral("alici@example.com");
    s.subject = QStringLiteral("Nokta Bilgileri – Kızılay");
    s.lines = QStringLiteral("Satır 1\nSatır 2");
    s.smtpHost = QStringLiteral("127.0.0.1");
    s.smtpPort = 2525;
    s.login = QStringLiteral("kullanici");
    // This text is checked to be absent from the INI file and from every message shown.
    s.password = QStringLiteral("çok-gizli");
    s.fromName = QStringLiteral("Kolvetra");
    s.fromMail = QStringLiteral("harita@example.com");
    s.fromCompany = QStringLiteral("Dunel");
    s.security = SmtpAccount::StartTls;
    s.exportFormat = QStringLiteral("jpg");
    s.timeOut = 5;
    return s;
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    // Returns an empty array when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(MailSettings, KeptBetweenRunsWithoutThePasswordInClear)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ayarlar.ini"));
    {
        // Each QSettings lives in its own block so it is destroyed, and its file written, before
        // the bytes are read.
        QSettings s(ini, QSettings::IniFormat);
        typed().save(s);
    }
    EXPECT_FALSE(fileBytes(ini).contains("gizli"));
    MailSettings back;
    {
        QSettings s(ini, QSettings::IniFormat);
        back.load(s);
        s.beginGroup(MailSettings::Group);
        const QStringList names = s.childKeys();
        // Every one of these keys must be written, spelled exactly as listed.
        for (const char *name : {"Address",
                                 "ConfurmReading",
                                 "DefaultPath",
                                 "ExportNotPrintable",
                                 "FileName",
                                 "FromCompany",
                                 "FromMail",
                                 "FromName",
                                 "Lines",
                                 "LogFile",
                                 "Login",
                                 "Name",
                                 "OverwritePrompt",
                                 "ShowDialog",
                                 "ShowExportDialog",
                                 "ShowProgress",
                                 "Signature",
                                 "SmtpHost",
                                 "SmtpPort",
                                 "Subject",
                                 "Tag",
                                 "TimeOut",
                                 "UseFileCache",
                                 "UseIniFile"})
            EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
        // With no protect function and no secret store, the password is not written at all.
        EXPECT_FALSE(names.contains(QStringLiteral("Password")));
    }
    MailSettings expected = typed();
    // The loaded settings are expected to have no password, because none was saved.
    expected.password.clear();
    EXPECT_EQ(back.address, expected.address);
    EXPECT_EQ(back.subject, expected.subject);
    EXPECT_EQ(back.lines, expected.lines);
    EXPECT_EQ(back.smtpHost, expected.smtpHost);
    EXPECT_EQ(back.smtpPort, expected.smtpPort);
    EXPECT_EQ(back.login, expected.login);
    EXPECT_EQ(back.fromName, expected.fromName);
    EXPECT_EQ(back.fromMail, expected.fromMail);
    EXPECT_EQ(back.fromCompany, expected.fromCompany);
    EXPECT_EQ(back.security, expected.security);
    EXPECT_EQ(back.exportFormat, expected.exportFormat);
    EXPECT_TRUE(back.password.isEmpty());
}

TEST(MailSettings, PasswordGoesThroughTheSecretStoreAndOldPlainValuesAreRead)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("ayarlar.ini"));
    // A value written by an earlier version in clear is read as the password …
    {
        QSettings s(ini, QSettings::IniFormat);
        // The clear value is written straight under Group/Password.
        s.setValue(MailSettings::Group + QStringLiteral("/Password"), QStringLiteral("eski"));
    }
    // A marker prefix plus the hex of the UTF-8 bytes; "eski" becomes "KORUNMUS:65736b69".
    auto protect
        = [](const QString &p) { return QStringLiteral("KORUNMUS:") + p.toUtf8().toHex(); };
    auto unprotect = [](const QString &v) {
        // Strips the 9-character prefix and decodes the hex; a value without the prefix, like the
        // old clear one, comes back unchanged.
        return v.startsWith(QStringLiteral("KORUNMUS:"))
                   ? QString::fromUtf8(QByteArray::fromHex(v.mid(9).toLatin1()))
                   : v;
    };
    MailSettings s;
    s.protect = protect;
    s.unprotect = unprotect;
    {
        QSettings settings(ini, QSettings::IniFormat);
        s.load(settings);
    }
    EXPECT_EQ(s.password, QStringLiteral("eski"));
    // … and written back protected.
    {
        QSettings settings(ini, QSettings::IniFormat);
        s.save(settings);
    }
    // Checks that the clear form of the value is gone from the file.
    EXPECT_FALSE(fileBytes(ini).contains("=eski"));
    MailSettings again;
    // Only unprotect is set, so reading back does not need protect.
    again.unprotect = unprotect;
    QSettings settings(ini, QSettings::IniFormat);
    again.load(settings);
    EXPECT_EQ(again.password, QStringLiteral("eski"));
}

// With the real secret store: the file holds the protected form only and reads back; a
// value that does not open, damaged or protected under another user's key, gives an empty
// password instead of a wrong one.
TEST(MailSettings, PasswordStoredWithTheSecretStore)
{
    using Kolvetra::Secret::KeyFile;
    using Kolvetra::Secret::SecretStore;
    QTemporaryDir dir;
    // Two key files give two different keys, standing for this user's and another user's.
    const SecretStore store(std::make_shared<KeyFile>(dir.filePath(QStringLiteral("anahtar"))));
    const SecretStore other(std::make_shared<KeyFile>(dir.filePath(QStringLiteral("baska"))));
    const QString ini = dir.filePath(QStringLiteral("ayarlar.ini"));
    // Includes a dotted capital I, a Turkish s-cedilla and a space, so the check on the stored
    // form can look for the space.
    const QString password = QStringLiteral("gİzli şifre 42");
    MailSettings s = typed();
    s.password = password;
    s.useSecretStore(store);
    {
        QSettings settings(ini, QSettings::IniFormat);
        s.save(settings);
    }
    QString stored;
    {
        QSettings settings(ini, QSettings::IniFormat);
        stored = settings.value(MailSettings::Group + QStringLiteral("/Password")).toString();
    }
    EXPECT_TRUE(stored.startsWith(SecretStore::marker())) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("şifre")));
    // The protected form is base64, which may hold "42" by chance but never a space.
    EXPECT_FALSE(fileBytes(ini).contains("fre 42"));

    struct ReadCase
    {
        const char *what;
        const SecretStore *store;
        QString storedValue; // empty: the value saved above
        QString expected;
    };
    // Only the same key gives the password back; another key or a damaged value after the marker
    // gives an empty password.
    const ReadCase cases[] = {
        {"the same key", &store, {}, password},
        {"another user's key", &other, {}, {}},
        {"a damaged value", &store, SecretStore::marker() + QStringLiteral("AAAA"), {}},
    };
    for (const ReadCase &c : cases) {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(MailSettings::Group + QStringLiteral("/Password"),
                          c.storedValue.isEmpty() ? stored : c.storedValue);
        MailSettings back;
        back.useSecretStore(*c.store);
        back.load(settings);
        EXPECT_EQ(back.password, c.expected) << c.what;
        // The login loads even when the password does not.
        EXPECT_EQ(back.login, s.login) << c.what;
    }
}

// A password this session cannot read (protected by the keyring of another session, or by a
// key that is gone) is neither deleted nor overwritten by saving the settings, and the user
// hears of it once; a new password typed by the user replaces it.
TEST(MailSettings, UnreadablePasswordIsKeptAndReportedOnce)
{
    using namespace Kolvetra::Secret;
    QTemporaryDir dir;
    QStringList reports;
    // Collects the reports rather than showing them; reset at the end so later tests are not
    // affected.
    setProblemHandler([&reports](const QString &m) { reports << m; });
    const SecretStore store(std::make_shared<KeyFile>(dir.filePath(QStringLiteral("anahtar"))));
    const SecretStore other(std::make_shared<KeyFile>(dir.filePath(QStringLiteral("baska"))));
    const QString ini = dir.filePath(QStringLiteral("ayarlar.ini"));
    const QString key = MailSettings::Group + QStringLiteral("/Password");
    QString stored;
    {
        MailSettings s = typed();
        s.useSecretStore(store);
        QSettings settings(ini, QSettings::IniFormat);
        s.save(settings);
        stored = settings.value(key).toString();
    }
    ASSERT_TRUE(SecretStore::isProtected(stored));

    // Two loads with the wrong key, each followed by a save as a mail run ends with; the stored
    // value must come through both unchanged.
    for (int run = 0; run < 2; ++run) {
        MailSettings s;
        s.useSecretStore(other);
        QSettings settings(ini, QSettings::IniFormat);
        s.load(settings);
        EXPECT_TRUE(s.password.isEmpty());
        EXPECT_FALSE(s.passwordProblem.isEmpty());
        s.save(settings); // as at the end of a mail run
        EXPECT_EQ(settings.value(key).toString(), stored) << "run " << run;
    }
    // Only one report over both runs, and it must not contain the password.
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports.front().contains(QStringLiteral("şifresi okunamadı")));
    EXPECT_FALSE(reports.front().contains(QStringLiteral("çok-gizli")));

    // The session with the right key still reads it.
    {
        MailSettings s;
        s.useSecretStore(store);
        QSettings settings(ini, QSettings::IniFormat);
        s.load(settings);
        EXPECT_EQ(s.password, QStringLiteral("çok-gizli"));
        EXPECT_TRUE(s.passwordProblem.isEmpty());
    }
    // A new password replaces the one that could not be read.
    {
        MailSettings s;
        s.useSecretStore(other);
        QSettings settings(ini, QSettings::IniFormat);
        s.load(settings);
        // A password typed after the failed load is protected with the current key and replaces
        // the old value.
        s.password = QStringLiteral("yeni");
        s.save(settings);
        MailSettings back;
        back.useSecretStore(other);
        back.load(settings);
        EXPECT_EQ(back.password, QStringLiteral("yeni"));
    }
    // A password that cannot be protected (no key to be had) leaves the stored one alone.
    {
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(key, stored);
        // A plain file named "dosya" makes the key path "dosya/anahtar" impossible to create, so
        // this store has no key to protect with.
        QFile blocker(dir.filePath(QStringLiteral("dosya")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const SecretStore broken(
            std::make_shared<KeyFile>(dir.filePath(QStringLiteral("dosya/anahtar"))));
        MailSettings s = typed();
        s.useSecretStore(broken);
        s.save(settings);
        // The save that could not protect leaves the old protected value in place.
        EXPECT_EQ(settings.value(key).toString(), stored);
    }
    setProblemHandler({});
}

TEST(MailExportDialog, OffersAndReturnsWhatWasTyped)
{
    MailSettings start = typed();
    // The offered attachment formats; the starting settings select jpg.
    MailExportDialog dialog(start, {QStringLiteral("pdf"), QStringLiteral("jpg")});
    EXPECT_EQ(dialog.recipientEdit()->text(), start.address);
    EXPECT_EQ(dialog.passwordEdit()->echoMode(), QLineEdit::Password);
    // The surrounding spaces must be trimmed by settings().
    dialog.recipientEdit()->setText(QStringLiteral(" yeni@example.com "));
    dialog.subjectEdit()->setText(QStringLiteral("Yeni konu"));
    dialog.hostEdit()->setText(QStringLiteral("smtp.example.com"));
    const MailSettings got = dialog.settings();
    EXPECT_EQ(got.address, QStringLiteral("yeni@example.com"));
    EXPECT_EQ(got.subject, QStringLiteral("Yeni konu"));
    EXPECT_EQ(got.smtpHost, QStringLiteral("smtp.example.com"));
    // Fields the test did not touch come back as they started, the password included.
    EXPECT_EQ(got.exportFormat, QStringLiteral("jpg"));
    EXPECT_EQ(got.security, SmtpAccount::StartTls);
    EXPECT_EQ(got.password, start.password);
}

TEST(MailExport, PreparedReportArrivesAsAttachment)
{
    FakeSmtpServer server;
    MailSettings s = typed();
    s.smtpPort = server.port();
    // No TLS, so sending the login's password needs the confirmation callback.
    s.security = SmtpAccount::None;
    s.exportFormat = QStringLiteral("pdf");
    // The attachment name keeps only the base name and takes the export format's extension:
    // "../Nokta.fr3" becomes "Nokta.pdf".
    s.fileName = QStringLiteral("../Nokta.fr3");
    QString error;
    // The loopback server offers no TLS: the password goes only once agreed to.
    int asked = 0;
    // Without the callback the send is refused and nothing reaches the server.
    ASSERT_FALSE(MailExport::send(onePage(), s, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("onaylanmadı"))) << error.toStdString();
    EXPECT_TRUE(server.message().isEmpty());
    // The callback counts its calls and always agrees.
    ASSERT_TRUE(MailExport::send(onePage(), s, &error, [&asked] { return ++asked > 0; }))
        << error.toStdString();
    EXPECT_EQ(asked, 1);
    const QByteArray msg = server.message();
    const qsizetype disp = msg.indexOf("Content-Disposition: attachment; filename=\"Nokta.pdf\"");
    ASSERT_GE(disp, 0) << msg.left(2000).constData();
    // The attachment's base64 body starts after the blank line that follows its headers and ends
    // at the next boundary line.
    const qsizetype body = msg.indexOf("\r\n\r\n", disp) + 4;
    QByteArray b64 = msg.mid(body, msg.indexOf("\r\n--", body) - body);
    // Line breaks are removed before decoding because the base64 text is split across lines.
    b64.replace("\r\n", "");
    EXPECT_TRUE(QByteArray::fromBase64(b64).startsWith("%PDF-"));
    EXPECT_TRUE(msg.contains("Content-Type: application/pdf"));
}

TEST(MailExport, FailuresGoToTheErrorDialog)
{
    const struct
    {
        const char *what;
        FakeSmtpServer::Mode mode;
        QString format;
        const char *message;
    } cases[] = {
        {"server refuses", FakeSmtpServer::RefuseRecipient, QStringLiteral("pdf"),
         "sunucu isteği reddetti"},
        {"server drops", FakeSmtpServer::DropAfterGreeting, QStringLiteral("pdf"),
         "bağlantıyı kesti"},
        {"unknown format", FakeSmtpServer::Accept, QStringLiteral("exe"), "Bilinmeyen ek biçimi"},
    };
    for (const auto &c : cases) {
        FakeSmtpServer server(c.mode);
        MailSettings s = typed();
        s.smtpPort = server.port();
        s.security = SmtpAccount::None;
        s.login.clear(); // no password, so nothing to ask before sending without TLS
        // Keeps run() from opening the mail dialog.
        s.showDialog = false;
        s.exportFormat = c.format;
        QStringList shown;
        // Failures reach this handler instead of a dialog; it is cleared again before the asserts,
        // so a failing assert cannot leave it set.
        ReportErrorDialog::setHandler([&](const QString &m) { shown << m; });
        EXPECT_FALSE(MailExport::run(onePage(), s)) << c.what;
        ReportErrorDialog::setHandler(nullptr);
        // Each failure must produce exactly one message.
        ASSERT_EQ(shown.size(), 1) << c.what;
        EXPECT_TRUE(shown.first().contains(QString::fromUtf8(c.message)))
            << shown.first().toStdString();
        // The password is still set even though the login is cleared, so this checks that no
        // message shows it.
        EXPECT_FALSE(shown.first().contains(s.password));
    }
}
