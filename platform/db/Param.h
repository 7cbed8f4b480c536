// A named parameter of a query and its value; values are always bound, never written into
// the SQL text.
#pragma once

#include <QString>
#include <QVariant>

namespace Kolvetra::Db {

class Param
{
public:
    explicit Param(QString name)
        : m_name(std::move(name))
    {}

    const QString &Name() const { return m_name; }
    const QVariant &Value() const { return m_value; }
    void SetValue(const QVariant &value) { m_value = value; }
    int AsInteger() const { return m_value.toInt(); }
    QString AsString() const { return m_value.isNull() ? QString() : m_value.toString(); }
    void SetAsInteger(int value) { m_value = value; }
    void SetAsString(const QString &value) { m_value = value; }

private:
    QString m_name;
    QVariant m_value;
};

} // namespace Kolvetra::Db
