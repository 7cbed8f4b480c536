// One transaction on a connection for writes that belong together (a record and its detail
// rows, many posts of one start-up): either all of them reach the database or none does.
// Without Commit the destructor rolls back.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace Kolvetra::Db {

class Transaction
{
public:
    explicit Transaction(Connection &connection)
        : m_db(connection.handle())
    {
        if (!m_db.transaction())
            throw DbError(QStringLiteral("İşlem başlatılamadı: %1").arg(m_db.lastError().text()));
        m_open = true;
    }
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void Commit()
    {
        if (!m_open)
            return;
        if (!m_db.commit()) {
            const QString message = m_db.lastError().text();
            m_db.rollback();
            m_open = false;
            throw DbError(QStringLiteral("İşlem kaydedilemedi: %1").arg(message));
        }
        m_open = false;
    }

private:
    QSqlDatabase m_db;
    bool m_open = false;
};

} // namespace Kolvetra::Db
