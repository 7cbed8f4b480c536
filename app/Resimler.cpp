// Pictures drawn with QPainter, so that they are sharp at any size and need no files.
// The colours of the style swatches are those the styles give to regions and routes.
#include "app/Resimler.h"

#include "features/NoktaResimleri.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace Kolvetra::Resimler {

namespace {

// Returns a square pixmap cleared to transparent, so only what is painted shows; the default 32 is
// the size that the fixed coordinates of the swatch painters below are laid out for.
QPixmap Tuval(int size = 32)
{
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

// Places the corners on a circle of the given radius around c, starting straight up at -π/2 (y
// grows downward) and stepping 2π/corners. Even counts are turned half a step further so that an
// edge, not a corner, lies on top: for 4 corners the first angle is -π/2 + π/4, which gives an
// upright square instead of a diamond. A count of 0 or less gives an empty polygon.
QPolygonF DuzgunCokgen(const QPointF &c, qreal radius, int corners)
{
    QPolygonF poly;
    for (int i = 0; i < corners; ++i) {
        const qreal a = -M_PI / 2 + (2 * M_PI * i) / corners + (corners % 2 ? 0 : M_PI / corners);
        poly << QPointF(c.x() + radius * qCos(a), c.y() + radius * qSin(a));
    }
    return poly;
}

// A region or route style: fill and outline colours, each with an opacity from 0 to 1 that Saydam
// applies when painting.
struct Bicim
{
    QColor dolgu;
    qreal dolguSaydam;
    QColor cizgi;
    qreal cizgiSaydam;
};

// Clamps n to 0..9, so n = 12 draws style 9 and n = -1 draws style 0. Styles 0-4 use one colour
// for fill and outline, at 0.5 and 0.8 opacity; styles 5-9 use a white fill at 0.3 with the colour
// as a fully opaque outline.
Bicim BolgeStili(int n)
{
    static const QColor renk[10]
        = {{221, 163, 3}, {206, 70, 0}, {134, 178, 208}, {180, 200, 26}, {131, 54, 146},
           {142, 7, 7},   {7, 58, 142}, {114, 7, 142},   {31, 154, 54},  {31, 154, 132}};
    n = qBound(0, n, 9);
    if (n < 5)
        return {renk[n], 0.5, renk[n], 0.8};
    return {Qt::white, 0.3, renk[n], 1.0};
}

QColor Saydam(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

QIcon Nokta(int n)
{
    return NoktaResimleri::Nokta(n);
}

QIcon Logo()
{
    return NoktaResimleri::Logo();
}

QIcon BolgeBicimi(int n)
{
    const Bicim b = BolgeStili(n);
    QPixmap p = Tuval();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A light checker shows through the transparent fill.
    g.fillRect(QRect(2, 2, 28, 28), QColor(236, 240, 244));
    // These two darker quarters of the 28-pixel square make a two-by-two checker.
    g.fillRect(QRect(2, 2, 14, 14), QColor(214, 222, 230));
    g.fillRect(QRect(16, 16, 14, 14), QColor(214, 222, 230));
    g.setPen(QPen(Saydam(b.cizgi, b.cizgiSaydam), 3));
    // Styles 5-9 paint their white fill at 0.85 here rather than their 0.3, while styles 0-4 keep
    // the style's 0.5.
    g.setBrush(Saydam(b.dolgu, n < 5 ? b.dolguSaydam : 0.85));
    // Radius 12 around (16, 16.5) keeps the pentagon and its 3-pixel pen inside the 32-pixel
    // canvas; the top corner sits at y 4.5.
    g.drawPolygon(DuzgunCokgen(QPointF(16, 16.5), 12, 5));
    return QIcon(p);
}

// Uses only the style's outline colour, drawing one S-shaped curve from (4, 26) to (28, 6) with a
// green dot on its start and a red dot on its end.
QIcon TarifBicimi(int n)
{
    const Bicim b = BolgeStili(n);
    QPixmap p = Tuval();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath yol;
    yol.moveTo(4, 26);
    yol.cubicTo(10, 6, 18, 30, 28, 6);
    g.setPen(QPen(Saydam(b.cizgi, n < 5 ? 1.0 : 0.6), 4, Qt::SolidLine, Qt::RoundCap));
    g.drawPath(yol);
    g.setPen(QPen(Qt::white, 1.5));
    g.setBrush(QColor(44, 160, 44));
    g.drawEllipse(QPointF(4, 26), 3, 3);
    g.setBrush(QColor(214, 39, 40));
    g.drawEllipse(QPointF(28, 6), 3, 3);
    return QIcon(p);
}

QIcon Cokgen(int corners)
{
    QPixmap p = Tuval();
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    static const QColor renk[9] = {
        {}, {}, {}, {206, 70, 0}, {31, 119, 204}, {44, 160, 44}, {131, 54, 146}, {}, {221, 163, 3}};
    // The count is clamped to 3..8 only for the colour lookup. Only 3, 4, 5, 6 and 8 have colours,
    // so 7 hits an invalid default entry and gets the fallback, and 10 takes the colour of 8. The
    // polygon below is still drawn with the unclamped count.
    const QColor c = renk[qBound(3, corners, 8)].isValid() ? renk[qBound(3, corners, 8)]
                                                           : QColor(31, 154, 132);
    g.setPen(QPen(c.darker(140), 2));
    g.setBrush(Saydam(c, 0.55));
    g.drawPolygon(DuzgunCokgen(QPointF(16, 16.5), 13, corners));
    return QIcon(p);
}

QIcon Simge(const QString &name)
{
    // Loads from the Qt resource tree, so the SVG must be compiled into the application's
    // resources under icons.
    return QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
}

// Draws at any size. The globe's diameter d is 0.42 of the shorter side; the globe is centred
// horizontally and lifted 0.18 d above the middle to leave room for the two text lines. For 800 x
// 600, d is 252 and the globe's box starts at (274, 128.64).
QPixmap AnaResim(const QSize &size)
{
    QPixmap p(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(235, 241, 247));
    bg.setColorAt(1, QColor(200, 214, 228));
    g.fillRect(p.rect(), bg);
    // A faint map grid.
    g.setPen(QPen(QColor(255, 255, 255, 150), 1));
    for (int x = 0; x < size.width(); x += 40)
        g.drawLine(x, 0, x, size.height());
    for (int y = 0; y < size.height(); y += 40)
        g.drawLine(0, y, size.width(), y);
    const qreal d = qMin(size.width(), size.height()) * 0.42;
    const QRectF globe(size.width() / 2.0 - d / 2, size.height() / 2.0 - d / 2 - d * 0.18, d, d);
    NoktaResimleri::DunyaCiz(g, globe);
    // A few pins and a route over the globe.
    g.setPen(QPen(QColor(214, 39, 40, 210), d / 55, Qt::DashLine, Qt::RoundCap));
    QPainterPath route;
    route.moveTo(globe.x() + d * 0.25, globe.y() + d * 0.38);
    route.cubicTo(globe.x() + d * 0.45, globe.y() + d * 0.2, globe.x() + d * 0.6,
                  globe.y() + d * 0.75, globe.x() + d * 0.78, globe.y() + d * 0.6);
    g.setBrush(Qt::NoBrush);
    g.drawPath(route);
    const QPointF pins[3] = {{0.25, 0.38}, {0.5, 0.45}, {0.78, 0.6}};
    for (int i = 0; i < 3; ++i) {
        const QPointF at(globe.x() + d * pins[i].x(), globe.y() + d * pins[i].y());
        QPixmap pin = Nokta(i * 2).pixmap(32, 32);
        // Each pin is d/8 wide and 1.3 times as tall, centred horizontally on its point, with its
        // lower edge about 0.009 d below the point.
        g.drawPixmap(QRectF(at.x() - d / 16, at.y() - d / 6.5, d / 8, d / 8 * 1.3), pin,
                     pin.rect());
    }
    QFont title = g.font();
    // At d = 252 the title is 36 pixels and the line below it 15 (d/16 = 15.75, truncated); the
    // floors of 18 and 11 apply on small panels.
    title.setPixelSize(int(qMax(18.0, d / 7)));
    title.setBold(true);
    g.setFont(title);
    g.setPen(QColor(30, 60, 95));
    const QRectF text(0, globe.bottom() + d * 0.06, size.width(), d * 0.2);
    g.drawText(text, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Kolvetra"));
    QFont sub = title;
    sub.setBold(false);
    sub.setPixelSize(int(qMax(11.0, d / 16)));
    g.setFont(sub);
    g.setPen(QColor(70, 95, 125));
    g.drawText(QRectF(0, text.bottom(), size.width(), d * 0.15), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("Harita Bazlı Rapor Sistemi — harita yükleniyor…"));
    return p;
}

QPixmap Hakkinda()
{
    QPixmap p(387, 241);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 387, 241);
    bg.setColorAt(0, QColor(22, 62, 110));
    bg.setColorAt(1, QColor(12, 120, 150));
    g.fillRect(p.rect(), bg);
    g.setPen(QPen(QColor(255, 255, 255, 30), 1));
    // Each line rises by the full height over the same width, so all of them run at 45°; starting
    // 241 to the left lets the lines that cut the left edge begin off-canvas.
    for (int i = -241; i < 387; i += 14)
        g.drawLine(i, 241, i + 241, 0);
    g.drawPixmap(24, 40, Logo().pixmap(96, 96));
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(30);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(136, 48, 240, 40), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Kolvetra"));
    f.setPixelSize(13);
    f.setBold(false);
    g.setFont(f);
    g.drawText(QRect(138, 88, 240, 20), Qt::AlignLeft,
               QStringLiteral("Harita Bazlı Rapor Sistemi"));
    g.setPen(QColor(200, 225, 240));
    f.setPixelSize(11);
    g.setFont(f);
    g.drawText(QRect(138, 112, 240, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Noktalar, bölgeler ve yol planları haritada;\n"
                              "bağlı raporları tek tıkla açın."));
    g.drawText(QRect(24, 150, 200, 20), Qt::AlignLeft,
               QStringLiteral("Sürüm 0.1  ·  © Dunel Software"));
    return p;
}

QPixmap Baslik(const QSize &size, const QString &title, const QString &subtitle)
{
    QPixmap p(size);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, size.width(), size.height());
    bg.setColorAt(0, QColor(22, 62, 110));
    bg.setColorAt(1, QColor(12, 120, 150));
    g.fillRect(p.rect(), bg);
    // The logo is the height minus 20, at most 90, centred vertically at x 16. The title's box
    // ends at the vertical middle with its text on the bottom, and the subtitle box starts 4
    // pixels below it. A 70-pixel header gives a 50-pixel logo at y 10, with the title starting at
    // x 82.
    const int logo = qMin(size.height() - 20, 90);
    g.drawPixmap(16, (size.height() - logo) / 2, Logo().pixmap(logo, logo));
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setPixelSize(24);
    f.setBold(true);
    g.setFont(f);
    g.drawText(QRect(logo + 32, size.height() / 2 - 34, size.width() - logo - 40, 34),
               Qt::AlignLeft | Qt::AlignBottom, title);
    f.setPixelSize(12);
    f.setBold(false);
    g.setFont(f);
    g.setPen(QColor(200, 225, 240));
    g.drawText(QRect(logo + 34, size.height() / 2 + 4, size.width() - logo - 40, 40),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, subtitle);
    return p;
}

} // namespace Kolvetra::Resimler
