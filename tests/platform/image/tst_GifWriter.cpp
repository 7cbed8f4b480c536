// The GIF writer, read back with Qt's own GIF reader: exact colours and the transparent
// entry for small palettes, the colour cube for many colours, and long images whose
// code table fills up and starts again.
#include "platform/image/GifWriter.h"
#include "tests/support/QtPrinters.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QImage gifRoundTrip(const QImage &image)
{
    const QByteArray bytes = GifWriter::encode(image);
    EXPECT_TRUE(bytes.startsWith("GIF89a"));
    EXPECT_TRUE(bytes.endsWith(';'));
    return QImage::fromData(bytes, "GIF").convertToFormat(QImage::Format_ARGB32);
}

// Pixels of `a` and `b` differ by at most `tolerance` per channel; alpha is either both
// clear (below one half in `a`) or both opaque.
void expectSamePixels(const QImage &a, const QImage &b, int tolerance)
{
    ASSERT_EQ(a.size(), b.size());
    int bad = 0;
    for (int y = 0; y < a.height() && bad < 5; ++y) {
        for (int x = 0; x < a.width() && bad < 5; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const bool clear = qAlpha(p) < 128;
            const bool ok = clear ? qAlpha(q) == 0
                                  : qAlpha(q) == 255 && std::abs(qRed(p) - qRed(q)) <= tolerance
                                        && std::abs(qGreen(p) - qGreen(q)) <= tolerance
                                        && std::abs(qBlue(p) - qBlue(q)) <= tolerance;
            if (!ok) {
                ++bad;
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << p << " read "
                              << q;
            }
        }
    }
}

TEST(GifWriter, PicturesReadBackAsWritten)
{
    QRandomGenerator random(7);
    auto noise = [&](QSize size, int colours, bool withClear) {
        QImage image(size, QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                const quint32 n = random.bounded(colours);
                const QRgb c = qRgb(n * 37 % 256, n * 91 % 256, n * 13 % 256);
                image.setPixel(x, y, withClear && n % 9 == 0 ? qRgba(9, 9, 9, 0) : c);
            }
        return image;
    };
    QImage edges(4, 1, QImage::Format_ARGB32);
    edges.setPixel(0, 0, qRgba(255, 0, 0, 127)); // below one half: clear
    edges.setPixel(1, 0, qRgba(0, 255, 0, 128)); // one half: drawn, at full strength
    edges.setPixel(2, 0, qRgba(0, 0, 255, 255));
    edges.setPixel(3, 0, qRgba(0, 0, 0, 0));
    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(qRgb(1, 2, 3));
    const struct
    {
        const char *name;
        QImage image;
        int tolerance;
    } cases[] = {
        {"alpha edges", edges, 0},
        {"one pixel", single, 0},
        {"few colours, clear parts", noise(QSize(40, 30), 12, true), 0},
        // Random indexes fill the 4096-entry code table again and again.
        {"255 colours, long", noise(QSize(256, 256), 255, false), 0},
        {"254 colours and clear, long", noise(QSize(300, 200), 255, true), 0},
        // More than a palette holds: the nearest cube colour (steps of 51 and 42.5).
        {"many colours", noise(QSize(64, 64), 4000, true), 26},
        {"opaque, odd size", noise(QSize(17, 3), 3, false), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        expectSamePixels(c.image.convertToFormat(QImage::Format_ARGB32), gifRoundTrip(c.image),
                         c.tolerance);
    }
}

TEST(GifWriter, NothingForNoPicture)
{
    EXPECT_TRUE(GifWriter::encode(QImage()).isEmpty());
}

} // namespace
