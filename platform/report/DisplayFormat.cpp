// Number and date display formats of memo values.
#include "platform/report/DisplayFormat.h"

#include <QDateTime>
#include <cmath>

namespace {

// Only numeric types and strings count. A string is tried in the C locale first and then in
// Turkish, so "12,5" gives 12.5. Dates and bools are not numeric.
bool isNumeric(const QVariant &v, double &out)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        out = v.toDouble();
        return true;
    case QMetaType::QString: {
        // Text that holds a number in either form ("12.5" or "12,5") still formats.
        bool ok = false;
        const QString s = v.toString().trimmed();
        out = s.toDouble(&ok);
        if (!ok)
            out = QLocale(QLocale::Turkish).toDouble(s, &ok);
        return ok;
    }
    default:
        return false;
    }
}

// Only pads and never truncates: a value wider than the width is returned whole.
QString pad(const QString &s, int width, bool leftAlign)
{
    if (width <= s.size())
        return s;
    return leftAlign ? s.leftJustified(width) : s.rightJustified(width);
}

// Handles one printf-like conversion letter, in either case. For the numeric letters, a value that
// is not numeric is shown plain.
QString formatOne(const QVariant &value, QChar type, int precision, const QLocale &locale)
{
    QLocale noGroup = locale;
    noGroup.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    double d = 0;
    const bool numeric = isNumeric(value, d);
    switch (type.toLower().unicode()) {
    case 's':
        return precision >= 0 ? DisplayFormat::plain(value, locale).left(precision)
                              : DisplayFormat::plain(value, locale);
    case 'd': {
        if (!numeric)
            return DisplayFormat::plain(value, locale);
        // Truncates toward zero. The precision is the minimum digit count, zero-filled after the
        // sign, so -5 with precision 3 gives "-005".
        QString s = QString::number(qint64(std::llround(std::trunc(d))));
        if (precision > 0) {
            const bool negative = s.startsWith(QLatin1Char('-'));
            QString digits = negative ? s.mid(1) : s;
            digits = digits.rightJustified(precision, QLatin1Char('0'));
            s = negative ? QLatin1Char('-') + digits : digits;
        }
        return s;
    }
    case 'x':
        return numeric ? QString::number(qint64(d), 16).toUpper()
                       : DisplayFormat::plain(value, locale);
    case 'f':
        // f has no grouping and n has grouping; both default to 2 decimals.
        return numeric ? noGroup.toString(d, 'f', precision < 0 ? 2 : precision)
                       : DisplayFormat::plain(value, locale);
    case 'n':
        return numeric ? grouped.toString(d, 'f', precision < 0 ? 2 : precision)
                       : DisplayFormat::plain(value, locale);
    case 'e':
        return numeric ? noGroup.toString(d, 'e', precision < 0 ? 15 : precision)
                       : DisplayFormat::plain(value, locale);
    case 'g':
        return numeric ? noGroup.toString(d, 'g', precision < 0 ? 15 : precision)
                       : DisplayFormat::plain(value, locale);
    case 'm':
        // A currency amount formatted with an empty symbol.
        return numeric ? grouped.toCurrencyString(d, QString(), precision < 0 ? 2 : precision)
                       : DisplayFormat::plain(value, locale);
    default:
        return DisplayFormat::plain(value, locale);
    }
}

} // namespace

namespace DisplayFormat {

// Null values give empty text. Doubles show up to 15 significant digits without grouping, and
// dates use the locale's short form.
QString plain(const QVariant &value, const QLocale &locale)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        QLocale noGroup = locale;
        noGroup.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        return noGroup.toString(value.toDouble(), 'g', 15);
    }
    case QMetaType::QDate:
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::QDateTime:
        return locale.toString(value.toDateTime(), QLocale::ShortFormat);
    default:
        return value.toString();
    }
}

QString apply(const QVariant &value, const QString &format, const QLocale &locale)
{
    if (format.isEmpty())
        return plain(value, locale);
    // Without '%', the format is a date or time pattern. It applies only to date and time values;
    // everything else is shown plain.
    if (!format.contains(QLatin1Char('%'))) {
        switch (value.typeId()) {
        case QMetaType::QDate:
            return locale.toString(value.toDate(), format);
        case QMetaType::QTime:
            return locale.toString(value.toTime(), format);
        case QMetaType::QDateTime:
            return locale.toString(value.toDateTime(), format);
        default:
            return plain(value, locale);
        }
    }
    // A null value gives empty text, including any literal text in the format.
    if (value.isNull() || !value.isValid())
        return QString();
    QString out;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        bool leftAlign = false;
        if (j < format.size() && format.at(j) == QLatin1Char('-')) {
            leftAlign = true;
            ++j;
        }
        int width = 0;
        // The loop stops taking digits once width reaches 1000. The precision stops at 100, and
        // the call below caps it at 30.
        while (j < format.size() && format.at(j).isDigit() && width < 1000)
            width = width * 10 + format.at(j++).digitValue();
        int precision = -1;
        if (j < format.size() && format.at(j) == QLatin1Char('.')) {
            ++j;
            precision = 0;
            while (j < format.size() && format.at(j).isDigit() && precision < 100)
                precision = precision * 10 + format.at(j++).digitValue();
        }
        if (j >= format.size()) { // a lone "%..." at the end is literal
            out += format.mid(i);
            break;
        }
        // Every conversion formats the same value. Example: "%-8.2f kg" with 3.14159 gives "3.14"
        // padded on the right to 8 characters, then " kg". This assumes a locale with '.' as its
        // decimal point.
        out += pad(formatOne(value, format.at(j), qMin(precision, 30), locale), width, leftAlign);
        i = j;
    }
    return out;
}

} // namespace DisplayFormat
