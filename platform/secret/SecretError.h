// The error of the secret store: a key that cannot be had, or a protected value that does
// not open (damaged, or protected under another key).
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <functional>

namespace Kolvetra::Secret {

class SecretError : public std::exception
{
public:
    explicit SecretError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Problems the user must hear of without being asked each time (a stored password that no
// available key opens, a damaged key file set aside): each distinct message goes once per
// run to the handler, by default a warning on the standard error.
void reportOnce(const QString &message);
// Installs the handler (an empty one restores the default) and forgets what was reported.
void setProblemHandler(std::function<void(const QString &)> handler);

} // namespace Kolvetra::Secret
