// Text helpers of the map services: Turkish-aware folding of place names for matching,
// and the distance and duration texts the directions answers carry ("12,3 km", "850 m").
#pragma once

#include <QString>

namespace GeoServices {

// Lower case without accents, with İ, I, ı and i all folded to "i" and runs of blanks,
// commas and hyphens turned into one space: "Ereğli  İSTANBUL" -> "eregli istanbul".
QString foldName(QStringView text);

// "850 m" below one kilometre, otherwise kilometres with one decimal and a decimal
// comma: "12,3 km", "1.250,5 km" (thousands with ".").
QString formatDistance(double metres);

// "45 sn", "12 dk", "1 sa 5 dk", "2 gün 3 sa".
QString formatDuration(double seconds);

// Great-circle distance in metres.
double geodesicDistance(double lat1, double lng1, double lat2, double lng2);

} // namespace GeoServices
