// The value formats of page script and the host-side conversions, under "." and ","
// host locales.
#include "map/TGMFunctions.h"
#include "map/TGoMaps.h"

#include "tests/support/QtPrinters.h"
#include <QLocale>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Sets the process-wide default QLocale for one scope and puts back the C locale when destroyed.
// The C locale is restored rather than the earlier default, so the Turkish default cannot reach
// later tests, even when an expectation fails halfway.
struct LocaleGuard
{
    explicit LocaleGuard(const QLocale &l) { QLocale::setDefault(l); }
    ~LocaleGuard() { QLocale::setDefault(QLocale::c()); }
};

// The Turkish locale writes a comma as its decimal separator. Conversions that must stay
// independent of the locale are therefore checked under a host that would otherwise write "37,5".
const QLocale turkish(QLocale::Turkish, QLocale::Turkey);

// FloatToJS keeps the point under a comma locale and writes the shortest general form. 0 and 12
// get no ".0". 0.1 + 0.2 comes out as "0.3" and 1/3 as fifteen significant digits, so binary
// rounding noise stays out of the script text.
TEST(FloatToJS, WritesGeneralFormWithPointWhateverTheLocale)
{
    LocaleGuard tr(turkish);
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {37.864555, "37.864555"},
        {-122.675578, "-122.675578"},
        {0, "0"},
        {12, "12"},
        {0.1 + 0.2, "0.3"},
        {1234567.5, "1234567.5"},
        {1.0 / 3, "0.333333333333333"},
        {-0.5, "-0.5"},
    };
    // The case text is streamed on failure so a broken row can be named.
    for (const auto &c : cases)
        EXPECT_EQ(FloatToJS(c.value), QLatin1String(c.text)) << c.text;
}

// Colours are integers with red in the low byte (0x00BBGGRR) and are written as RRGGBB. So 255
// gives "FF0000" and 0x0A0B0C gives "0C0B0A". HtmlToColor has to give back the same integer for
// each row.
TEST(ColorToJS, WritesRedGreenBlueAndReadsBack)
{
    const struct
    {
        int color;
        const char *text;
    } cases[] = {{255, "FF0000"},      {0xFF00, "00FF00"}, {0xFF0000, "0000FF"},
                 {16777215, "FFFFFF"}, {0, "000000"},      {0x0A0B0C, "0C0B0A"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ColorToJS(c.color), QLatin1String(c.text));
        EXPECT_EQ(HtmlToColor(QLatin1String(c.text)), c.color) << c.text;
    }
    // Lower-case hex is read as well: red ff, green 80 and blue 00 pack into 0x0080FF.
    EXPECT_EQ(HtmlToColor(QStringLiteral("ff8000")), 0x0080FF);
}

// A single quote, CR and LF each become one space, so "\r\n" leaves two spaces. Double quotes and
// non-ASCII letters pass through unchanged.
TEST(TextToJS, BlanksWhatWouldEndASingleQuotedLiteral)
{
    EXPECT_EQ(TextToJS(QStringLiteral("Ali'nin\r\nevi")), QStringLiteral("Ali nin  evi"));
    EXPECT_EQ(TextToJS(QStringLiteral("Çubuk \"ş\"")), QStringLiteral("Çubuk \"ş\""));
}

// Quote and backslash get a backslash in front, and newline and CR become the two-character
// escapes \n and \r.
TEST(QuotedTextToJS, EscapesWhatWouldEndADoubleQuotedLiteral)
{
    EXPECT_EQ(QuotedTextToJS(QStringLiteral("a\"b\\c\nd\re")),
              QStringLiteral("a\\\"b\\\\c\\nd\\re"));
}

// Both ',' and '.' are turned into the host's decimal separator, while the '|' between values is
// left alone.
TEST(LocalizeDecimalSeparator, FollowsTheHostSeparator)
{
    {
        // This inner scope ends, and its guard restores the C locale, before the Turkish guard
        // below is created.
        LocaleGuard c(QLocale::c());
        EXPECT_EQ(LocalizeDecimalSeparator(QStringLiteral("37,5|32.25")),
                  QStringLiteral("37.5|32.25"));
    }
    LocaleGuard tr(turkish);
    EXPECT_EQ(LocalizeDecimalSeparator(QStringLiteral("37.5|32,25")), QStringLiteral("37,5|32,25"));
}

// Everything from '<' to the next '>' is dropped, and "&nbsp;" in any letter case becomes a space.
// A '<' with no '>' after it removes the rest of the text. An incomplete "&nbs" is kept as
// written.
TEST(StripHTML, DropsTagsAndReadsNbsp)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        {"<b>Konya</b>&nbsp;merkez", "Konya merkez"},
        {"a&NBSP;b&Nbsp;c", "a b c"},
        {"2 < 3 &amp; 4", "2 "}, // an unclosed tag swallows the rest
        {"<a href='x'>bağ</a><br/>", "bağ"},
        {"&nbs", "&nbs"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StripHTML(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(MapCursorToCSS, NamesEveryCursor)
{
    const char *names[]
        = {"default", "auto", "crosshair", "help",        "move",    "pointer",       "text",
           "wait",    "hand", "progress",  "not-allowed", "no-drop", "vertical-text", "all-scroll"};
    // This loop relies on the cursor enum running from mcDefault = 0 to mcAllScroll with no gaps,
    // so each value indexes its own CSS name. A new cursor needs its name at the same position in
    // the array.
    for (int c = mcDefault; c <= mcAllScroll; ++c)
        EXPECT_EQ(MapCursorToCSS(TMapCursor(c)), QLatin1String(names[c]));
}

// Names are the prefix plus a number from 0 to 999999, and the predicate tells whether a name is
// taken. Feeding each result back into the set checks that 200 draws are all distinct.
TEST(NewScriptName, DrawsAgainOnACollision)
{
    QSet<QString> taken;
    for (int i = 0; i < 200; ++i) {
        const QString name = NewScriptName(QStringLiteral("marker"),
                                           [&](const QString &n) { return taken.contains(n); });
        ASSERT_TRUE(name.startsWith(QLatin1String("marker")));
        bool ok = false;
        // "marker" is six characters long, so the number starts at index 6.
        const int number = name.mid(6).toInt(&ok);
        ASSERT_TRUE(ok && number >= 0 && number <= 999999) << name.toStdString();
        ASSERT_FALSE(taken.contains(name));
        taken.insert(name);
    }
    // A page where every other name is taken still gets a free one.
    int asked = 0;
    const QString name
        = NewScriptName(QStringLiteral("poly"), [&](const QString &) { return ++asked < 5; });
    EXPECT_EQ(asked, 5);
    EXPECT_TRUE(name.startsWith(QLatin1String("poly")));
}

// Host conversions follow the default locale: a comma decimal and no group separators for
// 1234567.25. Parsing throws std::invalid_argument on trailing letters or an empty text instead of
// returning 0.
TEST(HostNumbers, ConvertInTheHostFormatAndRefuseNonNumbers)
{
    LocaleGuard tr(turkish);
    EXPECT_EQ(HostNumberText(1234567.25), QStringLiteral("1234567,25"));
    EXPECT_DOUBLE_EQ(HostTextToFloat(QStringLiteral("37,864555")), 37.864555);
    EXPECT_THROW(HostTextToFloat(QStringLiteral("37.864555x")), std::invalid_argument);
    EXPECT_THROW(HostTextToInt(QStringLiteral("")), std::invalid_argument);
    EXPECT_EQ(HostTextToInt(QStringLiteral("-7")), -7);
}

// Ctrl shortcuts are swallowed, with or without Shift. Ctrl together with Alt, the way AltGr
// arrives, and GroupSwitch are let through, so characters typed with AltGr still reach the page.
TEST(SwallowedKeys, CtrlShortcutsButNotAltGr)
{
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        int key;
        bool swallowed;
    } cases[] = {
        {Qt::ControlModifier, Qt::Key_P, true},
        {Qt::ControlModifier, Qt::Key_N, true},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F, true},
        {Qt::ControlModifier | Qt::AltModifier, Qt::Key_Q, false}, // AltGr+Q types "@"
        {Qt::GroupSwitchModifier, Qt::Key_Q, false},
        {Qt::NoModifier, Qt::Key_A, false},
        {Qt::AltModifier, Qt::Key_Left, false},
    };
    // The modifiers are printed as an int because the flags type has no stream operator here.
    for (const auto &c : cases)
        EXPECT_EQ(TGoMaps::IsSwallowedKey(c.modifiers, c.key), c.swallowed)
            << int(c.modifiers) << " " << c.key;
}

} // namespace
