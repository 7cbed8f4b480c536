// The point pictures shared by the icon server and the application's windows.
#include "platform/mapservice/TPointPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace MapService::TPointPictures {

namespace {

// The five pin colours, picked by n % 5 in NoktaCiz; round pins (group 0) and square pins (group
// 1) use them, while the shapes (group 2) use one fixed colour instead.
const QColor PinRenkleri[5] = {QColor(243, 146, 0), QColor(214, 39, 40), QColor(31, 119, 204),
                               QColor(44, 160, 44), QColor(40, 40, 40)};

// Builds a teardrop whose circle has the width of r and touches its top, with the tip at the
// bottom centre of r. For QRectF(5, 1, 22, 30) the radius is 11, the circle's centre is (16, 12)
// and the tip is (16, 31). r must be taller than it is wide, or the tip falls inside the circle.
QPainterPath PinYolu(const QRectF &r)
{
    // A teardrop: a circle on top of a point at the bottom centre.
    const qreal radius = r.width() / 2;
    const QPointF c(r.center().x(), r.top() + radius);
    QPainterPath path;
    path.moveTo(r.center().x(), r.bottom());
    // Counter-clockwise from -60° through 300° to 240°, leaving a 60° gap around the bottom. arcTo
    // first draws a straight line from the tip to the arc's start.
    path.arcTo(QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), -60, 300);
    // The closing line runs from the arc's end at 240° back to the tip, giving the second side of
    // the point.
    path.closeSubpath();
    return path;
}

// Draws a white glyph inside r, with every coordinate a fraction of r's width and height so it
// scales with r. Values 0 to 3 pick a shape and any other value draws the plane, so NoktaCiz's
// index 4 gets the plane. Pen and brush changes made here stay set on g after it returns.
void SekilCiz(QPainter &g, int sekil, const QRectF &r)
{
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (sekil) {
    case 0: // car
        g.drawRoundedRect(QRectF(x, y + h * 0.35, w, h * 0.4), 2, 2);
        g.drawRoundedRect(QRectF(x + w * 0.2, y + h * 0.1, w * 0.6, h * 0.35), 2, 2);
        g.setBrush(QColor(60, 60, 60));
        g.drawEllipse(QRectF(x + w * 0.1, y + h * 0.62, w * 0.28, h * 0.3));
        g.drawEllipse(QRectF(x + w * 0.62, y + h * 0.62, w * 0.28, h * 0.3));
        break;
    case 1: // gift
        g.drawRect(QRectF(x + w * 0.1, y + h * 0.35, w * 0.8, h * 0.6));
        g.drawRect(QRectF(x, y + h * 0.2, w, h * 0.2));
        g.setBrush(QColor(214, 39, 40));
        g.drawRect(QRectF(x + w * 0.42, y + h * 0.2, w * 0.16, h * 0.75));
        break;
    case 2: { // speaker
        QPolygonF body;
        body << QPointF(x, y + h * 0.35) << QPointF(x + w * 0.3, y + h * 0.35)
             << QPointF(x + w * 0.6, y + h * 0.05) << QPointF(x + w * 0.6, y + h * 0.95)
             << QPointF(x + w * 0.3, y + h * 0.65) << QPointF(x, y + h * 0.65);
        g.drawPolygon(body);
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(Qt::white, 1.5));
        // Angles are in sixteenths of a degree, so each arc spans 100° centred on 0°. The two arcs
        // open to the right of the cone.
        g.drawArc(QRectF(x + w * 0.45, y + h * 0.25, w * 0.4, h * 0.5), -50 * 16, 100 * 16);
        g.drawArc(QRectF(x + w * 0.4, y + h * 0.05, w * 0.6, h * 0.9), -50 * 16, 100 * 16);
        break;
    }
    case 3: // piggy bank
        g.drawEllipse(QRectF(x, y + h * 0.2, w * 0.9, h * 0.65));
        g.drawRect(QRectF(x + w * 0.15, y + h * 0.7, w * 0.15, h * 0.3));
        g.drawRect(QRectF(x + w * 0.6, y + h * 0.7, w * 0.15, h * 0.3));
        g.drawEllipse(QRectF(x + w * 0.75, y + h * 0.4, w * 0.25, h * 0.25));
        g.setBrush(QColor(60, 60, 60));
        g.drawRect(QRectF(x + w * 0.3, y + h * 0.3, w * 0.3, h * 0.07));
        break;
    default: { // plane
        QPolygonF plane;
        // Traced around the outline with the nose at the top, the wings spanning the full width
        // between 0.55 h and 0.65 h, and the tail across the bottom.
        plane << QPointF(x + w * 0.45, y) << QPointF(x + w * 0.55, y)
              << QPointF(x + w * 0.58, y + h * 0.35) << QPointF(x + w, y + h * 0.55)
              << QPointF(x + w, y + h * 0.65) << QPointF(x + w * 0.58, y + h * 0.55)
              << QPointF(x + w * 0.56, y + h * 0.82) << QPointF(x + w * 0.72, y + h * 0.95)
              << QPointF(x + w * 0.72, y + h) << QPointF(x + w * 0.28, y + h)
              << QPointF(x + w * 0.28, y + h * 0.95) << QPointF(x + w * 0.44, y + h * 0.82)
              << QPointF(x + w * 0.42, y + h * 0.55) << QPointF(x, y + h * 0.65)
              << QPointF(x, y + h * 0.55) << QPointF(x + w * 0.42, y + h * 0.35);
        g.drawPolygon(plane);
        break;
    }
    }
}

} // namespace

// Paints an outlined sea, then two land masses and a faint grid, clipped to the ellipse r.
void DunyaCiz(QPainter &g, const QRectF &r)
{
    // The gradient's centre is moved up and left by 15% of the size so the light side sits there.
    // For r = (4, 8, 50, 50) the centre is (21.5, 25.5) and the radius is 35.
    QRadialGradient sea(r.center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.7);
    sea.setColorAt(0, QColor(120, 190, 240));
    sea.setColorAt(1, QColor(20, 90, 170));
    g.setPen(QPen(QColor(10, 60, 120), r.width() / 40));
    g.setBrush(sea);
    g.drawEllipse(r);
    // The clip is set after save, so restore removes it. The outline pen set before save stays set
    // after the call returns.
    g.save();
    QPainterPath clip;
    clip.addEllipse(r);
    g.setClipPath(clip);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(96, 170, 80));
    const qreal w = r.width(), h = r.height(), x = r.x(), y = r.y();
    QPainterPath land;
    land.moveTo(x + w * 0.18, y + h * 0.3);
    land.cubicTo(x + w * 0.35, y + h * 0.1, x + w * 0.55, y + h * 0.25, x + w * 0.5, y + h * 0.42);
    land.cubicTo(x + w * 0.45, y + h * 0.6, x + w * 0.3, y + h * 0.55, x + w * 0.28, y + h * 0.75);
    land.cubicTo(x + w * 0.15, y + h * 0.7, x + w * 0.05, y + h * 0.45, x + w * 0.18, y + h * 0.3);
    g.drawPath(land);
    QPainterPath land2;
    land2.moveTo(x + w * 0.62, y + h * 0.55);
    land2.cubicTo(x + w * 0.8, y + h * 0.45, x + w * 0.95, y + h * 0.6, x + w * 0.85, y + h * 0.8);
    land2.cubicTo(x + w * 0.75, y + h * 0.9, x + w * 0.6, y + h * 0.75, x + w * 0.62, y + h * 0.55);
    g.drawPath(land2);
    // The pen is never thinner than 1. For w = 50, 50 / 60 is below 1, so the width is 1.
    g.setPen(QPen(QColor(255, 255, 255, 70), qMax<qreal>(1, w / 60)));
    g.setBrush(Qt::NoBrush);
    // For i = 1 to 3, the meridians are centred ellipses and the parallels sit at quarter heights.
    // With w = 50, the ellipse for i = 1 is 37.5 wide and the one for i = 3 is 12.5 wide.
    for (int i = 1; i < 4; ++i) {
        g.drawEllipse(QRectF(x + w * i / 8, y, w - w * i / 4, h));
        g.drawLine(QPointF(x, y + h * i / 4), QPointF(x + w, y + h * i / 4));
    }
    g.restore();
}

void NoktaCiz(QPainter &g, int n)
{
    g.setRenderHint(QPainter::Antialiasing);
    // n is clamped to 0..14, then split into a group of five and a place within it. n = 12 gives
    // group 2, place 2 (the speaker). n = 20 becomes 14, the plane. n = -3 becomes 0, the first
    // round pin.
    const int grup = qBound(0, n, 14) / 5, sira = qBound(0, n, 14) % 5;
    const QColor renk = grup == 2 ? QColor(0, 122, 153) : PinRenkleri[sira];
    // Square pins return early and get no gradient.
    if (grup == 1) {
        // Square pins: a rounded square on a short stem.
        g.setPen(QPen(renk.darker(140), 1.2));
        g.setBrush(renk);
        g.drawRoundedRect(QRectF(6, 2, 20, 20), 3, 3);
        QPolygonF stem;
        // The stem starts at y 21, inside the square that ends at 22, so no gap shows; its point
        // is the shared tip at (16, 31).
        stem << QPointF(13, 21) << QPointF(19, 21) << QPointF(16, 31);
        g.drawPolygon(stem);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 255, 255, 220));
        g.drawRect(QRectF(12, 8, 8, 8));
        return;
    }
    // A vertical gradient over the 32-unit square: lighter at the top, darker at the bottom.
    QLinearGradient fill(0, 0, 0, 32);
    fill.setColorAt(0, renk.lighter(130));
    fill.setColorAt(1, renk.darker(120));
    g.setPen(QPen(renk.darker(150), 1.2));
    g.setBrush(fill);
    g.drawPath(PinYolu(QRectF(5, 1, 22, 30)));
    if (grup == 0) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(255, 255, 255, 230));
        // Centred on the pin circle's centre (16, 12).
        g.drawEllipse(QPointF(16, 12), 4.5, 4.5);
    } else {
        // A 13 x 13 box centred on (16, 12), the centre of the pin circle.
        SekilCiz(g, sira, QRectF(9.5, 5.5, 13, 13));
    }
}

// The globe fills the lower left of the 64 square. The pin overlaps its upper right: PinYolu(34,
// 2, 26, 36) has radius 13, circle centre (47, 15) and tip (47, 38).
void LogoCiz(QPainter &g)
{
    g.setRenderHint(QPainter::Antialiasing);
    DunyaCiz(g, QRectF(4, 8, 50, 50));
    g.setPen(QPen(QColor(120, 20, 20), 1.5));
    g.setBrush(QColor(214, 39, 40));
    g.drawPath(PinYolu(QRectF(34, 2, 26, 36)));
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    // The dot shares the pin circle's centre (47, 15).
    g.drawEllipse(QPointF(47, 15), 5, 5);
}

// Renders only the pin's part of the 32 square, stretched to size. Scale comes before translate,
// so the translation is applied in pin units: (4.5, 0.5) lands on pixel (0, 0). A size of 46 x 62
// gives a uniform scale of 2; any other aspect than 23:31 distorts the pin.
QImage Isaret(int n, const QSize &size)
{
    // The image's pixels are not initialised, so they are filled transparent before painting.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    // The pin occupies this part of its 32 x 32 square.
    const QRectF pin(4.5, 0.5, 23, 31);
    g.scale(size.width() / pin.width(), size.height() / pin.height());
    g.translate(-pin.topLeft());
    NoktaCiz(g, n);
    return image;
}

QImage Logo(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    // Maps the logo's 64 square onto the image; a side of 128 scales by 2.
    g.scale(side / 64.0, side / 64.0);
    LogoCiz(g);
    return image;
}

} // namespace MapService::TPointPictures
