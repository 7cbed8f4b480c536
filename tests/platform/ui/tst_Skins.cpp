// Skins: the list the skin menu offers, that every skin stays readable, and that applying
// one repaints windows that are already open.
#include "platform/ui/Skins.h"
#include "platform/ui/TaskDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using Kolvetra::Ui::Skins;

namespace {

// Computes relative luminance in the sRGB form WCAG uses. Each channel is linearised (divided by
// 12.92 up to 0.03928, a power curve above) and then weighted so that green counts most. White
// gives 1.0 and black gives 0.0.
double luminance(const QColor &c)
{
    auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Gives the ratio of the lighter colour to the darker, with 0.05 added to both. Black on white
// gives 1.05 / 0.05 = 21, and two equal colours give 1.
double contrast(const QColor &a, const QColor &b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

// The exact order of the names is asserted, so adding or reordering skins means changing this
// list. Foggy is the default although it is not first.
TEST(Skins, OffersTheTwentyEightNamesInOrderFoggyFirstApplied)
{
    const QStringList expected = {"Blue",
                                  "Black",
                                  "Silver",
                                  "Seven",
                                  "Sharp",
                                  "Springtime",
                                  "Stardust",
                                  "Summer2008",
                                  "Valentine",
                                  "Xmas2008Blue",
                                  "Caramel",
                                  "Coffee",
                                  "Darkroom",
                                  "DarkSide",
                                  "Foggy",
                                  "GlassOceans",
                                  "iMaginary",
                                  "Lilian",
                                  "LiquidSky",
                                  "LondonLiquidSky",
                                  "McSkin",
                                  "MoneyTwins",
                                  "Office2007Black",
                                  "Office2007Blue",
                                  "Office2007Green",
                                  "Office2007Pink",
                                  "Office2007Silver",
                                  "Pumpkin"};
    EXPECT_EQ(Skins::names(), expected);
    EXPECT_EQ(Skins::defaultName(), "Foggy");
}

// Body text and window text must reach a ratio of 7, button text 4.5, highlighted text and links
// 3, and placeholder text 2. Window colours must differ for at least 25 of the 28 skins.
TEST(Skins, EverySkinIsReadable)
{
    for (const QString &name : Skins::names()) {
        const QPalette p = Skins::palette(name);
        const std::string n = name.toStdString();
        EXPECT_GE(contrast(p.color(QPalette::Text), p.color(QPalette::Base)), 7.0) << n;
        EXPECT_GE(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 7.0) << n;
        EXPECT_GE(contrast(p.color(QPalette::ButtonText), p.color(QPalette::Button)), 4.5) << n;
        EXPECT_GE(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 3.0)
            << n;
        EXPECT_GE(contrast(p.color(QPalette::Link), p.color(QPalette::Base)), 3.0) << n;
        EXPECT_GE(contrast(p.color(QPalette::PlaceholderText), p.color(QPalette::Base)), 2.0) << n;
        // Every colour of the sheet was filled in.
        EXPECT_FALSE(Skins::styleSheet(name).contains('@')) << n;
    }
    // Skins differ from each other.
    QSet<QRgb> windows;
    for (const QString &name : Skins::names())
        windows.insert(Skins::palette(name).color(QPalette::Window).rgb());
    EXPECT_GE(windows.size(), 25);
}

// Applying a skin must reach widgets created before the call: the window's palette, the colour it
// actually paints, a line edit's text and a TaskDialog's base all change. An unknown name returns
// false, keeps the current skin and emits nothing. The last call puts Foggy back so that later
// tests start from the default.
TEST(Skins, SwitchingRepaintsWindowsAlreadyOpen)
{
    ASSERT_TRUE(Skins::apply("Foggy"));
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *edit = new QLineEdit(&window);
    layout->addWidget(edit);
    window.resize(200, 80);
    window.show();
    Kolvetra::Ui::TaskDialog dialog;
    dialog.setInstruction("Talimat");
    dialog.show();
    QApplication::processEvents();
    const QColor foggy = Skins::colours("Foggy").window;
    EXPECT_EQ(window.palette().color(QPalette::Window), foggy);
    // grab() paints the window, so pixel (2, 2) checks the colour really drawn and not only the
    // palette entry.
    EXPECT_EQ(window.grab().toImage().pixelColor(2, 2), foggy);

    // Skins is used only through static functions, so notifier() supplies the object whose changed
    // signal is spied on.
    QSignalSpy changed(Skins::notifier(), &Skins::changed);
    ASSERT_TRUE(Skins::apply("darkside")); // names match in any case
    QApplication::processEvents();
    const QColor dark = Skins::colours("DarkSide").window;
    // The name was given in lower case, but current() and the signal report the spelling from
    // names().
    EXPECT_EQ(Skins::current(), "DarkSide");
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "DarkSide");
    EXPECT_EQ(window.palette().color(QPalette::Window), dark);
    EXPECT_EQ(window.grab().toImage().pixelColor(2, 2), dark);
    EXPECT_EQ(edit->palette().color(QPalette::Text), Skins::colours("DarkSide").text);
    EXPECT_EQ(dialog.palette().color(QPalette::Base), Skins::colours("DarkSide").base);

    EXPECT_FALSE(Skins::apply("Nonesuch"));
    EXPECT_EQ(Skins::current(), "DarkSide");
    EXPECT_EQ(changed.size(), 1);
    Skins::apply("Foggy");
}
