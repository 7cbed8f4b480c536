// The pictures of points, drawn with QPainter so that they are sharp at any size and need no
// files: the fifteen preset map pins (round and square pins in five colours, a car, a gift,
// a loudspeaker, a piggy bank and a plane) and the logo. The icon server serves them for
// the markers and the application shows the same pictures in its ribbon, lists and menus.
#pragma once

#include <QImage>

class QPainter;
class QRectF;

namespace MapService::TPointPictures {

// Preset picture n (0-4 round, 5-9 square, 10-14 shapes) drawn in the 32 x 32 square of
// the painter's coordinates; the pin's tip is at (16, 31).
void NoktaCiz(QPainter &g, int n);
// The logo drawn in the 64 x 64 square of the painter's coordinates.
void LogoCiz(QPainter &g);
// A small globe with two continents in r.
void DunyaCiz(QPainter &g, const QRectF &r);

// Preset picture n as the marker image: the pin alone, filling a picture of the given size
// with its tip at the bottom centre.
QImage Isaret(int n, const QSize &size);
// The logo filling a square picture of the given side.
QImage Logo(int side);

} // namespace MapService::TPointPictures
