// Sends a built message over SMTP with libcurl. Certificates are always verified, STARTTLS
// when chosen is required (never a fall back to clear text) and otherwise used whenever the
// server offers it; a password goes over a connection without TLS only after the user agreed.
// Only the smtp and smtps protocols are allowed. The password is handed to libcurl and
// nowhere else.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct SmtpAccount
{
    enum Security { None, StartTls, Smtps };

    QString host;
    int port = 25;
    QString login;
    QString password; // given by the caller, never stored or logged here
    Security security = None;
    int timeoutSeconds = 60;
    QString caFile; // extra trusted certificates (empty: the system's)
    // Asked when the security is None, a login is set and the server offers no STARTTLS:
    // true sends the password in clear. Without it the mail is not sent.
    std::function<bool()> confirmPlainLogin;
};

namespace SmtpMailer {

// True for a host name or an IP address that cannot change the URL built from it.
bool isValidHost(const QString &host);
// Sends `message` from `from` to `recipients`; false with a Turkish message on failure.
bool send(const SmtpAccount &account, const QString &from, const QStringList &recipients,
          const QByteArray &message, QString *error);

} // namespace SmtpMailer
