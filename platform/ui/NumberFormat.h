// Display formats of numbers such as ",0.0000;-,0.0000": sections for positive, negative
// and zero values; "0" a digit always shown, "#" a digit shown when needed, "." the
// decimal separator and "," anywhere before it grouping of thousands. Other characters
// are written as they stand. Separators come from the locale.
#pragma once

#include <QLocale>
#include <QString>

namespace Kolvetra::Ui::NumberFormat {

QString format(double value, const QString &pattern, const QLocale &locale = QLocale());

} // namespace Kolvetra::Ui::NumberFormat
