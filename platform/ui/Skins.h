// The application's 28 skins: each a Qt palette plus a style sheet over the Fusion style,
// applied to the whole program at once so that every open window repaints in it.
#pragma once

#include <QColor>
#include <QObject>
#include <QPalette>
#include <QStringList>

namespace Kolvetra::Ui {

// The few colours a skin is made from; the ribbon and custom-drawn widgets use them too.
struct SkinColours
{
    QColor window;       // window and panel background
    QColor base;         // background of editors, lists and grids
    QColor text;         // text on both
    QColor accent;       // selection, focus frames, instruction texts
    QColor headerTop;    // column headers and buttons: gradient from top ...
    QColor headerBottom; // ... to bottom
    QColor border;
    bool dark = false;
};

class Skins final : public QObject
{
    Q_OBJECT
public:
    // The skin names in the order the skin list offers them.
    static QStringList names();
    // The skin the program starts with.
    static QString defaultName() { return QStringLiteral("Foggy"); }
    // Makes a skin the program's look: style, palette and style sheet of the application,
    // which every open window follows at once. Names are matched without regard to case.
    // Returns false, changing nothing, for an unknown name.
    static bool apply(const QString &name);
    // The skin applied last (empty before the first apply()).
    static QString current();

    static bool contains(const QString &name);
    static SkinColours colours(const QString &name);
    static QPalette palette(const QString &name);
    static QString styleSheet(const QString &name);

    // Colour helpers for widgets that draw themselves in the skin's colours: a blend of
    // two colours (t = 0 gives a, 1 gives b) and white or black, whichever reads better
    // on the background.
    static QColor mix(const QColor &a, const QColor &b, double t);
    static QColor textOn(const QColor &background);

    // Emits changed() after every apply().
    static Skins *notifier();

signals:
    void changed(const QString &name);

private:
    using QObject::QObject;
};

} // namespace Kolvetra::Ui
