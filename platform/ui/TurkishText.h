// Case folding by Turkish rules for searching text as the user types: "I" pairs with "ı"
// and "İ" with "i", so "İSTANBUL" finds "istanbul" and "İstanbul".
#pragma once

#include <QString>

namespace Kolvetra::Ui::TurkishText {

// The text in lower case by Turkish rules.
QString fold(QStringView text);
// The same; a text already in lower case comes back shared, without a copy.
QString fold(const QString &text);
// Whether haystack holds needle, both compared after fold().
bool containsFolded(QStringView haystack, QStringView needle);

} // namespace Kolvetra::Ui::TurkishText
