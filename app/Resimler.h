// The pictures Kolvetra draws itself: the fifteen preset point pictures and the logo, the
// region and route style swatches, the region shapes, the start picture of the map panel,
// the About picture and the header pictures of the list and record windows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace Kolvetra::Resimler {

// Preset point picture n (0-4 round, 5-9 square, 10-14 shapes), as a map pin.
QIcon Nokta(int n);
// The logo ("Dunel Nokta" and the application button).
QIcon Logo();
// Region style n (0-9): a filled shape with its outline.
QIcon BolgeBicimi(int n);
// Route style n (0-9): a route line.
QIcon TarifBicimi(int n);
// A regular polygon with the given number of corners.
QIcon Cokgen(int corners);
// A ribbon icon bundled with the application (file name without ".svg").
QIcon Simge(const QString &name);

// The picture of the map panel shown until the map is ready.
QPixmap AnaResim(const QSize &size);
// The About picture (387 x 241).
QPixmap Hakkinda();
// A header picture of a list or record window.
QPixmap Baslik(const QSize &size, const QString &title, const QString &subtitle);

} // namespace Kolvetra::Resimler
