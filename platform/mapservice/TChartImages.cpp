// Draws the chart service's marker pictures: a three-colour pin, flat circles and
// rectangles with a label, and labelled pins with an optional star; and the street view
// figure with its sixteen heading arrows. Sizes are bounded, since the query comes from
// the page.
#include "platform/mapservice/TChartImages.h"

#include "platform/image/GifWriter.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRegularExpression>
#include <QStringList>
#include <QtMath>

namespace MapService::TChartImages {

namespace {

// Largest chart side in pixels: chartSize clamps both sides to it, and drawLabel caps an asked
// font size to it.
constexpr int MaxSide = 256;

QByteArray toPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// "RRGGBB" or "RRGGBBAA"; `fallback` for anything else.
QColor hexColour(const QString &text, const QColor &fallback)
{
    // Needs exactly six or eight hex digits after trimming, with no leading '#'. "FF000080" gives
    // red with alpha 128 and "ff0000" opaque red, while "#ff0000" or "F00" give the fallback.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}([0-9A-Fa-f]{2})?$"));
    const QString t = text.trimmed();
    if (!hex.match(t).hasMatch())
        return fallback;
    QColor c(QLatin1Char('#') + t.left(6));
    if (t.size() == 8)
        c.setAlpha(t.mid(6, 2).toInt(nullptr, 16));
    return c;
}

// Splits "WxH" on a lowercase 'x' only and clamps each side to 1..MaxSide. "40x50" gives 40×50 and
// "0x999" gives 1×256, while "40", "40X50" or "ax5" give the fallback.
QSize chartSize(const QString &chs, QSize fallback)
{
    const QStringList wh = chs.split(QLatin1Char('x'));
    if (wh.size() != 2)
        return fallback;
    bool okW = false, okH = false;
    const int w = wh[0].toInt(&okW), h = wh[1].toInt(&okH);
    if (!okW || !okH)
        return fallback;
    return {qBound(1, w, MaxSide), qBound(1, h, MaxSide)};
}

QImage blank(QSize size)
{
    // ARGB32 holds unpremultiplied QRgb values, which applyFills reads and rewrites in place.
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// A pin filling the image: round head over a point at the bottom centre.
QPainterPath pinPath(double w, double h)
{
    // The head radius is 0.42 of the width, and the centre sits one radius plus a pixel below the
    // top; for 32×32, r ≈ 13.4 and the centre is (16, 14.4). The path runs from the tip up the
    // left flank, over the upper half circle (a -180° sweep from its left point) and down the
    // right flank.
    const double r = w * 0.42;
    const double cx = w / 2, cy = r + 1;
    QPainterPath path;
    path.moveTo(cx, h - 1);
    path.cubicTo(cx - r * 0.35, h * 0.7, cx - r, cy + r * 0.6, cx - r, cy);
    path.arcTo(cx - r, cy - r, 2 * r, 2 * r, 180, -180);
    path.cubicTo(cx + r, cy + r * 0.6, cx + r * 0.35, h * 0.7, cx, h - 1);
    path.closeSubpath();
    return path;
}

void drawLabel(QPainter &p, const QRectF &box, const QString &label, const QColor &colour, int size)
{
    if (label.isEmpty())
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // An asked size is capped at MaxSide. A size of 0 or less means 60% of the box height, but at
    // least 6 px, so a box 30.5 px high gets 18 px.
    font.setPixelSize(size > 0 ? qMin(size, MaxSide) : qMax(6, int(box.height() * 0.6)));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, label);
}

// "bg,s,RRGGBBAA" fills the background; "a,s,RRGGBBAA" scales every pixel's alpha.
void applyFills(QImage &image, const QString &chf, bool background)
{
    // Each fill reads "kind,s,colour". Fills with fewer fields, a type other than "s" or an
    // unreadable colour are skipped. The background pass acts only on "bg" and the other pass only
    // on "a", so one query string can be handed to both.
    for (const QString &fill : chf.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList f = fill.split(QLatin1Char(','));
        if (f.size() < 3 || f[1] != QLatin1String("s"))
            continue;
        const QColor c = hexColour(f[2], QColor());
        if (!c.isValid())
            continue;
        // The picture is drawn over a layer filled with the colour, so the background shows only
        // where the picture is not opaque.
        if (background && f[0] == QLatin1String("bg")) {
            QImage under = blank(image.size());
            under.fill(c);
            QPainter p(&under);
            p.drawImage(0, 0, image);
            p.end();
            image = under;
        } else if (!background && f[0] == QLatin1String("a")) {
            // Only the fill colour's alpha counts. Under "a,s,00000080", alpha 200 becomes 200 ×
            // 128 / 255 = 100, while a six-digit colour is opaque and leaves alpha unchanged.
            for (int y = 0; y < image.height(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]),
                                    qAlpha(line[x]) * c.alpha() / 255);
            }
        }
    }
}

QImage markerPin(const QUrlQuery &q)
{
    const QSize size = chartSize(q.queryItemValue(QStringLiteral("chs")), QSize(32, 32));
    // chco lists the corner, fill and stroke colours; a missing or bad one falls back to white,
    // red and black.
    const QStringList co = q.queryItemValue(QStringLiteral("chco")).split(QLatin1Char(','));
    const QColor corner = hexColour(co.value(0), Qt::white);
    const QColor fill = hexColour(co.value(1), Qt::red);
    const QColor stroke = hexColour(co.value(2), Qt::black);
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const QPainterPath pin = pinPath(w, h);
    // The corner colour blends into the fill over the first 35% of a line from the top-left corner
    // toward (0.6 w, 0.5 h). The outline is w/32 wide, at least 1 px.
    QLinearGradient gradient(0, 0, w * 0.6, h * 0.5);
    gradient.setColorAt(0, corner);
    gradient.setColorAt(0.35, fill);
    gradient.setColorAt(1, fill);
    p.setBrush(gradient);
    p.setPen(QPen(stroke, qMax(1.0, w / 32)));
    p.drawPath(pin);
    return image;
}

QImage flatIcon(const QUrlQuery &q, bool circle)
{
    const QSize size = chartSize(q.queryItemValue(QStringLiteral("chs")), QSize(32, 32));
    const QStringList co = q.queryItemValue(QStringLiteral("chco")).split(QLatin1Char(','));
    const QColor fill = hexColour(co.value(0), Qt::red);
    const QColor shadow = hexColour(co.value(1), Qt::black);
    // chx gives the label colour and size. A missing size reads as 0, which lets drawLabel size
    // the text from the box.
    const QStringList chx = q.queryItemValue(QStringLiteral("chx")).split(QLatin1Char(','));
    const QColor text = hexColour(chx.value(0), Qt::black);
    const int labelSize = chx.value(1).toInt();
    const QString label
        = UnescapeLabel(q.queryItemValue(QStringLiteral("chl"), QUrl::FullyDecoded));
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The body is 1.5 px smaller than the image. Its shadow is the same shape moved 1.5 px right
    // and down, so the two fill the image together.
    const QRectF body(0, 0, size.width() - 1.5, size.height() - 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    const QRectF shadowBox = body.translated(1.5, 1.5);
    circle ? p.drawEllipse(shadowBox) : p.drawRect(shadowBox);
    p.setBrush(fill);
    circle ? p.drawEllipse(body) : p.drawRect(body);
    drawLabel(p, body, label, text, labelSize);
    p.end();
    // Only the background pass runs here; Chart runs the alpha pass afterwards, as it does for
    // every type.
    applyFills(image, q.queryItemValue(QStringLiteral("chf")), true);
    return image;
}

QImage labelledPin(const QUrlQuery &q)
{
    bool ok = false;
    // chl holds a pin program. A program that does not start with a pin statement yields a null
    // image, which Chart passes on.
    const TPinProgram pin
        = ParsePinProgram(q.queryItemValue(QStringLiteral("chl"), QUrl::FullyDecoded), &ok);
    if (!ok)
        return {};
    // The pin itself is always 21×34. A star pin gets a 23×39 image, and the pin moves down by the
    // 5 extra rows, leaving the top-right corner for the star.
    const QSize size = pin.star ? QSize(23, 39) : QSize(21, 34);
    QImage image = blank(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = 21, h = 34;
    p.translate(0, size.height() - h);
    p.setBrush(pin.fill);
    p.setPen(QPen(pin.stroke, 1));
    p.drawPath(pinPath(w, h));
    // The label box covers the head and is 85% of the width high (17.85 px), so an automatic label
    // gets 10 px.
    drawLabel(p, QRectF(0, 0, w, w * 0.85), pin.label, pin.text, 0);
    if (pin.star) {
        // The star is drawn in image coordinates, centred at (width − 6, 6). It has ten vertices
        // every 36° from straight up, alternately 5.5 and 2.4 px from the centre.
        p.resetTransform();
        QPolygonF star;
        const QPointF c(size.width() - 6.0, 6.0);
        for (int i = 0; i < 10; ++i) {
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double r = i % 2 ? 2.4 : 5.5;
            star << c + QPointF(r * std::cos(a), r * std::sin(a));
        }
        p.setBrush(pin.starFill);
        p.setPen(QPen(pin.starStroke, 1));
        p.drawPolygon(star);
    }
    return image;
}

} // namespace

// '@' escapes the next character: that character is kept and the '@' dropped. A final lone '@' is
// kept, so "a@'b@@" gives "a'b@".
QString UnescapeLabel(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('@') && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

TPinProgram ParsePinProgram(const QString &program, bool *ok)
{
    TPinProgram pin;
    // These defaults stay for any colour the program leaves out or gives unreadably.
    pin.fill = QColor(0xDA, 0x71, 0x87);
    pin.text = pin.stroke = Qt::black;
    pin.starFill = Qt::yellow;
    pin.starStroke = Qt::blue;
    // Statements end at an unescaped backslash; fields inside them at an apostrophe.
    QStringList statements{QString()};
    // '@' and the character after it are copied together. This way an escaped backslash or
    // apostrophe survives both splits, and only UnescapeLabel removes the '@'.
    for (int i = 0; i < program.size(); ++i) {
        const QChar c = program[i];
        if (c == QLatin1Char('@') && i + 1 < program.size()) {
            statements.last() += c;
            statements.last() += program[++i];
        } else if (c == QLatin1Char('\\')) {
            statements << QString();
        } else {
            statements.last() += c;
        }
    }
    auto fields = [](const QString &statement) {
        QStringList out{QString()};
        for (int i = 0; i < statement.size(); ++i) {
            const QChar c = statement[i];
            if (c == QLatin1Char('@') && i + 1 < statement.size()) {
                out.last() += c;
                out.last() += statement[++i];
            } else if (c == QLatin1Char('\'')) {
                out << QString();
            } else {
                out.last() += c;
            }
        }
        return out;
    };
    const QStringList head = fields(statements.value(0));
    const bool isPin
        = head.value(0) == QLatin1String("pin") || head.value(0) == QLatin1String("pin_star");
    // ok is optional and is set whether or not the program is a pin. A non-pin program returns the
    // defaults.
    if (ok)
        *ok = isPin;
    if (!isPin)
        return pin;
    pin.star = head.value(0) == QLatin1String("pin_star");
    // Every statement is read, the head included; its single field gets it skipped. "'[text" sets
    // the label, while "RRGGBB'code" sets the colour the code names. Example:
    // "pin_star\'[A\00FF00'fC" gives a star pin labelled A with a green fill.
    for (const QString &statement : statements) {
        const QStringList f = fields(statement);
        if (f.size() >= 2 && f[0].isEmpty() && f[1].startsWith(QLatin1Char('['))) {
            pin.label = UnescapeLabel(f[1].mid(1));
            continue;
        }
        // Colour statements need exactly two fields. An unknown code or unreadable colour leaves
        // the colour as it was, and a later statement for the same code wins.
        if (f.size() != 2)
            continue;
        const QString code = f[1];
        QColor *target = code == QLatin1String("fC")   ? &pin.fill
                         : code == QLatin1String("tC") ? &pin.text
                         : code == QLatin1String("eC") ? &pin.stroke
                         : code == QLatin1String("1C") ? &pin.starFill
                         : code == QLatin1String("0C") ? &pin.starStroke
                                                       : nullptr;
        if (target)
            *target = hexColour(f[0], *target);
    }
    return pin;
}

QImage Chart(const QUrlQuery &query)
{
    const QString type = query.queryItemValue(QStringLiteral("cht"));
    // cht picks the picture: mm the gradient pin, it a circle, itr a rectangle, d a labelled pin.
    // Any other type leaves the image null, which ChartPng and ChartBytes turn into empty bytes.
    QImage image;
    if (type == QLatin1String("mm"))
        image = markerPin(query);
    else if (type == QLatin1String("it") || type == QLatin1String("itr"))
        image = flatIcon(query, type == QLatin1String("it"));
    else if (type == QLatin1String("d"))
        image = labelledPin(query);
    // The alpha pass runs last for every type, after any background fill, so "a" fades the
    // background too.
    if (!image.isNull())
        applyFills(image, query.queryItemValue(QStringLiteral("chf")), false);
    return image;
}

QByteArray ChartPng(const QUrlQuery &query)
{
    const QImage image = Chart(query);
    return image.isNull() ? QByteArray() : toPng(image);
}

std::optional<TChartFormat> RequestedFormat(const QUrlQuery &query)
{
    // An explicit chof wins; it is trimmed and case-insensitive, and an unrecognised value gives
    // no format at all rather than a default. Without chof, ext ".gif" or "gif" selects GIF, and
    // anything else, absent included, selects PNG.
    if (query.hasQueryItem(QStringLiteral("chof"))) {
        const QString chof = query.queryItemValue(QStringLiteral("chof")).trimmed().toLower();
        if (chof == QLatin1String("png"))
            return TChartFormat::Png;
        if (chof == QLatin1String("gif"))
            return TChartFormat::Gif;
        return std::nullopt;
    }
    const QString ext = query.queryItemValue(QStringLiteral("ext")).trimmed().toLower();
    if (ext == QLatin1String(".gif") || ext == QLatin1String("gif"))
        return TChartFormat::Gif;
    return TChartFormat::Png;
}

QByteArray ChartBytes(const QUrlQuery &query, TChartFormat format)
{
    const QImage image = Chart(query);
    if (image.isNull())
        return {};
    // Chart sides never exceed MaxSide, so the GIF writer's side limit is never reached here.
    return format == TChartFormat::Gif ? GifWriter::encode(image) : toPng(image);
}

QByteArray MimeType(TChartFormat format)
{
    return format == TChartFormat::Gif ? QByteArrayLiteral("image/gif")
                                       : QByteArrayLiteral("image/png");
}

QByteArray StreetViewPng(const QString &fileName)
{
    // Accepts "man-pick.png", or "man_arrow-N.png" with one or two digits below 16, so "07" reads
    // as 7 and "16" is refused. Any other name gives empty bytes.
    static const QRegularExpression arrow(QStringLiteral("^man_arrow-(\\d{1,2})\\.png$"));
    const QRegularExpressionMatch m = arrow.match(fileName);
    const bool pick = fileName == QLatin1String("man-pick.png");
    if (!pick && !(m.hasMatch() && m.captured(1).toInt() < 16))
        return {};
    QImage image = blank(QSize(49, 52));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The figure stands with its feet at the anchor (25, 35).
    const QColor body = pick ? QColor(0, 0, 0, 1) : QColor(0xf2, 0xb7, 0x05);
    // The pick figure has no outline and a body alpha of 1, so it is all but invisible while its
    // pixels are not fully transparent.
    p.setPen(pick ? Qt::NoPen : QPen(QColor(0x6b, 0x4f, 0x00), 1));
    p.setBrush(body);
    p.drawEllipse(QPointF(24, 11), 3.5, 3.5);
    p.drawRoundedRect(QRectF(19, 15, 10, 13), 3, 3);
    p.drawRect(QRectF(20, 27, 3.5, 8));
    p.drawRect(QRectF(24.5, 27, 3.5, 8));
    if (!pick) {
        // The heading arrow around the feet: number N points N × 22.5° clockwise of north.
        const double a = qDegreesToRadians(m.captured(1).toInt() * 22.5);
        // dir is the heading in image coordinates, where y grows downward, and side is dir turned
        // a quarter clockwise. For N = 4, a = 90° and dir = (1, 0), so the tip is at (39, 35) and
        // the base corners at (32, 40) and (32, 30).
        const QPointF c(25, 35), dir(std::sin(a), -std::cos(a)), side(-dir.y(), dir.x());
        const QPolygonF head{c + dir * 14, c + dir * 7 + side * 5, c + dir * 7 - side * 5};
        p.setBrush(QColor(0xd3, 0x2f, 0x2f));
        p.setPen(QPen(Qt::white, 1));
        p.drawPolygon(head);
    }
    p.end();
    return toPng(image);
}

} // namespace MapService::TChartImages
