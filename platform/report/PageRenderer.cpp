// Painting is done in device pixels, with no painter transform: a PDF page then holds plain
// text operators (half the page stream that a scaled painter writes). Fonts are sized in
// fractional points so that pixels at 96 dpi keep their size on every device.
#include "platform/report/PageRenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <cmath>
#include <optional>

namespace {

// Device pixels per millimetre and per pixel at 96 dpi of the device being painted.
struct Scale
{
    double perMm = 1;
    double perPixel = 1;
    double deviceDpi = 96;
};

QRectF units(const Scale &sc, const QRectF &mm)
{
    return QRectF(mm.x() * sc.perMm, mm.y() * sc.perMm, mm.width() * sc.perMm,
                  mm.height() * sc.perMm);
}

QFont fontOf(const Scale &sc, const ReportFont &f)
{
    QFont font(f.family);
    font.setPointSizeF(qMax(0.1, f.pixelSize * sc.perPixel * 72.0 / sc.deviceDpi));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void drawFrame(const Scale &sc, QPainter &p, const QRectF &r, const ReportFrame &frame)
{
    if (!frame.sides)
        return;
    static const Qt::PenStyle styles[]
        = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
    // Left, top, right, bottom, each with its own width and colour.
    const QLineF lines[] = {{r.topLeft(), r.bottomLeft()},
                            {r.topLeft(), r.topRight()},
                            {r.topRight(), r.bottomRight()},
                            {r.bottomLeft(), r.bottomRight()}};
    for (int side = 0; side < 4; ++side) {
        if (!(frame.sides & (1 << side)) || frame.widthOf(side) <= 0)
            continue;
        QPen pen(frame.colorOf(side));
        pen.setWidthF(frame.widthOf(side) * sc.perPixel);
        const ReportFrame::LineStyle line = frame.styleOf(side);
        pen.setCapStyle(line == ReportFrame::Solid ? Qt::SquareCap : Qt::FlatCap);
        pen.setStyle(styles[line]);
        p.setPen(pen);
        p.drawLine(lines[side]);
    }
}

int alignment(const PreparedItem &item)
{
    int flags = 0;
    switch (item.hAlign) {
    case ReportObject::AlignLeft:
        flags |= Qt::AlignLeft;
        break;
    case ReportObject::AlignCenter:
        flags |= Qt::AlignHCenter;
        break;
    case ReportObject::AlignRight:
        flags |= Qt::AlignRight;
        break;
    case ReportObject::AlignJustify:
        flags |= Qt::AlignJustify;
        break;
    }
    switch (item.vAlign) {
    case ReportObject::AlignTop:
        flags |= Qt::AlignTop;
        break;
    case ReportObject::AlignMiddle:
        flags |= Qt::AlignVCenter;
        break;
    case ReportObject::AlignBottom:
        flags |= Qt::AlignBottom;
        break;
    }
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// One line that fits its box is placed by hand: the general text layout (wrapping,
// clipping) costs several times more and most report cells are such lines.
// The metrics of the current font with the widest advance of the characters of numbers.
struct FontInfo
{
    QFontMetricsF metrics;
    double numberCharWidth;

    FontInfo(const QFont &font, QPaintDevice *device)
        : metrics(font, device)
        , numberCharWidth(0)
    {
        for (QChar c : QStringLiteral("0123456789.,-+ %"))
            numberCharWidth = qMax(numberCharWidth, metrics.horizontalAdvance(c));
    }
    // A width that the text cannot exceed, without shaping it.
    double bound(const QString &text) const
    {
        for (QChar c : text)
            if (!c.isDigit() && !QStringLiteral(".,-+ %").contains(c))
                return text.size() * metrics.maxWidth();
        return text.size() * numberCharWidth;
    }
};

void drawText(QPainter &p, const FontInfo &info, const QRectF &r, const PreparedItem &item)
{
    const QFontMetricsF &fm = info.metrics;
    const bool oneLine = !item.text.contains(QLatin1Char('\n'));
    // Left-aligned text that surely fits is not measured: measuring shapes the text as much
    // as drawing it does.
    const bool surelyFits
        = item.hAlign == ReportObject::AlignLeft && info.bound(item.text) <= r.width();
    const double width = !oneLine ? 0 : surelyFits ? 0 : fm.horizontalAdvance(item.text);
    if (!oneLine || width > r.width() || fm.height() > r.height()
        || item.hAlign == ReportObject::AlignJustify) {
        p.drawText(r, alignment(item), item.text);
        return;
    }
    double x = r.left();
    if (item.hAlign == ReportObject::AlignRight)
        x = r.right() - width;
    else if (item.hAlign == ReportObject::AlignCenter)
        x = r.left() + (r.width() - width) / 2;
    double top = r.top();
    if (item.vAlign == ReportObject::AlignBottom)
        top = r.bottom() - fm.height();
    else if (item.vAlign == ReportObject::AlignMiddle)
        top = r.top() + (r.height() - fm.height()) / 2;
    p.drawText(QPointF(x, top + fm.ascent()), item.text);
}

void drawPicture(const Scale &sc, QPainter &p, const QRectF &r, const PreparedItem &item)
{
    if (item.picture.isNull())
        return;
    QRectF target = r;
    const QSizeF size = item.picture.size();
    if (!item.stretch) {
        // Unstretched pictures keep their size at 96 dpi.
        target.setSize(QSizeF(size.width() * sc.perPixel, size.height() * sc.perPixel));
    } else if (item.keepAspect) {
        const QSizeF fitted = size.scaled(r.size(), Qt::KeepAspectRatio);
        target.setSize(fitted);
    }
    if (item.center)
        target.moveCenter(r.center());
    p.save();
    p.setClipRect(r);
    p.drawImage(target, item.picture);
    p.restore();
}

} // namespace

namespace PageRenderer {

void paint(QPainter &painter, const PreparedPage &page, double dotsPerMm)
{
    painter.save();
    const Scale sc{dotsPerMm, dotsPerMm * 25.4 / 96.0,
                   painter.device() ? double(painter.device()->logicalDpiY()) : 96.0};
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ReportFont lastFont;
    bool fontSet = false;
    std::optional<FontInfo> metrics;
    for (const PreparedItem &item : page.items) {
        const QRectF r = units(sc, item.rect);
        switch (item.kind) {
        case PreparedItem::Text:
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            if (!item.text.isEmpty()) {
                if (!fontSet || !(lastFont == item.font)) {
                    painter.setFont(fontOf(sc, item.font));
                    metrics.emplace(painter.font(), painter.device());
                    lastFont = item.font;
                    fontSet = true;
                }
                painter.setPen(item.font.color);
                drawText(painter, *metrics, r, item);
            }
            drawFrame(sc, painter, r, item.frame);
            break;
        case PreparedItem::Box: {
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            ReportFrame frame = item.frame;
            frame.sides = ReportFrame::All;
            drawFrame(sc, painter, r, frame);
            break;
        }
        case PreparedItem::Line: {
            QPen pen(item.frame.color);
            pen.setWidthF(item.frame.width * sc.perPixel);
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case PreparedItem::Picture:
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            drawPicture(sc, painter, r, item);
            drawFrame(sc, painter, r, item.frame);
            break;
        case PreparedItem::RichText: {
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            // Laid out in pixels at 96 dpi, then scaled to the device.
            QTextDocument doc;
            QFont base(item.font.family);
            base.setPixelSize(item.font.pixelSize);
            doc.setDefaultFont(base);
            doc.setDocumentMargin(0);
            doc.setHtml(item.html);
            doc.setTextWidth(r.width() / sc.perPixel);
            painter.save();
            painter.setClipRect(r);
            painter.translate(r.topLeft());
            painter.scale(sc.perPixel, sc.perPixel);
            doc.drawContents(&painter,
                             QRectF(0, 0, r.width() / sc.perPixel, r.height() / sc.perPixel));
            painter.restore();
            drawFrame(sc, painter, r, item.frame);
            break;
        }
        }
    }
    painter.restore();
}

QImage toImage(const PreparedPage &page, double dpi, QImage::Format format)
{
    // A huge page (a hostile template may ask for 10 m x 10 m) is drawn at a lower resolution
    // instead of asking for gigabytes.
    constexpr double MaxPixels = 24.0 * 1024 * 1024;
    double dotsPerMm = dpi / 25.4;
    const double pixels = page.size.width() * page.size.height() * dotsPerMm * dotsPerMm;
    if (pixels > MaxPixels)
        dotsPerMm *= std::sqrt(MaxPixels / pixels);
    const QSize size(qMax(1, int(std::lround(page.size.width() * dotsPerMm))),
                     qMax(1, int(std::lround(page.size.height() * dotsPerMm))));
    QImage image(size, format);
    image.setDotsPerMeterX(int(std::lround(dotsPerMm * 1000)));
    image.setDotsPerMeterY(int(std::lround(dotsPerMm * 1000)));
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, page, dotsPerMm);
    return image;
}

} // namespace PageRenderer
