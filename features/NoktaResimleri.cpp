// The point pictures are drawn, not loaded, so that they are sharp at any size and need
// no files; the icon server serves the same pictures for the markers.
#include "features/NoktaResimleri.h"

#include "platform/mapservice/TPointPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace Kolvetra::NoktaResimleri {

namespace {

// A square pixmap, 32 pixels by default, cleared to transparent so that only the drawn shapes
// cover whatever lies behind the icon.
QPixmap Tuval(int size = 32)
{
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

} // namespace

// Draws preset n with antialiasing on a 32-pixel canvas through the routine the map service also
// uses for markers, so the list icons match the map pins.
QIcon Nokta(int n)
{
    QPixmap p = Tuval();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    MapService::TPointPictures::NoktaCiz(g, n);
    return QIcon(p);
}

QIcon Logo()
{
    // The logo gets a 64-pixel canvas, twice that of the pins.
    QPixmap p = Tuval(64);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    MapService::TPointPictures::LogoCiz(g);
    return QIcon(p);
}

void DunyaCiz(QPainter &g, const QRectF &r)
{
    MapService::TPointPictures::DunyaCiz(g, r);
}

QString Ad(int n)
{
    // Indexed by picture number in the header's order; the size is tied to HazirResimSayisi, so a
    // sixteenth name would not compile.
    static const char *const adlar[HazirResimSayisi]
        = {"Turuncu Yuvarlak", "Kırmızı Yuvarlak", "Mavi Yuvarlak", "Yeşil Yuvarlak",
           "Siyah Yuvarlak",   "Turuncu Kare",     "Kırmızı Kare",  "Mavi Kare",
           "Yeşil Kare",       "Siyah Kare",       "Araba",         "Hediye",
           "Hoparlör",         "Kumbara",          "Uçak"};
    // Out of range, such as 15 for the logo or -1, gives an empty string instead of reading past
    // the array.
    return n >= 0 && n < HazirResimSayisi ? QString::fromUtf8(adlar[n]) : QString();
}

QIcon Gorunur()
{
    // An open eye.
    QPixmap p = Tuval();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Two quadratic curves from (3,16) to (29,16), bending toward (16,3) and (16,29), close into
    // an almond; the iris and pupil are then filled without an outline.
    QPainterPath goz;
    goz.moveTo(3, 16);
    goz.quadTo(16, 3, 29, 16);
    goz.quadTo(16, 29, 3, 16);
    g.setPen(QPen(QColor(31, 90, 160), 2));
    g.setBrush(Qt::white);
    g.drawPath(goz);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(31, 119, 204));
    g.drawEllipse(QPointF(16, 16), 5.5, 5.5);
    g.setBrush(QColor(20, 20, 20));
    g.drawEllipse(QPointF(16, 16), 2.5, 2.5);
    return QIcon(p);
}

QIcon Tasinabilir()
{
    // Four arrows leaving the centre.
    QPixmap p = Tuval();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor renk(44, 130, 44);
    g.setPen(QPen(renk, 2.2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(16, 5), QPointF(16, 27));
    g.drawLine(QPointF(5, 16), QPointF(27, 16));
    g.setPen(Qt::NoPen);
    g.setBrush(renk);
    // Each pass rotates about the centre by 0, 90, 180 and 270 degrees, so the triangle with its
    // tip 14 pixels up becomes the top, right, bottom and left head, hiding the line ends inside
    // it.
    for (int yon = 0; yon < 4; ++yon) {
        g.save();
        g.translate(16, 16);
        g.rotate(90 * yon);
        g.drawPolygon(QPolygonF({QPointF(0, -14), QPointF(-5, -8), QPointF(5, -8)}));
        g.restore();
    }
    return QIcon(p);
}

} // namespace Kolvetra::NoktaResimleri
