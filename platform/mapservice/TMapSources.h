// Where each map type takes its picture from, as kept in the settings store beside the
// router and geocoder addresses ("Harita/Kaynaklar/<Tür>/…", <Tür> one of Cizgisel, Uydu,
// Karma, Arsa):
//   Paket              a local tile package: an MBTiles file or a folder of z/x/y tiles
//   Adres              an online tile service, "https://…/{z}/{x}/{y}.png"
//   Atif               the attribution text shown on the map with the source
//   EnBuyukYakinlik    the deepest zoom of the online service (19 when not set)
//   Cevrimici          true to use the online service (off by default; the package wins
//                      when both are set)
// and the elevation folder "Harita/YukseklikVeriKlasoru" for the hillshading of "Arsa".
#pragma once

#include <QMap>
#include <QString>

namespace MapService {

struct TMapSource
{
    QString package;
    QString address;
    QString attribution;
    int maxZoom = 19;
    bool online = false;

    bool usesPackage() const { return !package.isEmpty(); }
    bool usesOnline() const { return package.isEmpty() && online && !address.isEmpty(); }
    bool isSet() const { return usesPackage() || usesOnline(); }
};

struct TMapSources
{
    // By the page's map-type key: "normal", "satellite", "hybrid", "physical".
    QMap<QString, TMapSource> byType;
    QString elevationFolder;
    // Where computed hillshade tiles are kept; empty: the user's cache folder.
    QString cacheFolder;

    // The settings of the application's store.
    static TMapSources fromSettings();
    // "Cizgisel", "Uydu", "Karma", "Arsa" for the page keys above; empty for others.
    static QString settingsName(const QString &typeKey);
    static const QStringList &typeKeys();

    TMapSource source(const QString &typeKey) const { return byType.value(typeKey); }
    // True when the elevation folder holds SRTM ".hgt" files, so that "Arsa" is hillshaded;
    // without them "Arsa" draws the "Çizgisel" picture.
    bool hasElevationData() const;
};

} // namespace MapService
