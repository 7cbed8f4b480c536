// Folding of place names and the distance and duration texts of directions answers.
#include "platform/geoservices/TGeoText.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace GeoServices;

// The cases pin down foldName: dotted and dotless capitals both become a plain "i" ("İSTANBUL",
// "ISPARTA", "ığdır"), letters with cedilla, breve or umlaut lose their marks, and commas,
// hyphens, tabs and runs of spaces collapse to one space with none kept at either end.
TEST(TGeoText, FoldsTurkishLettersCaseAndSeparators)
{
    const struct
    {
        const char *text;
        const char *folded;
    } cases[] = {
        {"İSTANBUL", "istanbul"},
        {"ISPARTA", "isparta"},
        {"Iğdır", "igdir"},
        {"ığdır", "igdir"},
        {"Çanakkale", "canakkale"},
        {"ŞANLIURFA", "sanliurfa"},
        {"Gümüşhane", "gumushane"},
        {"Ereğli,  Konya", "eregli konya"},
        {"Bosna-Hersek", "bosna hersek"},
        {"  Zürich ", "zurich"},
        {"Kütahya\tÖdemiş", "kutahya odemis"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(foldName(QString::fromUtf8(c.text)), QString::fromUtf8(c.folded)) << c.text;
}

// Metres below a kilometre are rounded to whole numbers, so 999.4 reads "999 m" but 999.6 rounds
// into "1,0 km". Kilometres keep one decimal after a comma and group thousands with dots (1250500
// reads "1.250,5 km"), 12350 rounds its half up to "12,4 km", and a negative distance reads "0 m".
TEST(TGeoText, DistancesInTheFormsTheStepListReads)
{
    const struct
    {
        double metres;
        const char *text;
    } cases[] = {
        {0, "0 m"},         {850, "850 m"},          {999.4, "999 m"},
        {999.6, "1,0 km"},  {1000, "1,0 km"},        {12345, "12,3 km"},
        {12350, "12,4 km"}, {1250500, "1.250,5 km"}, {-5, "0 m"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDistance(c.metres), QString::fromUtf8(c.text)) << c.metres;
}

// Seconds show only below a minute, and 725 s is cut to "12 dk". Once days show, minutes are
// dropped (90000 s is "1 gün 1 sa"), and zero parts are left out, as in 3600 and two days.
TEST(TGeoText, DurationsInTurkish)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        {42, "42 sn"},       {60, "1 dk"},          {725, "12 dk"},       {3600, "1 sa"},
        {3900, "1 sa 5 dk"}, {90000, "1 gün 1 sa"}, {86400 * 2, "2 gün"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatDuration(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
}

TEST(TGeoText, GeodesicDistance)
{
    // Konya to Ankara, about 232 km; one degree of longitude on the equator, 111.2 km.
    EXPECT_NEAR(geodesicDistance(37.87135, 32.48464, 39.91987, 32.85427), 229700, 3000);
    EXPECT_NEAR(geodesicDistance(0, 0, 0, 1), 111195, 10);
    // These points lie across the antimeridian and are one degree apart, so the result must equal
    // the equator case and not a span of 359 degrees.
    EXPECT_NEAR(geodesicDistance(0, 179.5, 0, -179.5), 111195, 10);
}
