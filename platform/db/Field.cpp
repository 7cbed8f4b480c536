// Typed access to one field's value in its dataset's active record.
#include "platform/db/Field.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <limits>

namespace Kolvetra::Db {

// Only a Text field keeps its width. Every other kind stores 0, so Size() and the width checks in
// Query apply to Text fields alone.
Field::Field(Query *dataset, QString name, FieldKind kind, int size)
    : m_dataset(dataset)
    , m_name(std::move(name))
    , m_kind(kind)
    , m_size(kind == FieldKind::Text ? size : 0)
{}

QVariant Field::Value() const
{
    // The value is read through the dataset, not kept in the field. The same Field therefore reads
    // the edit buffer while editing or inserting, and the current stored row otherwise.
    return m_dataset->fieldValue(*this);
}

void Field::SetValue(const QVariant &value)
{
    // Query::setFieldValue checks the state, refuses lookups, converts the value, enforces the
    // width and marks the column as changed.
    m_dataset->setFieldValue(*this, value);
}

bool Field::IsNull() const
{
    return Value().isNull();
}

int Field::AsInteger() const
{
    return Value().toInt();
}

qint64 Field::AsLargeInt() const
{
    return Value().toLongLong();
}

double Field::AsFloat() const
{
    return Value().toDouble();
}

bool Field::AsBoolean() const
{
    return Value().toBool();
}

QString Field::AsString() const
{
    // A null value reads as an empty string, not as any default text.
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    // A Real is printed in 'g' format with 15 significant digits. For example, 1.0/3 gives
    // "0.333333333333333".
    if (m_kind == FieldKind::Real)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

QByteArray Field::AsBytes() const
{
    const QVariant v = Value();
    // A byte array is returned unchanged. Any other value goes through its text form in UTF-8, so
    // a null gives an empty array.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

QVariant Field::normalized(const QVariant &value) const
{
    // Null and invalid values pass through as null for every kind, before any check runs.
    if (value.isNull() || !value.isValid())
        return QVariant();
    // fail never returns. Its QVariant return type only lets the cases write "return fail()". The
    // message names the field and at most the first 50 characters of the value.
    auto fail = [&]() -> QVariant {
        throw DbError(QStringLiteral("\"%1\" alanına \"%2\" değeri yazılamaz.")
                          .arg(m_name, value.toString().left(50)));
    };
    bool ok = true;
    switch (m_kind) {
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::LargeInt: {
        qint64 v = 0;
        // A floating value is accepted only when it has no fraction: 3.0 gives 3, while 3.5 fails.
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            const double d = value.toDouble();
            if (d != double(qint64(d)))
                return fail();
            v = qint64(d);
        } else if (value.typeId() == QMetaType::Bool) {
            v = value.toBool() ? 1 : 0;
        } else {
            // Strings and other integer types go through toLongLong. A string that is blank after
            // trimming becomes null instead of failing.
            v = value.toLongLong(&ok);
            if (!ok) {
                if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
                    return QVariant();
                return fail();
            }
        }
        // The range depends on the kind. For example, 40000 fails for SmallInt because it exceeds
        // 32767, but it passes for Integer.
        const qint64 lo = m_kind == FieldKind::SmallInt  ? std::numeric_limits<qint16>::min()
                          : m_kind == FieldKind::Integer ? std::numeric_limits<qint32>::min()
                                                         : std::numeric_limits<qint64>::min();
        const qint64 hi = m_kind == FieldKind::SmallInt  ? std::numeric_limits<qint16>::max()
                          : m_kind == FieldKind::Integer ? std::numeric_limits<qint32>::max()
                                                         : std::numeric_limits<qint64>::max();
        if (v < lo || v > hi)
            return fail();
        // LargeInt keeps a 64-bit value; Integer and SmallInt are stored as int.
        return m_kind == FieldKind::LargeInt ? QVariant(v) : QVariant(int(v));
    }
    case FieldKind::Real: {
        // Blank text becomes null; any other text that is not a number fails.
        const double v = value.toDouble(&ok);
        if (!ok) {
            if (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
                return QVariant();
            return fail();
        }
        return v;
    }
    case FieldKind::Boolean:
        if (value.typeId() == QMetaType::QString) {
            const QString s = value.toString().trimmed().toLower();
            if (s.isEmpty())
                return QVariant();
            // After trimming and lower-casing, "0", "false", "f" and "n" are false. Any other
            // non-empty text, such as "yes" or "2", is true.
            return !(s == u"0" || s == u"false" || s == u"f" || s == u"n");
        }
        return value.toBool();
    case FieldKind::Text:
    case FieldKind::Memo:
        // Bytes given to a text field are read as UTF-8.
        return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray())
                                                       : value.toString();
    case FieldKind::Blob:
        return value.typeId() == QMetaType::QByteArray ? value
                                                       : QVariant(value.toString().toUtf8());
    case FieldKind::DateTime:
        // A DateTime goes through QVariant::toDateTime, with no failure check.
        return value.toDateTime();
    }
    return value;
}

} // namespace Kolvetra::Db
