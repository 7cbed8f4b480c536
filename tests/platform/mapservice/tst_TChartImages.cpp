// The chart image service: picture sizes and colours for each chart type, the labelled
// pin's label program with its escapes, the transparency fills, bounded sizes, and the
// street view figure's images; and that the service answers the chart address.
#include "platform/mapservice/TChartImages.h"
#include "platform/mapservice/TMapService.h"
#include "tests/support/QtPrinters.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <gtest/gtest.h>

using namespace MapService;

namespace {

QImage chart(const char *query)
{
    // Parses the raw query text into a QUrlQuery so each case can be written as one string; a null
    // QImage back means no chart was drawn for that query.
    return TChartImages::Chart(QUrlQuery(QString::fromLatin1(query)));
}

// Each case gives a query, the expected picture size, one probe pixel and its colour; for "mm" the
// probe lands on the second chco colour, for "it" and "itr" on the first, and for the "cht=d" pins
// on the colour written before 'fC in the program.
TEST(ChartImages, SizeAndColourOfEachChartType)
{
    const struct
    {
        const char *query;
        QSize size;
        QPoint probe;
        // Compared as a whole QRgb, so the alpha byte must be 0xff as well as the colour matching.
        QRgb colour; // of the probe, opaque
    } cases[] = {
        {"cht=mm&chs=32x32&chco=ffffff,00ff00,000000&ext=.png", {32, 32}, {20, 14}, 0xff00ff00},
        {"cht=mm&chs=20x40&chco=ffffff,0000ff,000000", {20, 40}, {12, 12}, 0xff0000ff},
        {"cht=it&chs=24x24&chco=ff0000,000000ff,ffffff01&chl=&chx=000000,0",
         {24, 24},
         {12, 12},
         0xffff0000},
        {"cht=itr&chs=30x10&chco=00ff00,000000ff,ffffff01&chl=&chx=000000,0",
         {30, 10},
         {2, 2},
         0xff00ff00},
        {"cht=d&chdp=mapsapi&chl=pin%27i%5C%27%5B%27-2%27f%5Chv%27a%5C%5Dh%5C%5Do%5C00ff00%27fC%"
         "5C000000%27tC%5C000000%27eC%5CLauto%27f%5C&ext=.png",
         {21, 34},
         {10, 25},
         0xff00ff00},
        {"cht=d&chdp=mapsapi&chl=pin_star%27i%5C%27%5BA%27-2%27f%5Chv%27a%5C%5Dh%5C%5Do%5C0000ff%"
         "27fC%5C000000%27tC%5C000000%27eC%5CFFFF00%271C%5C0000FF%270C%5CLauto%27f%5C",
         {23, 39},
         {10, 30},
         0xff0000ff},
    };
    for (const auto &c : cases) {
        const QImage image = chart(c.query);
        // Asserted first: probing pixel() on a null image would give a meaningless colour, and the
        // query is streamed as the failure message.
        ASSERT_FALSE(image.isNull()) << c.query;
        EXPECT_EQ(image.size(), c.size) << c.query;
        EXPECT_EQ(image.pixel(c.probe), c.colour) << c.query;
    }
    // The flat circle leaves its corners clear; the rectangle fills them.
    EXPECT_EQ(qAlpha(chart("cht=it&chs=24x24&chco=ff0000,000000ff").pixel(0, 0)), 0);
    // Same size and colours as the line above, differing only in cht: corner alpha 0 for "it"
    // against 255 for "itr".
    EXPECT_EQ(qAlpha(chart("cht=itr&chs=24x24&chco=ff0000,000000ff").pixel(0, 0)), 255);
}

TEST(ChartImages, FillsUnknownTypesAndBoundedSizes)
{
    // "a,s,ffffff11" scales the alpha (the transparent click image); "bg,s,…" paints under.
    const QImage faint = chart("cht=mm&chs=32x32&chco=ffffff,ff0000,000000&chf=a,s,ffffff11");
    // The last two hex digits of the "a" fill become the alpha of an otherwise opaque pixel, so
    // the green marker body reads alpha 0x11 (17).
    EXPECT_EQ(qAlpha(faint.pixel(20, 14)), 0x11);
    const QImage grounded = chart("cht=it&chs=24x24&chco=ff0000,000000ff&chf=bg,s,0000ffff");
    // The corner that "it" leaves clear now shows the "bg" colour 0000ff with full alpha, giving
    // 0xff0000ff.
    EXPECT_EQ(grounded.pixel(0, 0), 0xff0000ffu);
    // An unknown chart type and a "cht=d" program that is not a pin program both give a null
    // image.
    EXPECT_TRUE(chart("cht=p3&chs=32x32").isNull());
    EXPECT_TRUE(chart("cht=d&chl=bar'x").isNull());
    // ChartPng gives empty bytes for an unknown type, not an encoded empty picture.
    EXPECT_TRUE(TChartImages::ChartPng(QUrlQuery(QStringLiteral("cht=zz"))).isEmpty());
    // A page cannot ask for a huge picture; unreadable sizes take the default.
    EXPECT_EQ(chart("cht=mm&chs=100000x100000").size(), QSize(256, 256));
    EXPECT_EQ(chart("cht=mm&chs=-5x0").size(), QSize(1, 1));
    EXPECT_EQ(chart("cht=mm&chs=big").size(), QSize(32, 32));
}

TEST(ChartImages, LabelProgramAndEscapes)
{
    bool ok = false;
    const auto pin = TChartImages::ParsePinProgram(
        QStringLiteral("pin_star'i\\'[a@'b@\\c@@d@[e@]'-2'f\\hv'a\\]h\\]o\\112233'fC\\445566'tC\\"
                       "778899'eC\\aabbcc'1C\\ddeeff'0C\\Lauto'f\\"),
        &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(pin.star);
    EXPECT_EQ(pin.label, QStringLiteral("a'b\\c@d[e]"));
    // Each colour is the hex text before its key: 'fC fill, 'tC text, 'eC stroke, '1C star fill,
    // '0C star stroke.
    EXPECT_EQ(pin.fill, QColor(0x112233));
    EXPECT_EQ(pin.text, QColor(0x445566));
    EXPECT_EQ(pin.stroke, QColor(0x778899));
    EXPECT_EQ(pin.starFill, QColor(0xaabbcc));
    EXPECT_EQ(pin.starStroke, QColor(0xddeeff));
    // Missing colours keep the defaults; an unreadable colour too.
    const auto plain = TChartImages::ParsePinProgram(QStringLiteral("pin'i\\'[x'-2'f\\zz'fC\\"));
    EXPECT_FALSE(plain.star);
    EXPECT_EQ(plain.label, QStringLiteral("x"));
    // "zz" is not hex, so the fill stays at its default DA7187.
    EXPECT_EQ(plain.fill, QColor(0xDA, 0x71, 0x87));
    // Only programs that start with a pin name parse; "bubble" sets ok to false.
    TChartImages::ParsePinProgram(QStringLiteral("bubble'i\\"), &ok);
    EXPECT_FALSE(ok);
    // "@@" gives "@", "@'" gives "'", and a lone trailing '@' is kept as it is.
    EXPECT_EQ(TChartImages::UnescapeLabel(QStringLiteral("@@@'x@")), QStringLiteral("@'x@"));
}

TEST(ChartImages, StreetViewImages)
{
    for (const char *name : {"man_arrow-0.png", "man_arrow-15.png", "man-pick.png"}) {
        QImage image;
        // Arrow numbers 0 to 15 and "man-pick" are served, all at 49x52.
        ASSERT_TRUE(image.loadFromData(TChartImages::StreetViewPng(QLatin1String(name)))) << name;
        EXPECT_EQ(image.size(), QSize(49, 52)) << name;
    }
    // Rejected: arrow 16, an empty number, a name climbing out with "..", and any other name.
    for (const char *name : {"man_arrow-16.png", "man_arrow-.png", "../man-pick.png", "x.png"})
        EXPECT_TRUE(TChartImages::StreetViewPng(QLatin1String(name)).isEmpty()) << name;
    // Arrow 0 points north of the feet, arrow 8 south.
    QImage north, south;
    north.loadFromData(TChartImages::StreetViewPng(QStringLiteral("man_arrow-0.png")));
    south.loadFromData(TChartImages::StreetViewPng(QStringLiteral("man_arrow-8.png")));
    // Arrow 8 lies half way through 0..15, so it points opposite to arrow 0: opaque pixels above
    // the feet for 0 and below them for 8.
    EXPECT_GT(qAlpha(north.pixel(25, 24)), 200);
    EXPECT_EQ(qAlpha(north.pixel(25, 46)), 0);
    EXPECT_GT(qAlpha(south.pixel(25, 46)), 200);
}

TEST(ChartImages, OutputFormatOfTheQuery)
{
    using F = TChartImages::TChartFormat;
    const struct
    {
        const char *query;
        // nullopt means the query names a format the service will not make.
        std::optional<F> format;
    } cases[] = {
        {"cht=mm", F::Png},
        {"cht=mm&ext=.png", F::Png},
        {"cht=mm&chof=gif", F::Gif},
        {"cht=mm&chof=GIF&ext=.png", F::Gif}, // the output key goes before the address's dress
        {"cht=mm&chof=png&ext=.gif", F::Png},
        {"cht=mm&ext=.gif", F::Gif},
        {"cht=mm&ext=.jpg", F::Png},
        {"cht=mm&chof=json", std::nullopt},
        {"cht=mm&chof=", std::nullopt},
    };
    // chof wins over ext and is read without regard to case; an ext other than .gif gives Png, and
    // a chof that is unknown or empty gives nullopt.
    for (const auto &c : cases)
        EXPECT_EQ(TChartImages::RequestedFormat(QUrlQuery(QString::fromLatin1(c.query))), c.format)
            << c.query;
    // The icon maker's print image: a GIF of the same picture.
    const QUrlQuery print(QStringLiteral("cht=mm&chs=20x34&chco=ffffff,ff0000,000000&chof=gif"));
    const QByteArray gif = TChartImages::ChartBytes(print, F::Gif);
    // The GIF bytes start with the GIF89a signature and decode to the requested 20x34.
    EXPECT_TRUE(gif.startsWith("GIF89a"));
    EXPECT_EQ(QImage::fromData(gif, "GIF").size(), QSize(20, 34));
    EXPECT_TRUE(TChartImages::ChartBytes(QUrlQuery(QStringLiteral("cht=zz")), F::Gif).isEmpty());
}

TEST(ChartImages, ServiceAnswersTheChartAndStreetViewAddresses)
{
    TMapService service;
    // Port 0 lets the service take any free port; baseUrl() then carries the real one.
    ASSERT_TRUE(service.start(0));
    QNetworkAccessManager manager;
    int lastStatus = 0;
    auto get = [&](const QString &path, QByteArray *mime) {
        QNetworkReply *reply = manager.get(QNetworkRequest(service.baseUrl().resolved(QUrl(path))));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The manager works asynchronously, so a local event loop runs until this one reply
        // finishes.
        loop.exec();
        *mime = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        lastStatus = status;
        QImage image;
        image.loadFromData(reply->readAll());
        reply->deleteLater();
        // Only a 200 answer yields a picture; any other status comes back as a null image, and
        // lastStatus keeps the code for the checks below.
        return status == 200 ? image : QImage();
    };
    QByteArray mime;
    const QImage pin = get(QStringLiteral("/chart?cht=mm&chs=40x30&chco=ffffff,ff0000,000000"
                                          "&ext=.png"),
                           &mime);
    EXPECT_EQ(pin.size(), QSize(40, 30));
    EXPECT_EQ(mime, QByteArray("image/png"));
    EXPECT_TRUE(get(QStringLiteral("/chart?cht=nothing"), &mime).isNull());
    const QImage printed
        = get(QStringLiteral("/chart?cht=it&chs=24x24&chco=ff0000,000000ff&chof=gif"), &mime);
    EXPECT_EQ(printed.size(), QSize(24, 24));
    EXPECT_EQ(mime, QByteArray("image/gif"));
    // An unknown output format is refused with 400 and a text/plain body, although "mm" itself is
    // a known type.
    EXPECT_TRUE(get(QStringLiteral("/chart?cht=mm&chof=json"), &mime).isNull());
    EXPECT_EQ(lastStatus, 400);
    EXPECT_EQ(mime, QByteArray("text/plain"));
    get(QStringLiteral("/chart?cht=nothing&chof=gif"), &mime);
    // With a valid format, an unknown chart type gives 404.
    EXPECT_EQ(lastStatus, 404);
    // Street view arrows are also answered under /mapfiles/cb/.
    EXPECT_EQ(get(QStringLiteral("/mapfiles/cb/man_arrow-3.png"), &mime).size(), QSize(49, 52));
}

} // namespace
