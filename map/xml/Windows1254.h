// The Turkish Windows code page, which the map's XML files use when they carry no byte-order
// mark. Qt without ICU knows only the UTF encodings and Latin-1, and this is one small table.
#pragma once

#include <QByteArray>
#include <QString>

namespace Windows1254 {

// Every character outside the code page becomes "?" (a surrogate pair becomes one "?").
QByteArray encode(QStringView text);
// Every byte becomes one character; the five unassigned bytes keep their own code point.
QString decode(QByteArrayView bytes);

} // namespace Windows1254
