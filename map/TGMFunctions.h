// The small text functions every script writer of the map component shares: number,
// colour and text formats for page script, HTML helpers and script names.
#pragma once

#include "map/TGMTypes.h"

#include <QString>
#include <functional>

// General decimal form, at most 15 significant digits, "." whatever the locale.
QString FloatToJS(double value);
// Six upper-case hexadecimal digits red, green, blue (colour = r + 256 g + 65536 b).
QString ColorToJS(int color);
// Apostrophes, carriage returns and line feeds become blanks (for '…' literals).
QString TextToJS(const QString &text);
// Text for inside a quoted script literal (double quotes unless another quote is given):
// backslash and the quote escaped, line breaks written as escapes, so that the text
// cannot end the literal.
QString QuotedTextToJS(const QString &text, QChar quote = QLatin1Char('"'));
// Number texts the page composed itself: "," and "." become the host's separator.
QString LocalizeDecimalSeparator(const QString &text);
// Inverse of ColorToJS: "RRGGBB" to r + 256 g + 65536 b (0 for unreadable pairs).
int HtmlToColor(const QString &text);
// Drops tags; "&nbsp;" (any case) outside tags becomes a blank.
QString StripHTML(const QString &html);
// The CSS cursor name of a map cursor.
QString MapCursorToCSS(TMapCursor cursor);
// The prefix followed by a random integer 0 … 999 999. When `taken` is given, a name
// it reports as taken is drawn again, so names stay unique within the page.
QString NewScriptName(const QString &prefix,
                      const std::function<bool(const QString &)> &taken = {});
// A number text in the host's number format (decimal separator of the default
// locale, no group separators), as the page's numbers reach DecodeJScript.
QString HostNumberText(double value);
// Reads a number text in the host's number format; throws std::invalid_argument
// naming the text when it is not a number.
double HostTextToFloat(const QString &text);
int HostTextToInt(const QString &text);
