// Text helpers of the main window.
#include "app/Yardimcilar.h"

namespace Kolvetra {

QString IkiHaneli(int n)
{
    QString text = QString::number(n);
    if (text.size() == 1)
        text.prepend(QLatin1Char('0'));
    return text;
}

namespace {

QString SayiYazisi(const QVariant &v, QLocale locale)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("0");
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return QStringLiteral("0");
    bool ok = false;
    const double d
        = v.typeId() == QMetaType::QString ? locale.toDouble(v.toString(), &ok) : v.toDouble(&ok);
    if (!ok)
        return QStringLiteral("0");
    // A group separator would make "12.345,5" out of 12345.5 in a Turkish locale; the
    // text is meant to be read back as one number.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    QString text = locale.toString(d, 'g', 15);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text;
}

} // namespace

QString KonumYazisi(const QVariant &a, const QVariant &b, const QLocale &locale)
{
    return SayiYazisi(a, locale) + QLatin1Char(',') + SayiYazisi(b, locale);
}

} // namespace Kolvetra
