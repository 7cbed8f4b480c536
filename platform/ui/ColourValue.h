// Colours are stored as one integer, red + 256 × green + 65536 × blue; these convert.
#pragma once

#include <QColor>

namespace Kolvetra::Ui {

inline QColor colourFromValue(qint64 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

inline qint64 valueFromColour(const QColor &colour)
{
    return colour.red() + 256 * colour.green() + 65536 * qint64(colour.blue());
}

} // namespace Kolvetra::Ui
