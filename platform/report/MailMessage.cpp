// Building the message by hand keeps every header under our control: nothing typed by the
// user can add a header line or a recipient.
#include "platform/report/MailMessage.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

namespace {

// Both CR and LF are checked, since either one could start a new header line.
bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// Splits the Base64 text into CRLF-ended lines of 76 characters; for example 100 bytes give 136
// characters, in lines of 76 and 60. Empty data gives an empty result.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// Only printable ASCII 0x20 to 0x7e counts; a tab or any other control character makes the text go
// through the encoded path.
bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// Percent-encodes the UTF-8 bytes for the RFC 2231 filename* parameter.
QByteArray percentName(const QString &name)
{
    return name.toUtf8().toPercentEncoding();
}

} // namespace

namespace MailMessage {

// The local part may not contain whitespace, @, angle or round brackets, square brackets, quotes,
// commas, semicolons, colons or backslashes; the domain must start and end with a letter or digit.
// For example "a@b" passes and "a@-b" fails; the whole address may have at most 254 characters.
bool isValidAddress(const QString &address)
{
    static const QRegularExpression re(
        QStringLiteral("^[^\\s@<>()\\[\\]\",;:\\\\]+@[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    return address.size() <= 254 && re.match(address).hasMatch();
}

std::optional<QStringList> recipients(const QString &to, QString *error)
{
    if (hasLineBreak(to)) {
        *error = QStringLiteral("Alıcı adresinde satır sonu olamaz.");
        return std::nullopt;
    }
    // Commas and semicolons both separate addresses; empty and whitespace-only parts are skipped,
    // so "a@b;;" yields one address.
    static const QRegularExpression sep(QStringLiteral("[,;]"));
    QStringList list;
    for (const QString &part : to.split(sep, Qt::SkipEmptyParts)) {
        const QString a = part.trimmed();
        if (a.isEmpty())
            continue;
        if (!isValidAddress(a)) {
            *error = QStringLiteral("Geçersiz alıcı adresi: \"%1\".").arg(a.left(100));
            return std::nullopt;
        }
        list << a;
    }
    if (list.isEmpty()) {
        *error = QStringLiteral("Alıcı adresi girilmedi.");
        return std::nullopt;
    }
    return list;
}

QByteArray encodeHeader(const QString &text)
{
    // Printable ASCII text goes out unchanged; any other text becomes encoded words.
    if (isAscii(text))
        return text.toLatin1();
    // Encoded words of at most 45 UTF-8 bytes each, never splitting a character.
    QByteArray out;
    QByteArray chunk;
    // Every encoded word after the first starts on a folded line (CRLF and a space).
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        QString one = text.at(i);
        // A surrogate pair is kept in one chunk; a high surrogate at the very end goes on its own.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size())
            one += text.at(++i);
        const QByteArray bytes = one.toUtf8();
        // Chunks of at most 45 bytes give 60 Base64 characters; for two-byte letters such as "ş",
        // 22 fit in a word, because a 23rd would make 46 bytes.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

std::optional<QByteArray> build(const MailContent &mail, QString *error, const QDateTime &date)
{
    QString why;
    // The checks run in order and the first failure sets the message; the recipients are checked
    // only when all the others pass.
    if (hasLineBreak(mail.subject))
        why = QStringLiteral("Konu satır sonu içeremez.");
    else if (hasLineBreak(mail.fromName) || hasLineBreak(mail.fromCompany))
        why = QStringLiteral("Gönderen adı satır sonu içeremez.");
    else if (hasLineBreak(mail.fromAddress) || !isValidAddress(mail.fromAddress))
        why = QStringLiteral("Geçersiz gönderen adresi: \"%1\".").arg(mail.fromAddress.left(100));
    else if (hasLineBreak(mail.attachmentName))
        why = QStringLiteral("Ek dosya adı satır sonu içeremez.");
    std::optional<QStringList> to;
    if (why.isEmpty())
        to = recipients(mail.to, &why);
    if (!why.isEmpty()) {
        // Unlike in recipients, error may be null here.
        if (error)
            *error = why;
        return std::nullopt;
    }
    // The boundary holds a fresh UUID for each message.
    const QByteArray boundary = "=_kolvetra_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray m;
    // The C locale gives English day and month names; the time is converted to UTC, so the zone is
    // always +0000.
    m += "Date: "
         + QLocale::c()
               .toString(date.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
               .toLatin1()
         + " +0000\r\n";
    QByteArray from;
    QString displayName = mail.fromName;
    // The display name is "name - company", or just whichever one of the two is set.
    if (!mail.fromCompany.isEmpty())
        displayName
            += (displayName.isEmpty() ? QString() : QStringLiteral(" - ")) + mail.fromCompany;
    if (!displayName.isEmpty()) {
        QString quoted = displayName;
        // Quotes and backslashes are removed so that the name cannot end the quoted string early.
        quoted.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
        from = isAscii(quoted) ? "\"" + quoted.toLatin1() + "\" " : encodeHeader(quoted) + " ";
    }
    m += "From: " + from + "<" + mail.fromAddress.toUtf8() + ">\r\n";
    // Every address here has already passed isValidAddress.
    m += "To: " + to->join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + encodeHeader(mail.subject) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@kolvetra>\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    // A signature follows the standard "-- " separator line.
    QString text = mail.body;
    if (!mail.signature.isEmpty())
        text += QStringLiteral("\n\n-- \n") + mail.signature;
    // CRLF is first turned into LF and then every LF into CRLF, so existing CRLFs are not doubled;
    // a lone CR is kept as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m += base64Lines(text.toUtf8());
    // An attachment part is written when there are attachment bytes or an attachment name; without
    // a name it is called "rapor".
    if (!mail.attachment.isEmpty() || !mail.attachmentName.isEmpty()) {
        const QString name
            = mail.attachmentName.isEmpty() ? QStringLiteral("rapor") : mail.attachmentName;
        // The ASCII fallback name replaces each non-printable or non-ASCII character, and each
        // quote or backslash, with an underscore; for example "Gelir_özeti.pdf" becomes
        // "Gelir__zeti.pdf".
        QString asciiName = name;
        for (QChar &c : asciiName)
            if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('"')
                || c == QLatin1Char('\\'))
                c = QLatin1Char('_');
        m += "--" + boundary + "\r\n";
        m += "Content-Type: " + mail.attachmentType + "; name=\"" + asciiName.toLatin1() + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        // filename carries the ASCII fallback, and filename* carries the full UTF-8 name for
        // clients that read it.
        m += "Content-Disposition: attachment; filename=\"" + asciiName.toLatin1()
             + "\"; filename*=UTF-8''" + percentName(name) + "\r\n\r\n";
        m += base64Lines(mail.attachment);
    }
    // The closing boundary ends the multipart body.
    m += "--" + boundary + "--\r\n";
    return m;
}

} // namespace MailMessage
