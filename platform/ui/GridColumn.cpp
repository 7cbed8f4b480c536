// Value matching of image columns: a database hands booleans back as integers or text.
#include "platform/ui/GridColumn.h"

namespace Kolvetra::Ui {

namespace {

// Bool is listed here as well, but sameValue handles any pair with a boolean side before it calls
// this, so that case never reaches this check from there.
bool isNumberLike(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Invalid and null count as the same thing, so a missing field value matches only an entry
    // whose value is also invalid or null, never 0 or empty text.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull && bNull;
    // With a boolean on either side, both sides become 0.0 or 1.0: true against int 1 gives 1 ==
    // 1, a match.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool) {
        bool okA = true, okB = true;
        const double x = a.typeId() == QMetaType::Bool ? double(a.toBool()) : a.toDouble(&okA);
        const double y = b.typeId() == QMetaType::Bool ? double(b.toBool()) : b.toDouble(&okB);
        if (!okA || !okB) // "true"/"false" stored as text
            return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
        return x == y;
    }
    // Both sides must convert to numbers: int 5 and text "5.0" both give 5.0 and match, while int
    // 5 and text "abc" fail and never fall back to comparing text.
    if (isNumberLike(a) || isNumberLike(b)) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        return okA && okB && x == y;
    }
    // Neither side is numeric, so the texts are compared exactly, case included.
    return a.toString() == b.toString();
}

} // namespace

const GridColumn::ImageValue *GridColumn::imageFor(const QVariant &value) const
{
    // Entries are tried in list order, so when values repeat, the earlier entry wins.
    for (const ImageValue &entry : images) {
        if (sameValue(entry.value, value))
            return &entry;
    }
    return nullptr;
}

} // namespace Kolvetra::Ui
