// The text helpers: a position as "latitude,longitude" with points whatever the locale,
// and numbers as two digits.
#include "app/Yardimcilar.h"

#include <gtest/gtest.h>

using Kolvetra::IkiHaneli;
using Kolvetra::KonumYazisi;

TEST(Yardimcilar, KonumYazisi)
{
    const QLocale c(QLocale::C), tr(QLocale::Turkish, QLocale::Turkey),
        de(QLocale::German, QLocale::Germany);
    struct Case
    {
        QVariant a, b;
        QLocale locale;
        QString expected;
    };
    const Case cases[] = {
        {37.864555, 32.481766, c, "37.864555,32.481766"},
        {37.864555, 32.481766, tr, "37.864555,32.481766"},
        {-0.5, 179.25, de, "-0.5,179.25"},
        // Empty values count as 0.
        {QVariant(), 32.5, tr, "0,32.5"},
        {QVariant(QMetaType::fromType<double>()), QString(), tr, "0,0"},
        // Shortest form, no trailing zeros, at most 15 significant digits.
        {40.0, 1.0 / 3.0, tr, "40,0.333333333333333"},
        {0.1 + 0.2, 2.5e-3, c, "0.3,0.0025"},
        // No group separators: 12345.5 must not become "12.345.5".
        {12345.5, -98765.25, tr, "12345.5,-98765.25"},
        {12345.5, 1234567.0, de, "12345.5,1234567"},
        // Texts of numbers in the user's format, as fields hand them over.
        {QStringLiteral("37,5"), QStringLiteral("32,25"), tr, "37.5,32.25"},
        // Integers stay integers.
        {0, 12, c, "0,12"},
    };
    for (const Case &t : cases)
        EXPECT_EQ(KonumYazisi(t.a, t.b, t.locale), t.expected)
            << t.a.toString().toStdString() << " " << t.b.toString().toStdString() << " "
            << t.locale.name().toStdString();
}

TEST(Yardimcilar, KonumYazisiUsesTheDefaultLocale)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString text = KonumYazisi(37.864555, 32.481766);
    QLocale::setDefault(before);
    EXPECT_EQ(text, QStringLiteral("37.864555,32.481766"));
}

TEST(Yardimcilar, IkiHaneli)
{
    const std::pair<int, const char *> cases[]
        = {{0, "00"}, {7, "07"}, {9, "09"}, {10, "10"}, {14, "14"}, {123, "123"}, {-5, "-5"}};
    for (const auto &[n, expected] : cases)
        EXPECT_EQ(IkiHaneli(n), QString::fromLatin1(expected)) << n;
}
