// Mail export over SMTP against a loopback server: the message that arrives carries the
// headers, the Turkish subject and the attachment; refusals, drops and silence give a
// Turkish error; a required STARTTLS is never skipped; the password appears in no error.
#include "platform/report/MailMessage.h"
#include "platform/report/SmtpMailer.h"
#include "tests/platform/report/FakeSmtpServer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The password contains non-ASCII letters, so its UTF-8 form is what goes over the wire.
// Transcripts and errors are searched for it in plain and base64 forms.
const QString Password = QStringLiteral("gizli-Şifre-123");

MailContent sampleMail()
{
    MailContent m;
    m.fromName = QStringLiteral("Kolvetra Kullanıcısı");
    m.fromAddress = QStringLiteral("gonderen@example.com");
    // Two recipients are separated by a semicolon. They are expected as two RCPT TO commands and
    // as a comma-separated To header.
    m.to = QStringLiteral("alici@example.com; ikinci@example.com");
    // The subject is long and full of non-ASCII letters, so the header must be folded into several
    // encoded words.
    m.subject = QStringLiteral("Bölgenin İçerdiği Noktalar – Çankaya, Şişli ve Üsküdar güzergâhı");
    m.body = QStringLiteral("Merhaba,\nrapor ektedir.");
    m.attachmentName = QStringLiteral("Bölge raporu.pdf");
    m.attachmentType = "application/pdf";
    // The attachment holds 5000 bytes cycling through 0..250, including NUL and high bytes. Its
    // base64 form spans many lines, and it is compared byte for byte after delivery.
    for (int i = 0; i < 5000; ++i)
        m.attachment += char(i % 251);
    return m;
}

SmtpAccount account(const FakeSmtpServer &server)
{
    SmtpAccount a;
    a.host = QStringLiteral("127.0.0.1");
    // The port comes from the loopback server, so each test talks to its own server instance.
    a.port = server.port();
    a.login = QStringLiteral("kullanici");
    a.password = Password;
    a.timeoutSeconds = 5;
    // The loopback server speaks no TLS unless told to; the password may go in clear there.
    a.confirmPlainLogin = [] { return true; };
    return a;
}

// Returns the index of the first command whose upper-cased form starts with the prefix, or -1.
// Tests compare these indexes to check order, such as AUTH coming after STARTTLS.
qsizetype commandIndex(const QList<QByteArray> &commands, const char *prefix)
{
    for (qsizetype i = 0; i < commands.size(); ++i)
        if (commands.at(i).toUpper().startsWith(prefix))
            return i;
    return -1;
}

// True when the password went over the connection in any form a server could read.
bool passwordSeen(const QByteArray &transcript)
{
    const QByteArray p = Password.toUtf8();
    // Three forms are checked: the raw bytes, their base64, and the base64 of the SASL PLAIN
    // string made of NUL, login, NUL and password. The literal is built with length 11, which
    // counts 9 letters plus both NULs; a plain char-pointer constructor would stop at the first
    // NUL.
    return transcript.contains(p) || transcript.contains(p.toBase64())
           || transcript.contains(QByteArray("\0kullanici\0", 11).append(p).toBase64());
}

bool sendTo(const SmtpAccount &a, const MailContent &m, QString *error)
{
    // Invalid content fails here, before any connection is made; error carries the reason.
    const auto message = MailMessage::build(m, error);
    if (!message)
        return false;
    // Parses the semicolon-separated field into envelope addresses, writing any reason for failure
    // to error.
    const auto to = MailMessage::recipients(m.to, error);
    return SmtpMailer::send(a, m.fromAddress, *to, *message, error);
}

// The decoded value of a header that may be folded into several encoded words.
QString decodedHeader(const QByteArray &message, const QByteArray &name)
{
    // The search includes the preceding CRLF so that a name inside another header cannot match.
    // Callers prepend "\r\n" so the first header is found as well.
    const qsizetype start = message.indexOf("\r\n" + name + ": ");
    EXPECT_GE(start, 0) << name.constData();
    // end skips only the CRLF, so the collected value still begins with "Name: " until it is
    // stripped below.
    qsizetype end = start + 2;
    QByteArray value;
    // Unfolds the header: each line is appended without its CRLF, and the loop continues while the
    // next line starts with a space, which marks a folded continuation.
    for (;;) {
        const qsizetype eol = message.indexOf("\r\n", end);
        value += message.mid(end, eol - end);
        end = eol + 2;
        if (message.at(end) != ' ')
            break;
    }
    // Drops the header name, the colon and the space.
    value = value.mid(name.size() + 2);
    // Matches UTF-8 base64 encoded words. Their decoded bytes are joined before UTF-8 conversion,
    // so a character split across two words still decodes correctly.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?="));
    QByteArray decoded;
    auto it = word.globalMatch(QString::fromLatin1(value));
    // A header without encoded words is returned as it stands.
    if (!it.hasNext())
        return QString::fromLatin1(value);
    // Text outside the encoded words is dropped. For From this leaves only the display name and
    // discards the address after it.
    while (it.hasNext())
        decoded += QByteArray::fromBase64(it.next().captured(1).toLatin1());
    return QString::fromUtf8(decoded);
}

} // namespace

TEST(SmtpMailer, ServerReceivesHeadersSubjectAndAttachment)
{
    FakeSmtpServer server;
    const MailContent mail = sampleMail();
    QString error;
    ASSERT_TRUE(sendTo(account(server), mail, &error)) << error.toStdString();

    const QList<QByteArray> commands = server.commands();
    // The MAIL FROM command is matched by prefix, since parameters can follow the address, as the
    // SMTPUTF8 test shows.
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const QByteArray &c) {
        return c.startsWith("MAIL FROM:<gonderen@example.com>");
    }));
    EXPECT_TRUE(commands.contains("RCPT TO:<alici@example.com>"));
    EXPECT_TRUE(commands.contains("RCPT TO:<ikinci@example.com>"));
    // The login went to the server (and only there).
    const QByteArray plain = QByteArray("\0kullanici\0", 11) + Password.toUtf8();
    // The login is checked in SASL PLAIN form, base64 of NUL, login, NUL and password.
    EXPECT_TRUE(server.transcript().contains(plain.toBase64()));

    // A CRLF is prepended so that decodedHeader finds a header on the message's first line.
    const QByteArray msg = "\r\n" + server.message();
    EXPECT_EQ(decodedHeader(msg, "Subject"), mail.subject);
    EXPECT_EQ(decodedHeader(msg, "From"), QStringLiteral("Kolvetra Kullanıcısı"));
    EXPECT_TRUE(msg.contains("?= <gonderen@example.com>\r\n"));
    EXPECT_TRUE(msg.contains("\r\nTo: alici@example.com, ikinci@example.com\r\n"));
    EXPECT_TRUE(msg.contains("\r\nMIME-Version: 1.0\r\n"));
    // Splitting on LF leaves each CR attached, so 999 bytes plus the LF keeps every line within
    // the SMTP limit of 1000 bytes including CRLF.
    for (const QByteArray &line : msg.split('\n'))
        EXPECT_LE(line.size(), 999);
    // The attachment arrives byte for byte under its Turkish name.
    const qsizetype disp = msg.indexOf("Content-Disposition: attachment;");
    ASSERT_GE(disp, 0);
    // The RFC 2231 form percent-encodes the UTF-8 name: ö becomes %C3%B6 and the space becomes
    // %20.
    EXPECT_TRUE(msg.mid(disp, 200).contains("filename*=UTF-8''B%C3%B6lge%20raporu.pdf"));
    // The attachment body starts after the blank line that follows its headers and ends at the
    // next boundary line, which starts with "\r\n--".
    const qsizetype body = msg.indexOf("\r\n\r\n", disp) + 4;
    const qsizetype end = msg.indexOf("\r\n--", body);
    QByteArray b64 = msg.mid(body, end - body);
    b64.replace("\r\n", "");
    EXPECT_EQ(QByteArray::fromBase64(b64), mail.attachment);
    // The older name parameter carries an ASCII form of the name, with the non-ASCII letter
    // replaced by an underscore.
    EXPECT_TRUE(
        msg.mid(0, disp).contains("Content-Type: application/pdf; name=\"B_lge raporu.pdf\""));
}

TEST(SmtpMailer, FailuresGiveTurkishErrorsWithoutThePassword)
{
    // Each server mode is paired with a fragment that the Turkish error must contain.
    const struct
    {
        FakeSmtpServer::Mode mode;
        const char *reason;
    } cases[] = {
        {FakeSmtpServer::RefuseRecipient, "sunucu isteği reddetti"},
        {FakeSmtpServer::RefuseLogin, "kullanıcı adı ya da şifre kabul edilmedi"},
        {FakeSmtpServer::DropAfterGreeting, "sunucu bağlantıyı kesti"},
        {FakeSmtpServer::Silent, "zamanında yanıt vermedi"},
    };
    for (const auto &c : cases) {
        FakeSmtpServer server(c.mode);
        SmtpAccount a = account(server);
        // A 2-second timeout bounds the Silent case, where the server never answers.
        a.timeoutSeconds = 2;
        QString error;
        EXPECT_FALSE(sendTo(a, sampleMail(), &error)) << c.reason;
        EXPECT_TRUE(error.startsWith(QStringLiteral("E-posta gönderilemedi: ")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason))) << error.toStdString();
        // No failure message may echo the password, whatever step failed.
        EXPECT_FALSE(error.contains(Password));
        // In every failure mode the server ends up with no message.
        EXPECT_TRUE(server.message().isEmpty());
    }
}

TEST(SmtpMailer, RequiredStartTlsIsNeverSkipped)
{
    // The server offers no STARTTLS: the mail must not go out in clear text.
    FakeSmtpServer server;
    SmtpAccount a = account(server);
    // StartTls is required, while the default server does not offer STARTTLS.
    a.security = SmtpAccount::StartTls;
    QString error;
    EXPECT_FALSE(sendTo(a, sampleMail(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("STARTTLS"))) << error.toStdString();
    // Neither a login nor a mail command may be sent once the required STARTTLS is missing.
    for (const QByteArray &c : server.commands()) {
        EXPECT_FALSE(c.startsWith("AUTH")) << c.constData();
        EXPECT_FALSE(c.startsWith("MAIL")) << c.constData();
    }
    // The base64 form is what AUTH would send, so its absence shows the login never left.
    EXPECT_FALSE(server.transcript().contains(Password.toUtf8().toBase64()));
    EXPECT_TRUE(server.message().isEmpty());
}

TEST(SmtpMailer, WithoutTlsThePasswordGoesOnlyWhenTheUserAgrees)
{
    // Security "None" with a login, and a server that offers no STARTTLS.
    const struct
    {
        const char *what;
        // An empty function stands for having nobody to ask; the test expects the mail not to go
        // then.
        std::function<bool()> confirm;
        bool sent;
    } cases[] = {
        {"nobody to ask", {}, false},
        {"the user says no", [] { return false; }, false},
        {"the user says yes", [] { return true; }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpServer server;
        SmtpAccount a = account(server);
        a.security = SmtpAccount::None;
        int asked = 0;
        // A non-empty callback is wrapped to count calls and to check, at the moment of asking,
        // that no AUTH has been sent. An empty one stays empty so that the "nobody to ask" case is
        // covered.
        a.confirmPlainLogin = c.confirm ? std::function<bool()>([&] {
            ++asked;
            // Nothing of the login has gone out while the user is asked.
            EXPECT_EQ(commandIndex(server.commands(), "AUTH"), -1);
            return c.confirm();
        })
                                        : std::function<bool()>();
        QString error;
        EXPECT_EQ(sendTo(a, sampleMail(), &error), c.sent) << error.toStdString();
        // The user is asked exactly once when a callback exists, and never otherwise.
        EXPECT_EQ(asked, c.confirm ? 1 : 0);
        // The password appears on the wire exactly when the mail is sent.
        EXPECT_EQ(passwordSeen(server.transcript()), c.sent);
        EXPECT_EQ(commandIndex(server.commands(), "AUTH") >= 0, c.sent);
        EXPECT_EQ(commandIndex(server.commands(), "MAIL") >= 0, c.sent);
        if (!c.sent) {
            // A refused plain login is reported with a mention of STARTTLS.
            EXPECT_TRUE(error.contains(QStringLiteral("STARTTLS"))) << error.toStdString();
            EXPECT_FALSE(error.contains(Password));
        }
    }
}

TEST(SmtpMailer, AddressesBeyondAsciiGoOnlyToServersThatTakeThem)
{
    // Letters outside ASCII in an address need SMTPUTF8: sent in UTF-8 where the server
    // offers it, refused with a Turkish message before anything is sent where it does not.
    const QString cyrillic = QStringLiteral("иван@example.com");
    const QString turkish = QStringLiteral("müşteri@example.com");
    const struct
    {
        const char *what;
        QString to;
        QString from;
        bool offered;
        // An empty refused field means the case expects delivery; otherwise it is the address the
        // error must name.
        QString refused; // the address the refusal names; empty when the mail goes
    } cases[] = {
        {"Cyrillic recipient, offered", cyrillic, {}, true, {}},
        {"Turkish sender, offered", {}, turkish, true, {}},
        {"Cyrillic recipient, not offered", cyrillic, {}, false, cyrillic},
        {"Turkish sender, not offered", {}, turkish, false, turkish},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        FakeSmtpServer server;
        // Controls whether the server advertises SMTPUTF8.
        server.setOfferSmtpUtf8(c.offered);
        MailContent m = sampleMail();
        // The non-ASCII recipient is added next to an ASCII one.
        if (!c.to.isEmpty())
            m.to = QStringLiteral("alici@example.com; ") + c.to;
        if (!c.from.isEmpty())
            m.fromAddress = c.from;
        QString error;
        const bool sent = sendTo(account(server), m, &error);
        const QList<QByteArray> commands = server.commands();
        // For refusals the error must name SMTPUTF8 and the address. The absence of MAIL and AUTH
        // shows the check happens before the login.
        if (!c.refused.isEmpty()) {
            EXPECT_FALSE(sent);
            EXPECT_TRUE(error.contains(QStringLiteral("SMTPUTF8"))) << error.toStdString();
            EXPECT_TRUE(error.contains(c.refused)) << error.toStdString();
            EXPECT_EQ(commandIndex(commands, "MAIL"), -1);
            EXPECT_EQ(commandIndex(commands, "AUTH"), -1);
            continue;
        }
        ASSERT_TRUE(sent) << error.toStdString();
        // QList::value returns an empty array for index -1, so a missing MAIL command fails the
        // endsWith check instead of crashing.
        const QByteArray mail = commands.value(commandIndex(commands, "MAIL"));
        EXPECT_TRUE(mail.endsWith(" SMTPUTF8")) << mail.constData();
        const QString wide = c.to.isEmpty() ? c.from : c.to;
        const QByteArray envelope = "<" + wide.toUtf8() + ">";
        bool inEnvelope = false;
        // Every command is searched, because the wide address may sit in MAIL FROM or in one of
        // the RCPT TO commands.
        for (const QByteArray &command : commands)
            inEnvelope = inEnvelope || command.contains(envelope);
        EXPECT_TRUE(inEnvelope) << "no command names " << envelope.constData();
        EXPECT_TRUE(server.message().contains(wide.toUtf8()));
        // Rules out letters replaced by question marks in the delivered message.
        EXPECT_FALSE(server.message().contains("?@example.com"));
    }
}

TEST(SmtpMailer, UnsafeInputIsRefusedBeforeConnecting)
{
    // One server is shared by every case. The empty transcript at the end shows that no case
    // connected.
    FakeSmtpServer server;
    const struct
    {
        const char *what;
        // Each case changes either the mail or the account so that a single field becomes invalid.
        std::function<void(MailContent &, SmtpAccount &)> change;
        const char *message;
    } cases[] = {
        {"line break in subject",
         [](MailContent &m, SmtpAccount &) { m.subject = QStringLiteral("Konu\r\nBcc: x@y.com"); },
         "Konu satır sonu içeremez."},
        {"line break in recipient",
         [](MailContent &m, SmtpAccount &) { m.to = QStringLiteral("a@b.com\nRCPT TO:<c@d.com>"); },
         "Alıcı adresinde satır sonu olamaz."},
        {"line break in sender",
         [](MailContent &m, SmtpAccount &) { m.fromAddress = QStringLiteral("a@b.com\r\n"); },
         "Geçersiz gönderen adresi"},
        {"line break in sender name",
         [](MailContent &m, SmtpAccount &) { m.fromName = QStringLiteral("Ad\nTo: x@y.com"); },
         "Gönderen adı satır sonu içeremez."},
        {"angle brackets in recipient",
         [](MailContent &m, SmtpAccount &) { m.to = QStringLiteral("a@b.com>,<c@d.com"); },
         "Geçersiz alıcı adresi"},
        {"no recipient", [](MailContent &m, SmtpAccount &) { m.to = QStringLiteral(" ; "); },
         "Alıcı adresi girilmedi."},
        {"host that changes the address",
         [](MailContent &, SmtpAccount &a) { a.host = QStringLiteral("evil.com/x?@127.0.0.1"); },
         "geçersiz SMTP sunucusu"},
        {"port out of range", [](MailContent &, SmtpAccount &a) { a.port = 70000; },
         "geçersiz SMTP portu"},
    };
    for (const auto &c : cases) {
        MailContent m = sampleMail();
        SmtpAccount a = account(server);
        c.change(m, a);
        QString error;
        EXPECT_FALSE(sendTo(a, m, &error)) << c.what;
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message)))
            << c.what << ": " << error.toStdString();
    }
    // Checked after all cases: every refusal happened before a connection was made.
    EXPECT_TRUE(server.transcript().isEmpty());
}

namespace {

// A self-signed certificate for 127.0.0.1, made once per run with the openssl tool.
struct TestCertificate
{
    // Members are initialized in declaration order, so dir exists before the cert and key paths
    // are taken from it.
    QTemporaryDir dir;
    QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QString key = dir.filePath(QStringLiteral("key.pem"));
    bool ok = false;

    // Runs openssl req to make an RSA key without a passphrase (-nodes) and a self-signed
    // certificate whose subjectAltName is the loopback IP. ok is set only if the tool exits with 0
    // within 60 s.
    TestCertificate()
    {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty())
            return;
        QProcess p;
        p.start(openssl,
                {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                 key, QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("2"),
                 QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                 QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
        ok = p.waitForFinished(60000) && p.exitCode() == 0;
    }
};

const TestCertificate &certificate()
{
    // A function-local static is created once on first use and shared by the TLS tests. Its
    // temporary directory stays until the program exits.
    static TestCertificate c;
    return c;
}

} // namespace

TEST(SmtpMailer, EncryptedSessionsCarryTheMail)
{
    const TestCertificate &c = certificate();
    if (!c.ok)
        GTEST_SKIP() << "the openssl tool is needed to make a test certificate";
    const struct
    {
        const char *what;
        FakeSmtpServer::Tls serverTls;
        SmtpAccount::Security security;
    } cases[] = {
        {"STARTTLS", FakeSmtpServer::OfferStartTls, SmtpAccount::StartTls},
        {"SMTPS", FakeSmtpServer::ImplicitTls, SmtpAccount::Smtps},
    };
    for (const auto &k : cases) {
        FakeSmtpServer server(FakeSmtpServer::Accept, k.serverTls, c.cert, c.key);
        SmtpAccount a = account(server);
        a.security = k.security;
        a.caFile = c.cert;
        QString error;
        ASSERT_TRUE(sendTo(a, sampleMail(), &error)) << k.what << ": " << error.toStdString();
        // tlsUsed confirms the session was really encrypted, not just that the mail arrived.
        EXPECT_TRUE(server.tlsUsed()) << k.what;
        EXPECT_EQ(decodedHeader("\r\n" + server.message(), "Subject"), sampleMail().subject);
        const QList<QByteArray> commands = server.commands();
        // Only STARTTLS has a clear-text phase before encryption, so the order check applies only
        // to it.
        if (k.serverTls == FakeSmtpServer::OfferStartTls) {
            // Nothing of the login or the mail goes out before the switch to TLS.
            const qsizetype tls = commandIndex(commands, "STARTTLS");
            ASSERT_GE(tls, 0);
            EXPECT_GT(commandIndex(commands, "AUTH"), tls);
            EXPECT_GT(commandIndex(commands, "MAIL"), tls);
        }
    }
}

TEST(SmtpMailer, StartTlsIsUsedWheneverTheServerOffersIt)
{
    const TestCertificate &c = certificate();
    if (!c.ok)
        GTEST_SKIP() << "the openssl tool is needed to make a test certificate";
    // Security "None", with and without a login: nobody is asked, and nothing of the login
    // or the mail goes out before the switch to TLS.
    for (const bool withLogin : {true, false}) {
        SCOPED_TRACE(withLogin ? "with a login" : "without a login");
        FakeSmtpServer server(FakeSmtpServer::Accept, FakeSmtpServer::OfferStartTls, c.cert, c.key);
        SmtpAccount a = account(server);
        a.security = SmtpAccount::None;
        a.caFile = c.cert;
        // Without a login there is nothing to confirm, and AUTH is not expected.
        if (!withLogin)
            a.login.clear();
        bool asked = false;
        // Records whether the user would have been asked. With STARTTLS offered, the expectation
        // is that nobody is asked.
        a.confirmPlainLogin = [&asked] { return asked = true; };
        QString error;
        ASSERT_TRUE(sendTo(a, sampleMail(), &error)) << error.toStdString();
        EXPECT_FALSE(asked);
        EXPECT_TRUE(server.tlsUsed());
        const QList<QByteArray> commands = server.commands();
        const qsizetype tls = commandIndex(commands, "STARTTLS");
        ASSERT_GE(tls, 0);
        EXPECT_GT(commandIndex(commands, "MAIL"), tls);
        if (withLogin) {
            EXPECT_GT(commandIndex(commands, "AUTH"), tls);
        }
        // The clear-text part is everything in the transcript before the STARTTLS command.
        const QByteArray clear = server.transcript().left(server.transcript().indexOf("STARTTLS"));
        EXPECT_FALSE(passwordSeen(clear));
        EXPECT_FALSE(clear.contains("AUTH"));
    }
}

TEST(SmtpMailer, UntrustedCertificateIsRefused)
{
    const TestCertificate &c = certificate();
    if (!c.ok)
        GTEST_SKIP() << "the openssl tool is needed to make a test certificate";
    for (auto tls : {FakeSmtpServer::OfferStartTls, FakeSmtpServer::ImplicitTls}) {
        FakeSmtpServer server(FakeSmtpServer::Accept, tls, c.cert, c.key);
        SmtpAccount a = account(server);
        a.security
            = tls == FakeSmtpServer::OfferStartTls ? SmtpAccount::StartTls : SmtpAccount::Smtps;
        // With no caFile, only the system's trust store is used, so the self-signed certificate
        // must be rejected.
        QString error; // the system's certificates do not include the test certificate
        EXPECT_FALSE(sendTo(a, sampleMail(), &error));
        // Either a certificate error or a failure to set up the encrypted connection is accepted.
        EXPECT_TRUE(error.contains(QStringLiteral("sertifika"))
                    || error.contains(QStringLiteral("şifreli bağlantı kurulamadı")))
            << error.toStdString();
        // A refused certificate must stop the session before any login or mail command.
        EXPECT_EQ(commandIndex(server.commands(), "MAIL"), -1);
        EXPECT_EQ(commandIndex(server.commands(), "AUTH"), -1);
    }
}
