// Country names in Turkish and English by ISO 3166 code, for reading the country part of
// an address ("Türkiye", "Turkey", "TR") and for writing the country into an answer.
#pragma once

#include <QString>

namespace GeoServices {

// The code ("TR") for a country name or code in either language, matched on folded text;
// empty when unknown.
QString countryCodeForName(QStringView name);

// The Turkish name for a code; the code itself when the table has no name for it.
QString countryNameTurkish(QStringView code);

} // namespace GeoServices
