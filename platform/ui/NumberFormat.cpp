/*
 * Formats a double by a pattern of up to three sections separated by ";". format() rounds the
 * value to the decimals of the first section and uses that rounded value only to choose a section.
 * formatSection() then expands that section's placeholders into digits, using the locale's
 * separators. formatSection() always works on the absolute value, so any minus sign comes from the
 * negative section's own text or from the "-" that format() adds.
 */
#include "platform/ui/NumberFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace Kolvetra::Ui::NumberFormat {

namespace {

// The number spans from the first placeholder to the last one; text before it becomes the prefix
// and text after it the suffix. Characters between them only matter if they are placeholders. For
// example, ",0.00##" with 1234.5 gives maxFrac 4, so "1234.5000"; trailing zeros are trimmed down
// to minFrac 2, giving "1234.50"; grouping then makes "1.234,50" with Turkish separators.
QString formatSection(double value, const QString &section, const QLocale &locale)
{
    const qsizetype firstPlace = section.indexOf(QRegularExpression("[0#.,]"));
    if (firstPlace < 0)
        return section; // only literal text
    qsizetype lastPlace = firstPlace;
    for (qsizetype i = firstPlace; i < section.size(); ++i) {
        if (QStringLiteral("0#.,").contains(section[i]))
            lastPlace = i;
    }
    const QString prefix = section.left(firstPlace);
    const QString suffix = section.mid(lastPlace + 1);
    const QString number = section.mid(firstPlace, lastPlace - firstPlace + 1);
    const qsizetype dot = number.indexOf(u'.');
    const QString intPart = dot < 0 ? number : number.left(dot);
    const QString fracPart = dot < 0 ? QString() : number.mid(dot + 1);
    const bool grouping = intPart.contains(u',');
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));
    const int minInt = int(intPart.count(u'0'));

    QString digits = QString::number(std::abs(value), 'f', maxFrac);
    QString whole = digits.section(u'.', 0, 0);
    QString frac = digits.section(u'.', 1);
    while (frac.size() > minFrac && frac.endsWith(u'0'))
        frac.chop(1);
    // With no "0" before the point, a zero whole part is dropped: "#.00" on 0.5 gives ",50" in a
    // Turkish locale.
    if (whole == "0" && minInt == 0)
        whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    if (grouping) {
        const QString group = locale.groupSeparator();
        // Separators go in every three digits from the right, never before the first digit:
        // "1234567" becomes "1.234.567".
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, group);
    }
    QString out = prefix + whole;
    if (!frac.isEmpty())
        out += locale.decimalPoint() + frac;
    return out + suffix;
}

} // namespace

// An empty pattern falls back to the locale's general form with 15 significant digits. The zero
// section applies when the value rounds to zero, and so does the negative section, so -0.004 under
// "0.00;-0.00;Yok" counts as zero because the rounded -0.0 compares equal to 0.
QString format(double value, const QString &pattern, const QLocale &locale)
{
    const QStringList sections = pattern.split(u';');
    if (pattern.isEmpty())
        return locale.toString(value, 'g', 15);
    const int decimals = [&] {
        const QString s = sections.first();
        const qsizetype dot = s.indexOf(u'.');
        return dot < 0 ? 0 : int(s.mid(dot + 1).count(QRegularExpression("[0#]")));
    }();
    const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    if (rounded == 0 && sections.size() > 2 && !sections.at(2).isEmpty())
        return formatSection(0, sections.at(2), locale);
    if (rounded < 0) {
        if (sections.size() > 1 && !sections.at(1).isEmpty())
            return formatSection(value, sections.at(1), locale);
        // With no negative section of its own, the first section is used for the absolute value
        // and a plain "-" is put in front.
        return u'-' + formatSection(value, sections.first(), locale);
    }
    return formatSection(value, sections.first(), locale);
}

} // namespace Kolvetra::Ui::NumberFormat
