// The error every part of the database layer raises: one message, in the user's language,
// naming what failed and with which value (the driver's own text appended where there is one).
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace Kolvetra::Db {

class DbError : public std::exception
{
public:
    explicit DbError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {}

    // The message as the user sees it.
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

} // namespace Kolvetra::Db
