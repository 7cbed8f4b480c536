// Draws the icon server's pictures with QPainter: fifteen ready-made point symbols,
// the logo, the address-search pin, the region symbol and the corner handle. Drawn
// once per path and kept, since the page asks for the same images again and again.
#include "platform/mapservice/TIconImages.h"

#include "platform/mapservice/TPointPictures.h"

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
        // Twice the size the markers use (22 x 35), so that they stay sharp when zoomed.
        return n <= 14 ? TPointPictures::Isaret(n, QSize(44, 70)) : QImage();
    }
    if (path == QLatin1String("/haziriconlar/logo.png"))
        return TPointPictures::Logo(64);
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
