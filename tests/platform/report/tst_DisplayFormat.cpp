// Display formats of memo values under both decimal separators.
#include "platform/report/DisplayFormat.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// One value with its format and the text expected under each locale.
struct FormatCase
{
    // May hold a number, a numeric string with either separator, plain text, a null QVariant or a
    // date.
    QVariant value;
    const char *format;
    const char *dot;   // under a "." decimal separator (English)
    const char *comma; // under a "," decimal separator (Turkish)
};

} // namespace

TEST(DisplayFormat, NumberFormatsUnderBothSeparators)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    // An empty format gives the shortest form, so 0.1 + 0.2 shows as 0.3; %n groups thousands
    // while %f, %d and %x do not; text, a null value or a bare "%" pass through the number formats
    // unchanged or empty.
    const FormatCase cases[] = {
        {12.5, "%2.2n", "12.50", "12,50"},
        {1234567.891, "%2.2n Km", "1,234,567.89 Km", "1.234.567,89 Km"},
        {QStringLiteral("3.456"), "%2.2n Km", "3.46 Km", "3,46 Km"},
        {QStringLiteral("3,456"), "%2.2n", "3.46", "3,46"},
        {-0.005, "%2.2n", "-0.01", "-0,01"},
        {0, "%2.2n Km", "0.00 Km", "0,00 Km"},
        {1234.5, "%.1f", "1234.5", "1234,5"},
        {1234.5, "%8.0f|", "    1235|", "    1235|"},
        {1234.5, "%-8.0f|", "1235    |", "1235    |"},
        {42, "%5.3d", "  042", "  042"},
        {255, "%x", "FF", "FF"},
        {7, "%d%%", "7%", "7%"},
        {QStringLiteral("metin"), "%2.2n", "metin", "metin"},
        {QStringLiteral("Adres"), "<%s>", "<Adres>", "<Adres>"},
        {QVariant(), "%2.2n Km", "", ""},
        {12.5, "", "12.5", "12,5"},
        {1234567.125, "", "1234567.125", "1234567,125"},
        {0.1 + 0.2, "", "0.3", "0,3"},
        {QDate(2026, 3, 4), "dd.MM.yyyy", "04.03.2026", "04.03.2026"},
        {12.5, "%", "%", "%"},
    };
    // Every case is checked under both locales with the same format string.
    for (const FormatCase &c : cases) {
        const QString format = QString::fromUtf8(c.format);
        EXPECT_EQ(DisplayFormat::apply(c.value, format, english), QString::fromUtf8(c.dot))
            << c.format << " " << c.value.toString().toStdString();
        EXPECT_EQ(DisplayFormat::apply(c.value, format, turkish), QString::fromUtf8(c.comma))
            << c.format << " " << c.value.toString().toStdString();
    }
}
