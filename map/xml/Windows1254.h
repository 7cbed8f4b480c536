// The Turkish Windows code page, which the map's XML files use when they carry no byte-order
// mark. Qt without ICU knows only the UTF encodings and Latin-1, and this is one small table.
#pragma once

#include <QByteArray>
#include <QString>

namespace Windows1254 {

// Every character outside the code page becomes a decimal character reference ("&#1041;",
// one for a surrogate pair), so nothing is lost and the bytes stay in the code page.
QByteArray encode(QStringView text);
// Every byte becomes one character; the five unassigned bytes keep their own code point. A
// character reference to a character from U+0080 on is read as that character.
QString decode(QByteArrayView bytes);

} // namespace Windows1254
