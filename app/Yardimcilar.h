// Small text helpers of the main window, used by the map commands and the record
// features: a position as "latitude,longitude" and a number as at least two digits.
#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

namespace Kolvetra {

// The decimal text of n, with a "0" in front when it is one character long.
QString IkiHaneli(int n);

// a and b as one text "a,b": each number in its shortest general form (up to 15
// significant digits, written in the locale's format and then with every comma made a
// point), "0" for an empty value (invalid, null or empty text). Latitude first.
QString KonumYazisi(const QVariant &a, const QVariant &b, const QLocale &locale = QLocale());

} // namespace Kolvetra
