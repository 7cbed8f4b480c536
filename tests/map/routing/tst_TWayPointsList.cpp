// The optimiser's stop list: parallel stop texts and type codes, coordinate texts in the page
// script's number form whatever the user's locale.
#include "map/routing/TWayPointsList.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <stdexcept>

// Lets GoogleTest print a QString that fails a comparison as quoted UTF-8 text, so the Turkish
// letters in expected stops stay readable.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

TEST(TWayPointsList, KeepsStopsAndTypesInStep)
{
    TWayPointsList list;
    list.AddAddress("Ereğli Konya Türkiye");
    list.AddCoordinates(37.8746, 32.4932);
    // Inserting at 0 puts Ankara before the address added first, and its type code "A" moves into
    // the same slot.
    list.InsertAddress(0, "Ankara");
    // Index 3 equals the count here (Ankara, Ereğli, "37.8746, 32.4932"), so this appends "-0.5,
    // 180".
    list.InsertCoordinates(3, -0.5, 180);
    // Written with 15 significant digits, 29.00000000000001 becomes "29", and 41 gets no decimal
    // point.
    list.InsertCoordinates(1, 41, 29.00000000000001);

    const QStringList points
        = {"Ankara", "41, 29", "Ereğli Konya Türkiye", "37.8746, 32.4932", "-0.5, 180"};
    const QStringList types = {"A", "C", "A", "C", "C"};
    ASSERT_EQ(list.GetCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetWayPoint(i), points[i]);
        EXPECT_EQ(list.GetWayPointType(i), types[i]);
    }
    // Delete drops the text and its type together: Ereğli moves from position 2 to 1 and keeps its
    // "A".
    list.Delete(1);
    EXPECT_EQ(list.GetWayPoint(1), "Ereğli Konya Türkiye");
    EXPECT_EQ(list.GetWayPointType(1), "A");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(TWayPointsList, CoordinatesUseAPointUnderAnyLocale)
{
    // The default locale is copied here and restored at the end so the following tests keep
    // theirs.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    EXPECT_EQ(TWayPointsList::CoordinatesText(39.92077, 32.85411), "39.92077, 32.85411");
    EXPECT_EQ(TWayPointsList::CoordinatesText(1.0 / 3, -1234.5), "0.333333333333333, -1234.5");
    QLocale::setDefault(saved);
}

TEST(TWayPointsList, IndexesOutsideTheListThrow)
{
    TWayPointsList list;
    list.AddAddress("a");
    EXPECT_THROW(list.GetWayPoint(1), std::out_of_range);
    EXPECT_THROW(list.GetWayPointType(-1), std::out_of_range);
    EXPECT_THROW(list.Delete(1), std::out_of_range);
    EXPECT_THROW(list.InsertAddress(2, "b"), std::out_of_range);
    list.InsertAddress(1, "b"); // one past the end appends
    EXPECT_EQ(list.GetWayPoint(1), "b");
}
