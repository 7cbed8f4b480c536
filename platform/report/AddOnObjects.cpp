// Add-on objects. Barcodes: zint encodes and lays the symbol out as rectangles, which
// become filled boxes without frames, so PDF and print get sharp bars. Charts are painted
// here at 8 pixels per millimetre: bars, a line through the points or pie slices with a
// legend. Cross-tabs sum a field per row and column value, with totals.
#include "platform/report/AddOnObjects.h"

#include "platform/report/DisplayFormat.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <cmath>
#include <memory>
#include <zint.h>

namespace AddOnObjects {

namespace {

// Report sizes are in pixels at 96 per inch, so one pixel is 25.4/96 ≈ 0.2646 mm.
constexpr double MmPerPixel = 25.4 / 96.0;
constexpr double ChartDotsPerMm = 8;

// Unknown type names fall back to Code 128. Both EAN names map to one zint symbology.
int symbology(const QString &type)
{
    if (type == QLatin1String("code39"))
        return BARCODE_CODE39;
    if (type == QLatin1String("ean13") || type == QLatin1String("ean8"))
        return BARCODE_EANX;
    if (type == QLatin1String("qr"))
        return BARCODE_QRCODE;
    return BARCODE_CODE128;
}

// Returns a red, framed, centred text that fills the object's rect. It is shown in place of a
// barcode that cannot be encoded.
PreparedItem message(const ReportObject &o, const QRectF &rect, const QString &text)
{
    PreparedItem item;
    item.kind = PreparedItem::Text;
    item.rect = rect;
    item.objectName = o.name;
    item.text = text;
    item.font.pixelSize = 10;
    item.font.color = QColor(0xc0, 0, 0);
    item.hAlign = ReportObject::AlignCenter;
    item.vAlign = ReportObject::AlignMiddle;
    item.frame.sides = ReportFrame::All;
    item.frame.color = QColor(0xc0, 0, 0);
    return item;
}

// The colours repeat every eight entries, so i = 9 gets the second colour.
QColor paletteColor(int i)
{
    static const QColor colors[]
        = {QColor(0x2f, 0x6f, 0xb5), QColor(0xe0, 0x7b, 0x20), QColor(0x3a, 0x9a, 0x4a),
           QColor(0xc4, 0x3c, 0x3c), QColor(0x8a, 0x5a, 0xb8), QColor(0x8c, 0x6d, 0x31),
           QColor(0xd6, 0x6f, 0xb0), QColor(0x6b, 0x6b, 0x6b)};
    return colors[i % 8];
}

// Converts a report pixel size to pixels at the given density. Example: 10 px at 8 dots/mm gives
// 10 × 0.2646 × 8 ≈ 21.2, rounded to 21, and never less than 1.
QFont qfont(const ReportFont &f, double dotsPerMm)
{
    QFont font(f.family);
    font.setPixelSize(qMax(1, int(std::lround(f.pixelSize * MmPerPixel * dotsPerMm))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// An empty optional field gives -1 with no message. Otherwise the index is returned, and a missing
// field also gives -1 and, when asked for, a message naming the object, dataset and field.
int requireField(const ReportObject &o, const ReportDataset &ds, const QString &field,
                 bool optional, QString *error)
{
    if (field.isEmpty() && optional)
        return -1;
    const int index = ds.fieldIndex(field);
    if (index < 0 && error)
        *error = QStringLiteral("\"%1\" nesnesinde \"%2\" veri kümesinde olmayan alan \"%3\".")
                     .arg(o.name, o.dataset, field);
    return index;
}

} // namespace

QStringList barcodeTypes()
{
    return {QStringLiteral("code128"), QStringLiteral("code39"), QStringLiteral("ean13"),
            QStringLiteral("ean8"), QStringLiteral("qr")};
}

QStringList chartTypes()
{
    return {QStringLiteral("bar"), QStringLiteral("line"), QStringLiteral("pie")};
}

QList<PreparedItem> barcode(const ReportObject &o, const QString &text, const QRectF &rect)
{
    // Empty text yields no items at all: no message and no background.
    if (text.isEmpty())
        return {};
    // EAN-8 and EAN-13 share zint's symbology: the digits given decide which one it is.
    if ((o.barcodeType == QLatin1String("ean13") && text.size() != 12 && text.size() != 13)
        || (o.barcodeType == QLatin1String("ean8") && text.size() != 7 && text.size() != 8))
        return {message(o, rect, QStringLiteral("Geçersiz barkod metni: \"%1\"").arg(text))};
    // The deleter frees the zint symbol on every return path below.
    std::unique_ptr<zint_symbol, void (*)(zint_symbol *)> symbol(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = symbology(o.barcodeType);
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = o.showText ? 1 : 0;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray utf8 = text.toUtf8();
    const int encoded = ZBarcode_Encode(
        symbol.get(), reinterpret_cast<const unsigned char *>(utf8.constData()), int(utf8.size()));
    // Encoder warnings below ZINT_ERROR are accepted. ZBarcode_Buffer_Vector lays the symbol out
    // as rectangles and strings in zint's own units, which must have a positive size.
    if (encoded >= ZINT_ERROR || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR
        || !symbol->vector || symbol->vector->width <= 0 || symbol->vector->height <= 0)
        return {message(o, rect, QStringLiteral("Geçersiz barkod metni: \"%1\"").arg(text))};
    const zint_vector &v = *symbol->vector;
    // Each axis is scaled on its own, so linear barcodes stretch to fill the whole rect.
    double sx = rect.width() / v.width;
    double sy = rect.height() / v.height;
    QRectF area = rect;
    // QR takes the smaller scale and is centred. Example: a 40×20 mm rect with a 21×21 symbol
    // gives a scale of 20/21 on both axes and a 20×20 mm area in the middle.
    if (symbol->symbology == BARCODE_QRCODE) {
        sx = sy = qMin(sx, sy); // square modules
        area.setSize(QSizeF(v.width * sx, v.height * sy));
        area.moveCenter(rect.center());
    }
    QList<PreparedItem> items;
    // A frameless background box under the bars, white unless the object has a fill, so that the
    // quiet zones show.
    PreparedItem back;
    back.kind = PreparedItem::Box;
    back.rect = area;
    back.objectName = o.name;
    back.fill = o.fill.isValid() ? o.fill : QColor(Qt::white);
    back.frame.width = 0;
    items.append(back);
    // Each zint rectangle becomes a filled box in the font colour, positioned by the same scale as
    // the area.
    for (const zint_vector_rect *r = v.rectangles; r; r = r->next) {
        PreparedItem bar;
        bar.kind = PreparedItem::Box;
        bar.objectName = o.name;
        bar.rect = QRectF(area.left() + r->x * sx, area.top() + r->y * sy, r->width * sx,
                          r->height * sy);
        bar.fill = o.font.color;
        bar.frame.width = 0;
        items.append(bar);
    }
    for (const zint_vector_string *s = v.strings; s; s = s->next) {
        PreparedItem label;
        label.kind = PreparedItem::Text;
        label.objectName = o.name;
        label.text = QString::fromUtf8(reinterpret_cast<const char *>(s->text), s->length);
        // zint's font size in its own units, scaled to millimetres by the smaller axis scale so
        // that text is not distorted.
        const double fontMm = s->fsize * qMin(sx, sy);
        label.font = o.font;
        // Converts millimetres back to report pixels, the unit of ReportFont.
        label.font.pixelSize = qMax(1, int(std::lround(fontMm / MmPerPixel)));
        // zint gives the baseline and the anchor of its alignment; the label keeps within
        // the object.
        const double width = s->width > 0 ? s->width * sx : s->length * fontMm * 0.6;
        const double anchor = area.left() + s->x * sx;
        // halign 1 anchors the left edge and 2 the right edge; any other value centres the label
        // on the anchor.
        double left = s->halign == 1   ? anchor
                      : s->halign == 2 ? anchor - width
                                       : anchor - width / 2;
        // The upper bound is raised to area.left() so the bounds cannot cross when the label is
        // wider than the area.
        left = qBound(area.left(), left, qMax(area.left(), area.right() - width));
        // The top is the baseline minus one font height, kept between the area's top and bottom
        // edges.
        const double top = qBound(area.top(), area.top() + s->y * sy - fontMm, area.bottom());
        label.rect = QRectF(left, top, qMin(width, area.width()),
                            qMin(fontMm * 1.25, area.bottom() - top));
        label.hAlign = s->halign == 1   ? ReportObject::AlignLeft
                       : s->halign == 2 ? ReportObject::AlignRight
                                        : ReportObject::AlignCenter;
        label.wordWrap = false;
        items.append(label);
    }
    return items;
}

// Only empty text, "0", "false", "hayır" and "yanlış" count as unticked, compared after trimming
// and lower-casing. Any other text, such as "evet" or "1", is ticked.
bool isTicked(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return !v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("false")
           && v != QStringLiteral("hayır") && v != QLatin1String("yanlış");
}

PreparedItem checkBox(const ReportObject &o, const QString &value, const QRectF &rect,
                      const ReportFont &font, const ReportFrame &frame)
{
    PreparedItem item;
    item.kind = PreparedItem::Text;
    item.objectName = o.name;
    item.rect = rect;
    item.font = font;
    item.font.bold = true;
    item.fill = o.fill;
    item.frame = frame;
    item.frame.sides = ReportFrame::All;
    // A ticked box shows a bold "X"; an unticked one shows only its frame.
    item.text = isTicked(value) ? QStringLiteral("X") : QString();
    item.hAlign = ReportObject::AlignCenter;
    item.vAlign = ReportObject::AlignMiddle;
    item.wordWrap = false;
    return item;
}

// Builds a 256-pixel strip meant to be stretched over the object. An invalid start colour becomes
// white. Example: i = 128 gives t ≈ 0.502, close to the midpoint colour.
QImage gradientImage(const QColor &from, const QColor &to, bool vertical)
{
    const QColor start = from.isValid() ? from : QColor(Qt::white);
    QImage image(vertical ? QSize(1, 256) : QSize(256, 1), QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        const QColor c
            = QColor::fromRgbF(float(start.redF() + (to.redF() - start.redF()) * t),
                               float(start.greenF() + (to.greenF() - start.greenF()) * t),
                               float(start.blueF() + (to.blueF() - start.blueF()) * t));
        image.setPixel(vertical ? 0 : i, vertical ? i : 0, c.rgb());
    }
    return image;
}

QString plainText(const QString &richText)
{
    return QTextDocumentFragment::fromHtml(richText).toPlainText();
}

QImage chart(const ReportObject &o, const ReportDataset &ds, const ReportFont &reportFont,
             QString *error)
{
    // The value field is checked only after the category field is found, so at most one message is
    // written.
    const int category = requireField(o, ds, o.categoryField, false, error);
    const int valueIndex = category < 0 ? -1 : requireField(o, ds, o.valueField, false, error);
    if (category < 0 || valueIndex < 0)
        return {};
    // Example: an object 50 mm wide gives 400 pixels at 8 per millimetre.
    const QSize size(qMax(1, int(std::lround(o.width * ChartDotsPerMm))),
                     qMax(1, int(std::lround(o.height * ChartDotsPerMm))));
    // Images above 64 Mi pixels are not painted; an empty image comes back.
    if (qint64(size.width()) * size.height() > 64LL * 1024 * 1024)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(o.fill.isValid() ? o.fill : QColor(Qt::white));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = qfont(reportFont, ChartDotsPerMm);
    p.setFont(font);
    const QFontMetricsF fm(font);
    QStringList labels;
    QList<double> values;
    for (int r = 0; r < ds.rowCount(); ++r) {
        labels << ds.value(r, category).toString();
        // Values that cannot be converted count as 0.
        values << ds.value(r, valueIndex).toDouble();
    }
    const QRectF all(0, 0, size.width(), size.height());
    if (values.isEmpty()) {
        p.setPen(reportFont.color);
        p.drawText(all, Qt::AlignCenter, QStringLiteral("Veri yok"));
        return image;
    }
    const double pad = fm.height() * 0.5;
    // Negative values count as 0 in the total and get no slice. The right 35% of the width is kept
    // for the legend.
    if (o.chartType == QLatin1String("pie")) {
        double total = 0;
        for (double v : values)
            total += qMax(0.0, v);
        const double legendWidth = all.width() * 0.35;
        const double d = qMax(1.0, qMin(all.width() - legendWidth, all.height()) - 2 * pad);
        const QRectF pie(pad, (all.height() - d) / 2, d, d);
        // QPainter angles are in 1/16 degree. The pie starts at 90° and negative spans go
        // clockwise, so a value of 25 out of 100 takes -1440, a quarter turn.
        double angle = 90 * 16;
        for (int i = 0; i < values.size(); ++i) {
            const double span = total > 0 ? -qMax(0.0, values.at(i)) / total * 360 * 16 : 0;
            p.setPen(Qt::white);
            p.setBrush(paletteColor(i));
            p.drawPie(pie, int(std::lround(angle)), int(std::lround(span)));
            angle += span;
            const QRectF key(all.width() - legendWidth, pad + i * fm.height() * 1.2,
                             fm.height() * 0.8, fm.height() * 0.8);
            p.fillRect(key, paletteColor(i));
            p.setPen(reportFont.color);
            p.drawText(QPointF(key.right() + pad, key.bottom()), labels.at(i));
        }
        return image;
    }
    // low and high start at 0, so the axis always includes zero. Equal bounds, as when all values
    // are 0, become 0..1 to avoid dividing by zero.
    double low = 0;
    double high = 0;
    for (double v : values) {
        low = qMin(low, v);
        high = qMax(high, v);
    }
    if (high - low <= 0)
        high = low + 1;
    // The left margin fits seven zeros plus padding for the axis labels.
    const QRectF plot(pad * 2 + fm.horizontalAdvance(QStringLiteral("0000000")), pad, 0, 0);
    QRectF area(plot.left(), pad, all.width() - plot.left() - pad,
                all.height() - 2 * pad - fm.height());
    // When there is no room to plot, only the background is returned.
    if (area.width() < 1 || area.height() < 1)
        return image;
    const auto yOf
        = [&](double v) { return area.bottom() - (v - low) / (high - low) * area.height(); };
    p.setPen(QPen(reportFont.color, 1));
    p.drawLine(area.bottomLeft(), area.topLeft());
    p.drawLine(QPointF(area.left(), yOf(0)), QPointF(area.right(), yOf(0)));
    p.drawText(QRectF(0, area.top() - fm.height() / 2, area.left() - pad, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(high, 'g', 6));
    p.drawText(QRectF(0, area.bottom() - fm.height() / 2, area.left() - pad, fm.height()),
               Qt::AlignRight | Qt::AlignVCenter, QString::number(low, 'g', 6));
    // Each value gets an equal slot. Bars take the middle 70% of the slot, and line points sit at
    // its centre.
    const double step = area.width() / values.size();
    QPolygonF points;
    for (int i = 0; i < values.size(); ++i) {
        const double x = area.left() + step * i;
        const double y = yOf(values.at(i));
        if (o.chartType == QLatin1String("line")) {
            points << QPointF(x + step / 2, y);
        } else {
            // Bars run from the zero line to the value, so negative bars hang below it.
            const QRectF bar(x + step * 0.15, qMin(y, yOf(0)), step * 0.7, std::abs(yOf(0) - y));
            p.fillRect(bar, paletteColor(0));
        }
        p.setPen(reportFont.color);
        // Category labels are cut to their slot width with an ellipsis.
        p.drawText(QRectF(x, area.bottom() + 1, step, fm.height()), Qt::AlignHCenter | Qt::AlignTop,
                   fm.elidedText(labels.at(i), Qt::ElideRight, step));
    }
    if (!points.isEmpty()) {
        p.setPen(QPen(paletteColor(0), qMax(2.0, ChartDotsPerMm * 0.4)));
        p.drawPolyline(points);
        p.setBrush(paletteColor(0));
        for (const QPointF &pt : points)
            p.drawEllipse(pt, ChartDotsPerMm * 0.6, ChartDotsPerMm * 0.6);
    }
    return image;
}

QList<PreparedItem> crossTab(const ReportObject &o, const ReportDataset &ds, const ReportFont &font,
                             const ReportFrame &frame, const QLocale &locale, QString *error)
{
    const int rowIndex = requireField(o, ds, o.rowField, false, error);
    const int columnIndex = rowIndex < 0 ? -1 : requireField(o, ds, o.columnField, false, error);
    if (rowIndex < 0 || columnIndex < 0)
        return {};
    // The value field is optional. If it is empty, rows are counted; if it is named but absent,
    // nothing is drawn.
    const int valueIndex = requireField(o, ds, o.valueField, true, error);
    if (valueIndex < 0 && !o.valueField.isEmpty())
        return {};
    QStringList rowKeys;
    QStringList columnKeys;
    QHash<QPair<int, int>, double> sums;
    for (int r = 0; r < ds.rowCount(); ++r) {
        const QString rk = ds.value(r, rowIndex).toString();
        const QString ck = ds.value(r, columnIndex).toString();
        // Keys keep the order in which they first appear in the dataset.
        if (!rowKeys.contains(rk))
            rowKeys << rk;
        if (!columnKeys.contains(ck))
            columnKeys << ck;
        // Sums are keyed by the (row key, column key) index pair. Without a value field, each row
        // adds 1.
        sums[{int(rowKeys.indexOf(rk)), int(columnKeys.indexOf(ck))}]
            += valueIndex < 0 ? 1.0 : ds.value(r, valueIndex).toDouble();
    }
    const QString totalText = QStringLiteral("Toplam");
    // One header row and one totals row surround the data. Columns likewise get a header column
    // and a totals column.
    const int rows = int(rowKeys.size()) + 2;
    const int columns = int(columnKeys.size()) + 2;
    // The object is split evenly. Example: three column keys give 5 columns, so 100 mm wide makes
    // cells 20 mm wide.
    const double w = o.width / columns;
    const double h = o.height / rows;
    QList<PreparedItem> items;
    auto cell = [&](int r, int c, const QString &text, bool header) {
        PreparedItem item;
        item.kind = PreparedItem::Text;
        item.objectName = o.name;
        item.rect = QRectF(c * w, r * h, w, h);
        item.text = text;
        item.font = font;
        item.font.bold = header;
        item.fill = header ? QColor(0xe8, 0xe8, 0xe8) : o.fill;
        item.frame = frame;
        item.frame.sides = ReportFrame::All;
        item.hAlign = header ? ReportObject::AlignCenter : ReportObject::AlignRight;
        item.vAlign = ReportObject::AlignMiddle;
        item.wordWrap = false;
        items.append(item);
    };
    const auto number = [&](double v) {
        // Counts reach DisplayFormat as whole numbers; sums arrive as doubles.
        return DisplayFormat::apply(valueIndex < 0 ? QVariant(qlonglong(std::llround(v)))
                                                   : QVariant(v),
                                    o.displayFormat, locale);
    };
    cell(0, 0, o.rowField + QStringLiteral(" / ") + o.columnField, true);
    for (int c = 0; c < columnKeys.size(); ++c)
        cell(0, c + 1, columnKeys.at(c), true);
    cell(0, columns - 1, totalText, true);
    QList<double> columnTotals(columnKeys.size(), 0);
    double grand = 0;
    for (int r = 0; r < rowKeys.size(); ++r) {
        cell(r + 1, 0, rowKeys.at(r), true);
        double rowTotal = 0;
        for (int c = 0; c < columnKeys.size(); ++c) {
            const auto it = sums.constFind({r, c});
            const double v = it == sums.constEnd() ? 0 : *it;
            // A pair that never occurred shows an empty cell but still adds 0 to the totals.
            cell(r + 1, c + 1, it == sums.constEnd() ? QString() : number(v), false);
            rowTotal += v;
            columnTotals[c] += v;
        }
        cell(r + 1, columns - 1, number(rowTotal), false);
        grand += rowTotal;
    }
    cell(rows - 1, 0, totalText, true);
    for (int c = 0; c < columnKeys.size(); ++c)
        cell(rows - 1, c + 1, number(columnTotals.at(c)), false);
    cell(rows - 1, columns - 1, number(grand), false);
    return items;
}

} // namespace AddOnObjects
