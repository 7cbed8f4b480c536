/*
 * Reads where each map type takes its picture from, out of the application's settings store.
 * fromSettings walks the four type keys in order and turns each one into its settings group with
 * settingsName. It keeps a source only when it is set, then adds the elevation folder and the
 * user's cache folder.
 */
#include "platform/mapservice/TMapSources.h"

#include <QDirIterator>
#include <QSettings>
#include <QStandardPaths>

namespace MapService {

const QStringList &TMapSources::typeKeys()
{
    static const QStringList keys{QStringLiteral("normal"), QStringLiteral("satellite"),
                                  QStringLiteral("hybrid"), QStringLiteral("physical")};
    return keys;
}

QString TMapSources::settingsName(const QString &typeKey)
{
    if (typeKey == QLatin1String("normal"))
        return QStringLiteral("Cizgisel");
    if (typeKey == QLatin1String("satellite"))
        return QStringLiteral("Uydu");
    if (typeKey == QLatin1String("hybrid"))
        return QStringLiteral("Karma");
    if (typeKey == QLatin1String("physical"))
        return QStringLiteral("Arsa");
    return {};
}

TMapSources TMapSources::fromSettings()
{
    QSettings store(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
    TMapSources s;
    // Each key's values are read inside its own group, and the group is closed before the next key
    // opens its group.
    for (const QString &key : typeKeys()) {
        store.beginGroup(QStringLiteral("Harita/Kaynaklar/") + settingsName(key));
        TMapSource source;
        source.package = store.value(QStringLiteral("Paket")).toString();
        source.address = store.value(QStringLiteral("Adres")).toString();
        source.attribution = store.value(QStringLiteral("Atif")).toString();
        bool ok = false;
        const int zoom = store.value(QStringLiteral("EnBuyukYakinlik")).toInt(&ok);
        // A zoom that is missing, not a number or outside 0..22 falls back to 19, so "25" gives
        // 19.
        source.maxZoom = ok && zoom >= 0 && zoom <= 22 ? zoom : 19;
        source.online = store.value(QStringLiteral("Cevrimici"), false).toBool();
        store.endGroup();
        // A type left unset is absent from byType, so source() returns a default TMapSource whose
        // isSet() is false.
        if (source.isSet())
            s.byType.insert(key, source);
    }
    // Read after endGroup, so this key comes from the store's top level.
    s.elevationFolder = store.value(QStringLiteral("Harita/YukseklikVeriKlasoru")).toString();
    s.cacheFolder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                    + QStringLiteral("/Dunel Software/Kolvetra");
    return s;
}

bool TMapSources::hasElevationData() const
{
    if (elevationFolder.isEmpty())
        return false;
    // Looks only in the folder itself, not its subfolders. Both spellings are listed because name
    // matching can be case-sensitive. One matching file is enough.
    QDirIterator it(elevationFolder, {QStringLiteral("*.hgt"), QStringLiteral("*.HGT")},
                    QDir::Files);
    return it.hasNext();
}

} // namespace MapService
