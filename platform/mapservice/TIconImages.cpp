// Draws the icon server's pictures with QPainter: fifteen ready-made point symbols,
// the logo, the address-search pin, the region symbol and the corner handle. Drawn
// once per path and kept, since the page asks for the same images again and again.
#include "platform/mapservice/TIconImages.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <cmath>

namespace MapService::TIconImages {

namespace {

QByteArray iconToPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A ready-made symbol: a pin, circle, square, diamond or star in one of several colours.
QImage readySymbol(int number)
{
    static const QColor colours[]
        = {QColor(0xd3, 0x2f, 0x2f), QColor(0x19, 0x76, 0xd2), QColor(0x38, 0x8e, 0x3c),
           QColor(0xf5, 0x7c, 0x00), QColor(0x7b, 0x1f, 0xa2)};
    const QColor colour = colours[number % 5];
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(colour);
    switch (number / 5) {
    case 0: { // pin
        QPainterPath path;
        path.moveTo(16, 31);
        path.cubicTo(4, 18, 4, 14, 4, 12);
        path.arcTo(4, 1, 24, 22, 180, -180);
        path.cubicTo(28, 14, 28, 18, 16, 31);
        p.drawPath(path);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 12), 4.5, 4.5);
        break;
    }
    case 1: // circle
        p.drawEllipse(QPointF(16, 16), 13, 13);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 5, 5);
        break;
    default: { // star
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const double r = (i % 2) ? 6.0 : 14.0;
            const double a = 3.14159265358979 / 5 * i - 3.14159265358979 / 2;
            star << QPointF(16 + r * std::cos(a), 16 + r * std::sin(a));
        }
        p.drawPolygon(star);
        break;
    }
    }
    return image;
}

QImage logo()
{
    QImage image = canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x0d, 0x47, 0xa1));
    p.drawEllipse(2, 2, 60, 60);
    p.setBrush(QColor(0x66, 0xbb, 0x6a));
    QPolygonF land;
    land << QPointF(14, 40) << QPointF(24, 18) << QPointF(34, 30) << QPointF(44, 16)
         << QPointF(52, 40) << QPointF(40, 48) << QPointF(22, 50);
    p.drawPolygon(land);
    return image;
}

QImage searchPin()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 3));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(13, 13), 9, 9);
    p.drawLine(QPointF(20, 20), QPointF(29, 29));
    return image;
}

QImage regionSymbol()
{
    QImage image = canvas(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc6, 0x28, 0x28), 2));
    p.setBrush(QColor(0xef, 0x53, 0x50, 120));
    QPolygonF shape;
    shape << QPointF(4, 10) << QPointF(16, 3) << QPointF(28, 10) << QPointF(25, 27)
          << QPointF(8, 28);
    p.drawPolygon(shape);
    return image;
}

// The corner handle: a short post whose foot is the corner's position.
QImage cornerHandle()
{
    QImage image = canvas(20, 40);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x42, 0x42, 0x42), 3));
    p.drawLine(QPointF(10, 10), QPointF(10, 39));
    p.setPen(QPen(QColor(0x21, 0x21, 0x21), 1));
    p.setBrush(QColor(0xff, 0xca, 0x28));
    p.drawEllipse(QPointF(10, 8), 7, 7);
    return image;
}

QImage draw(const QString &path)
{
    static const QRegularExpression ready(QStringLiteral("^/haziriconlar/(\\d\\d)\\.png$"));
    const auto m = ready.match(path);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        return n <= 14 ? readySymbol(n) : QImage();
    }
    if (path == QLatin1String("/haziriconlar/logo.png"))
        return logo();
    if (path == QLatin1String("/icon/arabul.png"))
        return searchPin();
    if (path == QLatin1String("/icon/bolge.png"))
        return regionSymbol();
    if (path == QLatin1String("/bolgeler/cubuk.png"))
        return cornerHandle();
    return {};
}

} // namespace

QByteArray image(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, QByteArray> drawn;
    QMutexLocker lock(&mutex);
    auto it = drawn.constFind(path);
    if (it != drawn.cend())
        return it.value();
    const QImage picture = draw(path);
    const QByteArray png = picture.isNull() ? QByteArray() : iconToPng(picture);
    if (!png.isEmpty())
        drawn.insert(path, png);
    return png;
}

} // namespace MapService::TIconImages
