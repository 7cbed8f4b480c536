// Display formats of memo values. A format holding "%" is a number format in the manner of
// "%2.2n Km": %[-][width][.precision]type with type d (integer), f (fixed), n (fixed with
// digit grouping), e (scientific), g (general), m (money), s (text) or x (hexadecimal),
// surrounded by literal text. Separators follow the given locale. A format without "%" is a
// date/time pattern (QLocale patterns such as "dd.MM.yyyy") for date and time values.
#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace DisplayFormat {

// The value as text under `format` ("" gives the plain text of the value).
QString apply(const QVariant &value, const QString &format, const QLocale &locale);
// The plain text of a value: numbers with the locale's decimal separator and at most 15
// significant digits, no grouping; dates in the locale's short form.
QString plain(const QVariant &value, const QLocale &locale);

} // namespace DisplayFormat
