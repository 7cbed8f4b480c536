// A property store keeps chosen properties of its owner's components in the user's
// settings (organisation "Dunel Software", application "Kolvetra") under one key, each
// component in a sub-key of its own name. The owner restores it at creation, before its
// own creation code, and saves it when it is destroyed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class QWidget;

namespace Platform {

class PropertyStore
{
public:
    // The window properties a store can keep.
    static inline const QString AlphaBlendValue = QStringLiteral("AlphaBlendValue");
    static inline const QString Height = QStringLiteral("Height");
    static inline const QString Left = QStringLiteral("Left");
    static inline const QString Top = QStringLiteral("Top");
    static inline const QString Visible = QStringLiteral("Visible");
    static inline const QString Width = QStringLiteral("Width");

    // key: the store's key below "Dunel Software/Kolvetra", e.g. "Noktalar/Kayıt".
    explicit PropertyStore(const QString &key);

    // The settings every store of the application writes to.
    static QString organisation();
    static QString application();

    const QString &key() const { return fKey; }

    // Keeps the named properties (of the constants above) of a window; the window's object
    // name is its sub-key.
    void addWindow(QWidget *window, const QStringList &properties);
    // Keeps an opaque value that a component gives and takes back, e.g. a grid's layout.
    void addValue(const QString &component, const QString &property, std::function<QVariant()> get,
                  std::function<void(const QVariant &)> set);

    // Applies the stored values; properties with no stored value keep theirs.
    void restore();
    // Writes the current values.
    void save();

    // The full settings path of a component's property, e.g. "Noktalar/F_Noktalar/Left".
    QString path(const QString &component, const QString &property) const;

private:
    struct Entry
    {
        QString component;
        QString property;
        std::function<QVariant()> get;
        std::function<void(const QVariant &)> set;
    };
    QString fKey;
    std::vector<Entry> fEntries;
};

} // namespace Platform
