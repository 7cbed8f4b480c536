// Property stores over QSettings. Window opacity stands for the alpha blend value
// (0..255); Left/Top are the frame position and Width/Height the client size, so a
// restored window comes back where and as large as it was.
#include "platform/settings/PropertyStore.h"

#include <QSettings>
#include <QWidget>
#include <cmath>

namespace Platform {

PropertyStore::PropertyStore(const QString &key)
    : fKey(key)
{}

// Fixed names shared by every store, so all stores of the application write into one settings
// location.
QString PropertyStore::organisation()
{
    return QStringLiteral("Dunel Software");
}

QString PropertyStore::application()
{
    return QStringLiteral("Kolvetra");
}

QString PropertyStore::path(const QString &component, const QString &property) const
{
    // Joins key, component and property with slashes, which QSettings treats as groups: key
    // "Noktalar/Kayıt", component "F_Noktalar" and property "Left" give
    // "Noktalar/Kayıt/F_Noktalar/Left".
    return fKey + QLatin1Char('/') + component + QLatin1Char('/') + property;
}

// Each getter and setter captures the raw window pointer, so the window must outlive every later
// restore or save of this store.
void PropertyStore::addWindow(QWidget *w, const QStringList &properties)
{
    const QString name = w->objectName();
    for (const QString &p : properties) {
        Entry e{name, p, {}, {}};
        if (p == AlphaBlendValue) {
            // An opacity of 0.5 saves as lround(127.5) = 128; a stored 300 is clamped to 255 and
            // restores full opacity.
            e.get = [w] { return int(std::lround(w->windowOpacity() * 255)); };
            e.set = [w](const QVariant &v) {
                w->setWindowOpacity(qBound(0, v.toInt(), 255) / 255.0);
            };
        } else if (p == Left) {
            e.get = [w] { return w->pos().x(); };
            e.set = [w](const QVariant &v) { w->move(v.toInt(), w->pos().y()); };
        } else if (p == Top) {
            e.get = [w] { return w->pos().y(); };
            e.set = [w](const QVariant &v) { w->move(w->pos().x(), v.toInt()); };
        } else if (p == Width) {
            e.get = [w] { return w->width(); };
            e.set = [w](const QVariant &v) {
                // A zero or negative stored size is ignored, and the window keeps its current
                // size.
                if (v.toInt() > 0)
                    w->resize(v.toInt(), w->height());
            };
        } else if (p == Height) {
            e.get = [w] { return w->height(); };
            e.set = [w](const QVariant &v) {
                if (v.toInt() > 0)
                    w->resize(w->width(), v.toInt());
            };
        } else if (p == Visible) {
            e.get = [w] { return w->isVisible(); };
            e.set = [w](const QVariant &v) { w->setVisible(v.toBool()); };
        } else {
            // An unknown name is warned about and gets no entry.
            qWarning("PropertyStore %s: unknown window property %s", qPrintable(fKey),
                     qPrintable(p));
            continue;
        }
        fEntries.push_back(std::move(e));
    }
}

void PropertyStore::addValue(const QString &component, const QString &property,
                             std::function<QVariant()> get,
                             std::function<void(const QVariant &)> set)
{
    fEntries.push_back(Entry{component, property, std::move(get), std::move(set)});
}

void PropertyStore::restore()
{
    QSettings settings(organisation(), application());
    // Visibility last, so that a window is shown where and as large as it was.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Entry &e : fEntries) {
            // Pass 0 applies every property except Visible, and pass 1 applies only Visible.
            if ((e.property == Visible) != (pass == 1))
                continue;
            const QVariant v = settings.value(path(e.component, e.property));
            // A key that was never saved gives an invalid QVariant, so that property keeps its
            // current value.
            if (v.isValid())
                e.set(v);
        }
    }
}

void PropertyStore::save()
{
    QSettings settings(organisation(), application());
    for (const Entry &e : fEntries)
        settings.setValue(path(e.component, e.property), e.get());
    // Writes to storage now rather than waiting until the QSettings object goes out of scope.
    settings.sync();
}

} // namespace Platform
