// The point pictures the icon server serves: each preset pin has the colour its name says
// (and the shapes their own drawing), the picture fills the marker's size with the pin's tip
// at the bottom centre, and the served bytes are that picture.
#include "platform/mapservice/TIconImages.h"
#include "platform/mapservice/TPointPictures.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The average colour of the clearly coloured (opaque, not white) pixels.
QColor averageColour(const QImage &image)
{
    double r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 250 || (c.red() > 220 && c.green() > 220 && c.blue() > 220))
                continue;
            r += c.red();
            g += c.green();
            b += c.blue();
            ++n;
        }
    return n ? QColor(int(r / n), int(g / n), int(b / n)) : QColor();
}

TEST(PointPictures, PresetPinsHaveTheColourOfTheirName)
{
    // Orange, red, blue, green, black: round pins 0-4 and square pins 5-9 alike.
    struct Colour
    {
        const char *name;
        bool (*is)(const QColor &);
    };
    const Colour colours[5] = {
        {"orange",
         [](const QColor &c) { return c.red() > 180 && c.green() > 90 && c.blue() < 80; }},
        {"red", [](const QColor &c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; }},
        {"blue", [](const QColor &c) { return c.blue() > 150 && c.red() < 80; }},
        {"green", [](const QColor &c) { return c.green() > 120 && c.red() < 90 && c.blue() < 90; }},
        {"black", [](const QColor &c) { return c.red() < 80 && c.green() < 80 && c.blue() < 80; }},
    };
    for (int n = 0; n < 10; ++n) {
        const QImage pin = MapService::TPointPictures::Isaret(n, QSize(44, 70));
        const QColor c = averageColour(pin);
        EXPECT_TRUE(colours[n % 5].is(c)) << "picture " << n << " should be " << colours[n % 5].name
                                          << ", is " << c.name().toStdString();
        // The tip at the bottom centre, nothing in the bottom corners.
        EXPECT_GT(pin.pixelColor(22, 68).alpha(), 100) << n;
        EXPECT_EQ(pin.pixelColor(1, 68).alpha(), 0) << n;
        EXPECT_EQ(pin.pixelColor(42, 68).alpha(), 0) << n;
    }
    // The fifteen pictures are all different.
    for (int a = 0; a < 15; ++a)
        for (int b = a + 1; b < 15; ++b)
            EXPECT_NE(MapService::TPointPictures::Isaret(a, QSize(44, 70)),
                      MapService::TPointPictures::Isaret(b, QSize(44, 70)))
                << a << " and " << b;
}

TEST(PointPictures, TheIconServerServesTheSamePictures)
{
    for (int n : {0, 7, 14}) {
        QImage served;
        ASSERT_TRUE(served.loadFromData(MapService::TIconImages::image(
            QStringLiteral("/haziriconlar/%1.png").arg(n, 2, 10, QLatin1Char('0')))));
        EXPECT_EQ(served.convertToFormat(QImage::Format_ARGB32),
                  MapService::TPointPictures::Isaret(n, QSize(44, 70))
                      .convertToFormat(QImage::Format_ARGB32))
            << n;
    }
    QImage logo;
    ASSERT_TRUE(logo.loadFromData(
        MapService::TIconImages::image(QStringLiteral("/haziriconlar/logo.png"))));
    EXPECT_EQ(logo.convertToFormat(QImage::Format_ARGB32),
              MapService::TPointPictures::Logo(64).convertToFormat(QImage::Format_ARGB32));
}

} // namespace
