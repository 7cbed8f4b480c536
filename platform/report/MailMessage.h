// A mail with one attachment, checked and encoded as an Internet message (MIME, UTF-8,
// encoded words for Turkish headers, base64 bodies, CRLF line ends).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct MailContent
{
    QString fromName;
    QString fromAddress;
    QString fromCompany;
    QString to; // one or more addresses separated by "," or ";"
    QString subject;
    QString body;
    QString signature;
    QString attachmentName;
    QByteArray attachment;
    QByteArray attachmentType = "application/octet-stream";
};

namespace MailMessage {

// The recipients of `to`, or nullopt with a Turkish message for an empty or unsafe list.
std::optional<QStringList> recipients(const QString &to, QString *error);
// True for a plain address "name@host" without spaces, brackets or line breaks.
bool isValidAddress(const QString &address);
// The encoded message, or nullopt with a Turkish message (CR or LF in an address, the
// subject or the sender name; a missing sender or recipient).
std::optional<QByteArray> build(const MailContent &mail, QString *error,
                                const QDateTime &date = QDateTime::currentDateTime());
// A header value as RFC 2047 encoded words when it is not plain ASCII.
QByteArray encodeHeader(const QString &text);

} // namespace MailMessage
