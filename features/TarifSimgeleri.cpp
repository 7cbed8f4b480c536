// Drawn rather than bundled: the feature library carries no picture files of its own.
#include "features/TarifSimgeleri.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace Kolvetra::TarifSimgeleri {

namespace {

// Each picture is drawn on a transparent 16 × 16 pixmap with antialiasing. The painter is ended
// before QIcon takes the pixmap, so all drawing is finished by then.
template <typename F> QIcon Ciz(F ciz)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    ciz(g);
    g.end();
    return QIcon(p);
}

} // namespace

// The eye outline is two quadratic curves from (1,8) to (15,8), one bowing towards the top and one
// towards the bottom. It is filled white and has a 2.6-radius pupil at the centre.
QIcon Gorunur()
{
    return Ciz([](QPainter &g) {
        QPainterPath goz;
        goz.moveTo(1, 8);
        goz.quadTo(8, 1, 15, 8);
        goz.quadTo(8, 15, 1, 8);
        g.setPen(QPen(QColor(30, 90, 160), 1.4));
        g.setBrush(Qt::white);
        g.drawPath(goz);
        g.setBrush(QColor(30, 90, 160));
        g.drawEllipse(QPointF(8, 8), 2.6, 2.6);
    });
}

// The pin is two cubic curves that meet at the tip (8,15) and at the top (8,1), with a white dot
// at (8,6).
QIcon Isaretler()
{
    return Ciz([](QPainter &g) {
        QPainterPath igne;
        igne.moveTo(8, 15);
        igne.cubicTo(2, 8, 3, 1, 8, 1);
        igne.cubicTo(13, 1, 14, 8, 8, 15);
        g.setPen(QPen(QColor(150, 20, 20), 1));
        g.setBrush(QColor(220, 50, 40));
        g.drawPath(igne);
        g.setBrush(Qt::white);
        g.drawEllipse(QPointF(8, 6), 2, 2);
    });
}

// The walker has a filled head at (9,2.5), a body line, two legs from the hip (7.5,10) and two
// arms from (8.3,6), all drawn with round caps.
QIcon Yuruyerek()
{
    return Ciz([](QPainter &g) {
        g.setPen(QPen(QColor(40, 120, 60), 1.8, Qt::SolidLine, Qt::RoundCap));
        g.setBrush(QColor(40, 120, 60));
        g.drawEllipse(QPointF(9, 2.5), 1.8, 1.8);
        g.drawLine(QPointF(8.5, 5), QPointF(7.5, 10));
        g.drawLine(QPointF(7.5, 10), QPointF(5, 15));
        g.drawLine(QPointF(7.5, 10), QPointF(10.5, 15));
        g.drawLine(QPointF(8.3, 6), QPointF(5, 8.5));
        g.drawLine(QPointF(8.3, 6), QPointF(11.5, 8.5));
    });
}

// simplified() merges the overlapping body and cabin rectangles into one outline, so no line is
// drawn where they overlap.
QIcon Aracla()
{
    return Ciz([](QPainter &g) {
        g.setPen(QPen(QColor(20, 60, 130), 1));
        g.setBrush(QColor(40, 100, 200));
        QPainterPath govde;
        govde.addRoundedRect(QRectF(1, 7, 14, 5), 1.5, 1.5);
        govde.addRoundedRect(QRectF(4, 3.5, 8, 5), 1.5, 1.5);
        g.drawPath(govde.simplified());
        g.setBrush(QColor(30, 30, 30));
        g.drawEllipse(QPointF(4.5, 12.5), 1.8, 1.8);
        g.drawEllipse(QPointF(11.5, 12.5), 1.8, 1.8);
    });
}

} // namespace Kolvetra::TarifSimgeleri
