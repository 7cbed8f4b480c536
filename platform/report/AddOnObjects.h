// The add-on report objects turned into prepared items: barcodes (zint's vector output as
// filled boxes, crisp at any resolution), check boxes, gradients, rich text, charts (our own
// painter) and cross-tabs (a grid of framed cells). Bad input gives a readable message in
// the object's place, never a failure of the whole report.
#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDataset.h"

#include <QLocale>

namespace AddOnObjects {

// Symbologies known to templates, in the designer's order.
QStringList barcodeTypes();
QStringList chartTypes();

// The items of a barcode of `text` filling `rect` (millimetres, page coordinates).
QList<PreparedItem> barcode(const ReportObject &o, const QString &text, const QRectF &rect);
// True for a check box's ticked value.
bool isTicked(const QString &value);
PreparedItem checkBox(const ReportObject &o, const QString &value, const QRectF &rect,
                      const ReportFont &font, const ReportFrame &frame);
QImage gradientImage(const QColor &from, const QColor &to, bool vertical);
// The plain text of rich text.
QString plainText(const QString &richText);
// The chart as a picture at 8 pixels per millimetre; an empty dataset shows "Veri yok".
QImage chart(const ReportObject &o, const ReportDataset &dataset, const ReportFont &font,
             QString *error);
// The cross-tab's cells with positions relative to the object's top left corner.
QList<PreparedItem> crossTab(const ReportObject &o, const ReportDataset &dataset,
                             const ReportFont &font, const ReportFrame &frame,
                             const QLocale &locale, QString *error);

} // namespace AddOnObjects
