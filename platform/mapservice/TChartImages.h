// The chart image service the page's icon maker asks for marker pictures ("/chart" with
// the keys cht, chs, chco, chl, chx, chf, chof, chdp, ext) and the street view figure's
// images ("/mapfiles/cb/man_arrow-N.png", "man-pick.png"), all drawn with QPainter.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QUrlQuery>
#include <optional>

namespace MapService::TChartImages {

// The fields of a labelled pin's label program (chart type "d").
struct TPinProgram
{
    bool star = false;
    QString label;
    QColor fill, text, stroke, starFill, starStroke;
};

// Reads a label program such as "pin'i\'[A'-2'f\hv'a\]h\]o\DA7187'fC\...": the pin kind,
// the label (at-sign escapes removed) and the colours by their codes. `ok` is false when
// the program is not a pin.
TPinProgram ParsePinProgram(const QString &program, bool *ok = nullptr);

// Removes the chart service's escapes: "@x" stands for the character x.
QString UnescapeLabel(const QString &text);

// The picture a chart query asks for; a null image for an unknown chart type.
QImage Chart(const QUrlQuery &query);

// PNG bytes of Chart(query), or empty for an unknown chart type.
QByteArray ChartPng(const QUrlQuery &query);

// The picture formats the service writes.
enum class TChartFormat { Png, Gif };

// The format a chart query asks for: "chof" ("png" or "gif"), else the extension "ext"
// names (".gif" gives GIF; it only dresses the address, so any other gives PNG), else
// PNG. Empty for a "chof" the service cannot write (such as "json").
std::optional<TChartFormat> RequestedFormat(const QUrlQuery &query);

// The bytes of Chart(query) in `format`, or empty for an unknown chart type.
QByteArray ChartBytes(const QUrlQuery &query, TChartFormat format);

// The MIME type of a format.
QByteArray MimeType(TChartFormat format);

// PNG bytes of a street view image by file name, or empty when there is none.
QByteArray StreetViewPng(const QString &fileName);

} // namespace MapService::TChartImages
