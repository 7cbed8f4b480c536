// Formats of the values the map component writes into page script and reads back.
#include "map/TGMFunctions.h"

#include <QLocale>
#include <QRandomGenerator>
#include <stdexcept>

// QString::number ignores the locale, so the separator is always "." and at most 15 significant
// digits are kept: 0.1 gives "0.1" and 1.0 / 3 gives "0.333333333333333".
QString FloatToJS(double value)
{
    QString text = QString::number(value, 'g', 15);
    // Large and small magnitudes come out as "1e+20"; page script reads them as well.
    return text;
}

// The lowest byte is red, the next green, the third blue, and bits above 24 are dropped. Example:
// 0x0080FF gives r = FF, g = 80, b = 00, so the text is "FF8000".
QString ColorToJS(int color)
{
    const int r = color & 0xFF;
    const int g = (color >> 8) & 0xFF;
    const int b = (color >> 16) & 0xFF;
    return QStringLiteral("%1%2%3")
        .arg(r, 2, 16, QLatin1Char('0'))
        .arg(g, 2, 16, QLatin1Char('0'))
        .arg(b, 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString TextToJS(const QString &text)
{
    QString out = text;
    // Each of the three characters is replaced one for one, so the length is unchanged;
    // backslashes and double quotes pass through untouched.
    for (QChar &c : out)
        if (c == QLatin1Char('\'') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return out;
}

QString QuotedTextToJS(const QString &text, QChar quote)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        // The quote test comes before the switch, so the chosen quote is always escaped. With the
        // default quote, a"b becomes a\"b.
        if (c == quote) {
            out += QLatin1Char('\\');
            out += c;
            continue;
        }
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        // U+2028 and U+2029 are the line and paragraph separators, which script engines before
        // ES2019 treat as line ends inside a string literal, so they are written as escapes like
        // CR and LF.
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString LocalizeDecimalSeparator(const QString &text)
{
    // This uses the separator of the default QLocale at the moment of the call. Texts are left
    // unchanged when that separator is neither "." nor ",".
    const QString separator = QLocale().decimalPoint();
    QString out = text;
    if (separator == QLatin1String("."))
        out.replace(QLatin1Char(','), QLatin1Char('.'));
    else if (separator == QLatin1String(","))
        out.replace(QLatin1Char('.'), QLatin1Char(','));
    return out;
}

int HtmlToColor(const QString &text)
{
    auto pair = [&](int at) {
        bool ok = false;
        // mid past the end yields a short or empty text and toInt fails, so missing pairs count as
        // 0. Example: "FF8000" gives 255 + 128 × 256 + 0 = 33023, and "FF" alone gives 255.
        const int v = text.mid(at, 2).toInt(&ok, 16);
        return ok ? v : 0;
    };
    return pair(0) + pair(2) * 256 + pair(4) * 65536;
}

QString StripHTML(const QString &html)
{
    QString out;
    out.reserve(html.size());
    int i = 0;
    const int n = html.size();
    while (i < n) {
        const QChar c = html.at(i);
        if (c == QLatin1Char('<')) {
            const int close = html.indexOf(QLatin1Char('>'), i + 1);
            // A '<' without a later '>' drops the rest of the text, so "a<b" gives "a".
            if (close < 0)
                break;
            i = close + 1;
            continue;
        }
        // Only "&nbsp;" is decoded; other entities such as "&amp;" are copied as they stand.
        if (c == QLatin1Char('&')
            && html.mid(i, 6).compare(QLatin1String("&nbsp;"), Qt::CaseInsensitive) == 0) {
            out += QLatin1Char(' ');
            i += 6;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

QString MapCursorToCSS(TMapCursor cursor)
{
    switch (cursor) {
    case mcDefault:
        return QStringLiteral("default");
    case mcAuto:
        return QStringLiteral("auto");
    case mcCrossHair:
        return QStringLiteral("crosshair");
    case mcHelp:
        return QStringLiteral("help");
    case mcMove:
        return QStringLiteral("move");
    case mcPointer:
        return QStringLiteral("pointer");
    case mcText:
        return QStringLiteral("text");
    case mcWait:
        return QStringLiteral("wait");
    case mcHand:
        return QStringLiteral("hand");
    case mcProgress:
        return QStringLiteral("progress");
    case mcNotAllowed:
        return QStringLiteral("not-allowed");
    case mcNoDrop:
        return QStringLiteral("no-drop");
    case mcVerticalText:
        return QStringLiteral("vertical-text");
    case mcAllScroll:
        return QStringLiteral("all-scroll");
    }
    // This is reached only for values outside the listed enumerators.
    return QStringLiteral("default");
}

QString NewScriptName(const QString &prefix, const std::function<bool(const QString &)> &taken)
{
    // A million names per prefix; give up redrawing long before that could loop forever.
    for (int attempt = 0;; ++attempt) {
        const QString name = prefix + QString::number(QRandomGenerator::global()->bounded(1000000));
        // Without `taken`, the first draw is returned. Otherwise at most 1000 draws are checked,
        // and the draw at attempt 1000 is returned unchecked.
        if (!taken || attempt >= 1000 || !taken(name))
            return name;
    }
}

QString HostNumberText(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // FloatingPointShortest writes the fewest digits that read back to the same double, and no
    // group separator appears, so 12345.5 gives "12345.5" in the default locale's decimal form.
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

double HostTextToFloat(const QString &text)
{
    QLocale locale;
    bool ok = false;
    // The text is trimmed first, so surrounding blanks are accepted: " 2,5 " reads as 2.5 under a
    // locale with a "," separator. The error message quotes the untrimmed text.
    const double v = locale.toDouble(text.trimmed(), &ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    return v;
}

int HostTextToInt(const QString &text)
{
    QLocale locale;
    bool ok = false;
    // This follows the same rules as HostTextToFloat; a fractional text such as "2.5" fails and
    // throws.
    const int v = locale.toInt(text.trimmed(), &ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return v;
}
