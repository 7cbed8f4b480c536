// libcurl SMTP transfer. Verbose output stays off so that nothing of the session (and so
// no password) reaches a terminal or a log.
#include "platform/report/SmtpMailer.h"

#include <QRegularExpression>
#include <curl/curl.h>

namespace {

struct Upload
{
    const QByteArray *data;
    qsizetype offset = 0;
};

size_t readChunk(char *buffer, size_t size, size_t count, void *user)
{
    auto *up = static_cast<Upload *>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype left = up->data->size() - up->offset;
    const qsizetype n = qMin(room, left);
    if (n > 0) {
        memcpy(buffer, up->data->constData() + up->offset, size_t(n));
        up->offset += n;
    }
    return size_t(n);
}

void initCurl()
{
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    Q_UNUSED(done);
}

QString reason(CURLcode code, const char *detail)
{
    // A refusal by the server ("RCPT failed: 550") is shown with the server's own reply,
    // which helps the user and never holds the password.
    const QString text = QString::fromUtf8(detail).trimmed();
    static const QRegularExpression reply(QStringLiteral("\\b[45]\\d\\d\\b"));
    if (code != CURLE_LOGIN_DENIED && reply.match(text).hasMatch())
        return QStringLiteral("sunucu isteği reddetti (%1)").arg(text.left(200));
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("sunucu adı çözümlenemedi");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("sunucuya bağlanılamadı");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("sunucu zamanında yanıt vermedi");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("kullanıcı adı ya da şifre kabul edilmedi");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("sunucu şifreli bağlantıyı (STARTTLS) desteklemiyor");
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("sunucunun sertifikası doğrulanamadı");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("şifreli bağlantı kurulamadı");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
        return QStringLiteral("sunucu bağlantıyı kesti");
    case CURLE_SEND_FAIL_REWIND:
    case CURLE_UPLOAD_FAILED:
        return QStringLiteral("sunucu iletiyi kabul etmedi");
    default:
        break;
    }
    return text.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : text;
}

} // namespace

namespace SmtpMailer {

bool isValidHost(const QString &host)
{
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]{0,251}[A-Za-z0-9])?$"));
    static const QRegularExpression v6(QStringLiteral("^\\[[0-9A-Fa-f:.]{2,45}\\]$"));
    return name.match(host).hasMatch() || v6.match(host).hasMatch();
}

namespace {

// What the server said in a session, line by line: any line that is no SMTP reply (three
// digits, then a blank, a hyphen or nothing) marks the session as talking to something that
// is not a mail server, and the session is cut off at once instead of waiting for the
// time-out. Only the server's lines are seen, never what is sent.
struct ReplyWatch
{
    QByteArray partial;
    bool garbage = false;
};

int watchReplies(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto *watch = static_cast<ReplyWatch *>(user);
    watch->partial.append(data, qsizetype(size));
    qsizetype end;
    while ((end = watch->partial.indexOf('\n')) >= 0) {
        QByteArray line = watch->partial.left(end);
        watch->partial.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        const bool reply = line.size() >= 3 && isdigit(uchar(line[0])) && isdigit(uchar(line[1]))
                           && isdigit(uchar(line[2]))
                           && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        if (!reply)
            watch->garbage = true;
    }
    if (watch->partial.size() > 4096) // no line end in sight
        watch->garbage = true;
    return 0;
}

int abortOnGarbage(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<ReplyWatch *>(user)->garbage ? 1 : 0;
}

// One SMTP session; tls is how STARTTLS is used on a smtp:// connection.
CURLcode runSession(const SmtpAccount &account, curl_usessl tls, const QString &from,
                    const QStringList &recipients, const QByteArray &message, char *detail,
                    ReplyWatch *watch)
{
    CURL *curl = curl_easy_init();
    if (!curl)
        return CURLE_FAILED_INIT;
    const QByteArray scheme = account.security == SmtpAccount::Smtps ? "smtps" : "smtp";
    const QByteArray url = scheme + "://" + account.host.toLatin1() + ":"
                           + QByteArray::number(account.port) + "/kolvetra";
    const QByteArray fromBytes = "<" + from.toUtf8() + ">";
    const QByteArray login = account.login.toUtf8();
    const QByteArray password = account.password.toUtf8();
    const QByteArray caFile = account.caFile.toLocal8Bit();
    curl_slist *rcpt = nullptr;
    for (const QString &r : recipients)
        rcpt = curl_slist_append(rcpt, ("<" + r.toUtf8() + ">").constData());
    Upload upload{&message};

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "smtp,smtps");
    // The replies reach the watch through the debug callback, which sees nothing unless
    // verbose is on; nothing is printed, and only the server's lines are looked at.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watchReplies);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, watch);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortOnGarbage);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, watch);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (account.security != SmtpAccount::Smtps)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(tls));
    if (!login.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, login.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, fromBytes.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(qMax(1, account.timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMax(1, account.timeoutSeconds)));

    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(rcpt);
    curl_easy_cleanup(curl);
    return code;
}

// Collects the server's replies of a session (never what is sent, which holds the login).
int collectReplies(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    if (type == CURLINFO_HEADER_IN)
        static_cast<QByteArray *>(user)->append(data, qsizetype(size));
    return 0;
}

// Whether the server takes addresses in UTF-8 (SMTPUTF8): a session without a login that
// stops after the greeting and EHLO (and STARTTLS as the security asks), read from its last
// EHLO reply. Sets code when the server cannot be reached.
bool offersSmtpUtf8(const SmtpAccount &account, curl_usessl tls, char *detail, CURLcode *code)
{
    CURL *curl = curl_easy_init();
    if (!curl) {
        *code = CURLE_FAILED_INIT;
        return false;
    }
    const QByteArray scheme = account.security == SmtpAccount::Smtps ? "smtps" : "smtp";
    const QByteArray url = scheme + "://" + account.host.toLatin1() + ":"
                           + QByteArray::number(account.port) + "/kolvetra";
    const QByteArray caFile = account.caFile.toLocal8Bit();
    QByteArray replies;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (account.security != SmtpAccount::Smtps)
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(tls));
    // The replies come through the debug callback, which sees nothing unless verbose is on;
    // it keeps only what the server said.
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, collectReplies);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &replies);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(qMax(1, account.timeoutSeconds)));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMax(1, account.timeoutSeconds)));
    *code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (*code != CURLE_OK)
        return false;
    // The capabilities that count are those of the last EHLO reply (after STARTTLS): each
    // run of "250" lines is one reply, its first line the server's name.
    bool offered = false;
    bool inReply = false;
    for (const QByteArray &raw : replies.split('\n')) {
        const QByteArray line = raw.trimmed().toUpper();
        const bool ok = line.startsWith("250");
        if (ok && !inReply)
            offered = false;
        else if (ok && line.mid(4).split(' ').value(0) == "SMTPUTF8")
            offered = true;
        inReply = ok;
    }
    return offered;
}

bool asciiOnly(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7e)
            return false;
    return true;
}

} // namespace

bool send(const SmtpAccount &account, const QString &from, const QStringList &recipients,
          const QByteArray &message, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = QStringLiteral("E-posta gönderilemedi: %1.").arg(why);
        return false;
    };
    if (!isValidHost(account.host))
        return fail(QStringLiteral("geçersiz SMTP sunucusu \"%1\"").arg(account.host.left(100)));
    if (account.port < 1 || account.port > 65535)
        return fail(QStringLiteral("geçersiz SMTP portu %1").arg(account.port));
    if (recipients.isEmpty())
        return fail(QStringLiteral("alıcı yok"));

    initCurl();
    char detail[CURL_ERROR_SIZE] = {0};
    CURLcode code;
    // Addresses with letters outside ASCII go in UTF-8, which only a server that offers
    // SMTPUTF8 takes; for the others they are refused before anything is sent.
    QString wide = asciiOnly(from) ? QString() : from;
    for (const QString &r : recipients)
        if (wide.isEmpty() && !asciiOnly(r))
            wide = r;
    if (!wide.isEmpty()) {
        const curl_usessl probeTls
            = account.security == SmtpAccount::StartTls ? CURLUSESSL_ALL : CURLUSESSL_TRY;
        const bool offered = offersSmtpUtf8(account, probeTls, detail, &code);
        if (code == CURLE_FAILED_INIT)
            return fail(QStringLiteral("e-posta kitaplığı başlatılamadı"));
        if (code != CURLE_OK)
            return fail(reason(code, detail));
        if (!offered)
            return fail(QStringLiteral("\"%1\" adresinde İngiliz alfabesi dışında harfler var ve "
                                       "sunucu bu tür adresleri (SMTPUTF8) desteklemiyor; bu "
                                       "adrese bu sunucudan gönderilemez")
                            .arg(wide.left(100)));
        detail[0] = 0;
    }
    ReplyWatch watch;
    if (account.security == SmtpAccount::StartTls) {
        code = runSession(account, CURLUSESSL_ALL, from, recipients, message, detail, &watch);
    } else if (account.security == SmtpAccount::Smtps) {
        code = runSession(account, CURLUSESSL_NONE, from, recipients, message, detail, &watch);
    } else if (account.login.isEmpty()) {
        // Nothing secret to send: STARTTLS whenever the server offers it.
        code = runSession(account, CURLUSESSL_TRY, from, recipients, message, detail, &watch);
    } else {
        // A login: TLS is required, and only when the server offers none is the user asked
        // whether the password may go in clear.
        code = runSession(account, CURLUSESSL_ALL, from, recipients, message, detail, &watch);
        if (code == CURLE_USE_SSL_FAILED) {
            if (!account.confirmPlainLogin || !account.confirmPlainLogin())
                return fail(
                    QStringLiteral("sunucu şifreli bağlantı (STARTTLS) sunmuyor ve şifrenin "
                                   "açık gönderilmesi onaylanmadı"));
            detail[0] = 0;
            code = runSession(account, CURLUSESSL_TRY, from, recipients, message, detail, &watch);
        }
    }
    if (watch.garbage)
        return fail(QStringLiteral("sunucu bir e-posta sunucusu gibi yanıt vermedi, bağlantı "
                                   "kesildi"));
    if (code == CURLE_FAILED_INIT)
        return fail(QStringLiteral("e-posta kitaplığı başlatılamadı"));
    if (code != CURLE_OK)
        return fail(reason(code, detail));
    return true;
}

} // namespace SmtpMailer
