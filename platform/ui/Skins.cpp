// Each skin is a handful of base colours; the palette's other roles and the style sheet
// are derived from them so that all 28 stay consistent and readable, light or dark.
#include "platform/ui/Skins.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>

namespace Kolvetra::Ui {

namespace {

// One entry of the skin table. The four colour fields are hex strings that colours() turns into
// QColor, and dark picks which of the two derivation rules colours(), palette() and the ribbon
// use.
struct SkinDef
{
    const char *name;
    const char *window;
    const char *base;
    const char *text;
    const char *accent;
    bool dark;
};

// clang-format off
constexpr SkinDef Defs[] = {
    {"Blue",             "#d5e3f4", "#ffffff", "#15283e", "#316ac5", false},
    {"Black",            "#2b2d30", "#1f2023", "#e6e6e6", "#4a90d9", true},
    {"Silver",           "#e4e6ea", "#ffffff", "#222428", "#6f7d8f", false},
    {"Seven",            "#e9f0f8", "#ffffff", "#1c2a3a", "#3c7fb1", false},
    {"Sharp",            "#383d42", "#2a2e32", "#f2f2f2", "#e5a00d", true},
    {"Springtime",       "#e8f4df", "#ffffff", "#23351a", "#5e9e2f", false},
    {"Stardust",         "#3a3946", "#2b2a35", "#ebe8f5", "#9a8cd0", true},
    {"Summer2008",       "#fdf1d2", "#fffdf6", "#3d2e0d", "#e08a12", false},
    {"Valentine",        "#fae1e8", "#fffafb", "#45121f", "#c8365f", false},
    {"Xmas2008Blue",     "#d9e5f5", "#ffffff", "#0f2647", "#1f4e8c", false},
    {"Caramel",          "#eee1cb", "#fffaf2", "#3b2811", "#a8692a", false},
    {"Coffee",           "#e3d8c8", "#fbf7f1", "#33241a", "#6f4e37", false},
    {"Darkroom",         "#232323", "#181818", "#dcdcdc", "#7d8c99", true},
    {"DarkSide",         "#2e3440", "#242933", "#e5e9f0", "#5e81ac", true},
    {"Foggy",            "#eceef1", "#ffffff", "#1f2933", "#5b7fa6", false},
    {"GlassOceans",      "#ddeff4", "#ffffff", "#0f3440", "#1f8aac", false},
    {"iMaginary",        "#f3f3f3", "#ffffff", "#252525", "#6b8fc2", false},
    {"Lilian",           "#ece4f4", "#fdfbff", "#2c1d3d", "#8a63b8", false},
    {"LiquidSky",        "#dbecfb", "#ffffff", "#112d4a", "#2f86d2", false},
    {"LondonLiquidSky",  "#e1e7ee", "#ffffff", "#1b2838", "#4f6f91", false},
    {"McSkin",           "#e7e7e7", "#ffffff", "#202020", "#3b79c9", false},
    {"MoneyTwins",       "#dae4ee", "#ffffff", "#172a3f", "#46709f", false},
    {"Office2007Black",  "#c9ccd1", "#ffffff", "#1a1a1a", "#3e4652", false},
    {"Office2007Blue",   "#c4dcfb", "#ffffff", "#15325c", "#15428b", false},
    {"Office2007Green",  "#d6e7cf", "#ffffff", "#1e3a1a", "#3c7a3c", false},
    {"Office2007Pink",   "#f5dbe5", "#ffffff", "#421a2b", "#b0446e", false},
    {"Office2007Silver", "#e1e3e9", "#ffffff", "#23272f", "#5a6372", false},
    {"Pumpkin",          "#2d2620", "#221c17", "#f3e6d8", "#f08a24", true},
};
// clang-format on

QString &currentName()
{
    // A function-local static, so it exists at first use. It stays empty until the first
    // successful apply(), which is why current() can return an empty name.
    static QString name;
    return name;
}

// Linear, case-insensitive search of the table. Returns a pointer into the static array, which
// never dangles, or nullptr when no name matches.
const SkinDef *find(const QString &name)
{
    for (const SkinDef &d : Defs) {
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return &d;
    }
    return nullptr;
}

// Straight per-channel interpolation: t = 0.5 between white (1,1,1) and black (0,0,0) gives
// (0.5,0.5,0.5). fromRgbF with three arguments gives an opaque colour, so any alpha of a or b is
// dropped.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Relative luminance by the sRGB/WCAG formula: each channel is linearised, then weighted
// 0.2126/0.7152/0.0722. The result runs from 0 for black to 1 for white.
double luminance(const QColor &c)
{
    auto channel
        = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// White or black, whichever contrasts more with the colour.
QColor onColour(const QColor &c)
{
    // The two sides are the contrast ratios against white, (1.05)/(l+0.05), and against black,
    // (l+0.05)/0.05. For l = 0.5: white gives 1.91 and black 11, so black. For l = 0.1: white
    // gives 7 and black 3, so white. A tie goes to white.
    const double l = luminance(c);
    return (1.05 / (l + 0.05)) >= ((l + 0.05) / 0.05) ? QColor(Qt::white) : QColor(Qt::black);
}

QString css(const QColor &c)
{
    // #rrggbb without alpha, the form the style-sheet placeholders are replaced with.
    return c.name(QColor::HexRgb);
}

} // namespace

QStringList Skins::names()
{
    // Built from the table each call, so the list order is the table order.
    QStringList list;
    for (const SkinDef &d : Defs)
        list << QLatin1String(d.name);
    return list;
}

bool Skins::contains(const QString &name)
{
    return find(name) != nullptr;
}

// An unknown name falls back to the default skin, which is in the table, so d is never null below
// and the result is always a full set of colours.
SkinColours Skins::colours(const QString &name)
{
    const SkinDef *d = find(name);
    if (!d)
        d = find(defaultName());
    SkinColours c;
    c.window = QColor(d->window);
    c.base = QColor(d->base);
    c.text = QColor(d->text);
    c.accent = QColor(d->accent);
    c.dark = d->dark;
    // Dark skins derive headers and border by brightening the window colour: lighter(135) is 35%
    // brighter. Light skins blend toward white for the header top and toward the text colour for
    // the border, so the border always lies between background and text.
    if (c.dark) {
        c.headerTop = c.window.lighter(135);
        c.headerBottom = c.window.lighter(112);
        c.border = c.window.lighter(170);
    } else {
        c.headerTop = mix(c.window, Qt::white, 0.7);
        c.headerBottom = c.window;
        c.border = mix(c.window, c.text, 0.28);
    }
    return c;
}

QPalette Skins::palette(const QString &name)
{
    const SkinColours c = colours(name);
    // Starts from a default-constructed palette. setColor(role, …) without a group sets every
    // colour group, so the group-specific overrides at the end must come after these calls or they
    // would be overwritten.
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, mix(c.base, c.window, 0.45));
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, mix(c.headerTop, c.headerBottom, 0.5));
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::BrightText, onColour(c.accent));
    p.setColor(QPalette::Highlight, c.accent);
    p.setColor(QPalette::HighlightedText, onColour(c.accent));
    p.setColor(QPalette::Link, c.dark ? c.accent.lighter(130) : c.accent.darker(115));
    // Reads back Link, so it must follow the Link line; visited links look the same as unvisited
    // ones.
    p.setColor(QPalette::LinkVisited, p.color(QPalette::Link));
    p.setColor(QPalette::ToolTipBase, c.dark ? c.window.lighter(150) : QColor("#fffde8"));
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, mix(c.text, c.base, 0.5));
    p.setColor(QPalette::Light, c.dark ? c.window.lighter(160) : QColor(Qt::white));
    // Depends on Light having been set on the line above.
    p.setColor(QPalette::Midlight, mix(c.window, p.color(QPalette::Light), 0.5));
    p.setColor(QPalette::Mid, c.border);
    p.setColor(QPalette::Dark, c.dark ? c.window.darker(150) : c.window.darker(160));
    p.setColor(QPalette::Shadow, c.dark ? QColor(Qt::black) : c.window.darker(250));
    // Disabled text is 55% of the way from the text colour to the window colour, so it fades
    // toward the background in both light and dark skins.
    const QColor disabled = mix(c.text, c.window, 0.55);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    p.setColor(QPalette::Disabled, QPalette::Base, c.window);
    // Only the inactive group gets a muted highlight, so selections in unfocused windows look
    // paler than in the focused one.
    p.setColor(QPalette::Inactive, QPalette::Highlight, mix(c.accent, c.window, 0.35));
    return p;
}

QString Skins::styleSheet(const QString &name)
{
    // palette() calls colours() again itself; both are needed because some placeholders come from
    // palette roles rather than the base colours.
    const SkinColours c = colours(name);
    const QPalette p = palette(name);
    QString sheet = QStringLiteral(R"(
QHeaderView::section {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @headerTop, stop:1 @headerBottom);
    color: @text; border: none; border-right: 1px solid @border;
    border-bottom: 1px solid @border; padding: 3px 6px;
}
QTableView { gridline-color: @grid; background: @base; color: @text; }
QTableCornerButton::section {
    background: @headerBottom; border: none; border-right: 1px solid @border;
    border-bottom: 1px solid @border;
}
QPushButton {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 @headerTop, stop:1 @headerBottom);
    color: @text; border: 1px solid @border; border-radius: 3px; padding: 4px 16px;
}
QPushButton:hover { border-color: @accent; }
QPushButton:default { border: 1px solid @accent; }
QPushButton:pressed { background: @pressed; }
QPushButton:disabled { color: @disabled; }
QLineEdit, QPlainTextEdit {
    background: @base; color: @text; border: 1px solid @border; border-radius: 2px;
    padding: 2px; selection-background-color: @accent; selection-color: @onAccent;
}
QLineEdit:focus, QPlainTextEdit:focus { border-color: @accent; }
QLineEdit:disabled { background: @window; color: @disabled; }
QToolTip { background: @tipBase; color: @text; border: 1px solid @border; padding: 3px; }
QMenu { background: @base; color: @text; border: 1px solid @border; }
QMenu::item { padding: 4px 22px 4px 22px; }
QMenu::item:selected { background: @accent; color: @onAccent; }
QFrame#TaskDialogMain { background: @base; }
QLabel#TaskDialogInstruction { color: @instruction; }
QFrame#TaskDialogFooter { background: @window; border-top: 1px solid @border; }
QToolButton#TaskDialogExpander { color: @text; border: none; padding: 3px; }
QToolButton#TaskDialogExpander:hover { color: @instruction; }
QToolButton#TaskDialogExpander:focus { border: 1px dotted @border; }
QWidget#GridFilterRow QLineEdit { border: none; border-radius: 0; padding: 0 3px; }
QWidget#NavigatorBar QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 2px; }
QWidget#NavigatorBar QToolButton:hover { border-color: @border; background: @headerTop; }
)");
    // The same Link colour the palette gives, which TaskDialog also uses as the instruction
    // label's foreground role, so the sheet and the palette agree.
    const QColor instruction = p.color(QPalette::Link);
    // Plain substring replacement, case-sensitive. None of these keys begins another key, so their
    // order does not matter here; a new key that is a prefix of an existing one would have to come
    // after it.
    const QList<std::pair<const char *, QColor>> values = {
        {"@headerTop", c.headerTop},
        {"@headerBottom", c.headerBottom},
        {"@text", c.text},
        {"@border", c.border},
        {"@grid", mix(c.base, c.border, 0.45)},
        {"@base", c.base},
        {"@window", c.window},
        {"@accent", c.accent},
        {"@onAccent", onColour(c.accent)},
        {"@pressed", c.dark ? c.window.darker(120) : c.window.darker(110)},
        {"@disabled", p.color(QPalette::Disabled, QPalette::ButtonText)},
        {"@tipBase", p.color(QPalette::ToolTipBase)},
        {"@instruction", instruction},
    };
    for (const auto &[key, colour] : values)
        sheet.replace(QLatin1String(key), css(colour));
    return sheet;
}

bool Skins::apply(const QString &name)
{
    // The lookup comes before any change, so an unknown name leaves style, palette, sheet and
    // current() untouched.
    const SkinDef *d = find(name);
    if (!d)
        return false;
    // Every skin is drawn over Fusion; set it once (a style sheet hides the style's name).
    static bool fusion = false;
    // The flag is process-wide, so the style object is created only on the first successful apply.
    if (!fusion) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        fusion = true;
    }
    // Palette first, then the sheet. Setting the application style sheet is what makes open
    // widgets repolish and repaint.
    QApplication::setPalette(palette(name));
    qApp->setStyleSheet(styleSheet(name));
    // Stores the table's spelling, not the caller's casing, so current() always returns a
    // canonical name.
    currentName() = QLatin1String(d->name);
    // Listeners such as the ribbon restyle themselves from this signal.
    emit notifier()->changed(currentName());
    return true;
}

QColor Skins::mix(const QColor &a, const QColor &b, double t)
{
    // Qualified on purpose: an unqualified mix inside this member would find Skins::mix itself by
    // class scope and recurse, while this name reaches the anonymous-namespace helper.
    return Kolvetra::Ui::mix(a, b, t);
}

QColor Skins::textOn(const QColor &background)
{
    return onColour(background);
}

QString Skins::current()
{
    return currentName();
}

Skins *Skins::notifier()
{
    // Created on first call and parented to the application object, so qApp must already exist and
    // the object lives as long as the application.
    static Skins *instance = new Skins(qApp);
    return instance;
}

} // namespace Kolvetra::Ui

#include "moc_Skins.cpp"
