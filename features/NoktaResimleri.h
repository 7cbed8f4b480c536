// The pictures of points, drawn with QPainter: the fifteen preset map pins and the logo (as
// the map service serves them for the markers), and the visibility and draggability marks
// of the point list. The application's other pictures build on them.
#pragma once

#include <QIcon>
#include <QString>

class QPainter;
class QRectF;

namespace Kolvetra::NoktaResimleri {

// Number of preset pictures (0…14); the logo is picture 15 where a number is needed.
inline constexpr int HazirResimSayisi = 15;

// Preset point picture n (0-4 round, 5-9 square, 10-14 shapes), as a map pin.
QIcon Nokta(int n);
// Name of preset picture n ("Turuncu Yuvarlak" … "Uçak"); empty outside 0…14.
QString Ad(int n);
// The logo ("Dunel Nokta").
QIcon Logo();
// The mark of a visible point ("Görünür") and of a draggable one ("Taşınabilir").
QIcon Gorunur();
QIcon Tasinabilir();
// A small globe with two continents in r (the logo's and the start picture's).
void DunyaCiz(QPainter &g, const QRectF &r);

} // namespace Kolvetra::NoktaResimleri
