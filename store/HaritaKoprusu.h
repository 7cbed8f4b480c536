// What the data module's callbacks need from the map component: the three overlay
// collections (markers for points, polygons for regions, directions for route plans), an
// item's settings copied from its record, and the update calls that redraw it. The main
// window gives the data module an implementation over its map component.
#pragma once

#include <QString>
#include <QStringList>

namespace Kolvetra {

// A point record as its marker takes it.
struct MarkerKaydi
{
    QString caption;
    QString hint;
    bool drag = false;
    bool show = false;
    int iconWidth = 0;
    int iconHeight = 0;
    QString iconCustomImage;
    double latitude = 0;
    double longitude = 0;
};

// A route plan record as its direction takes it.
struct TarifKaydi
{
    int tipi = 0; // 0 on foot, 1 by vehicle, anything else leaves the travel mode
    bool isaretGoster = false;
    int cizgiRengi = 0;
    double cizgiSaydamlik = 0;
    int cizgiKalinligi = 0; // already truncated toward zero
    bool gorunurluk = false;
};

class HaritaKoprusu
{
public:
    virtual ~HaritaKoprusu() = default;

    // Markers: Markers.Add (the new marker is the last, at MarkerSayisi() - 1).
    virtual void MarkerEkle() = 0;
    virtual int MarkerSayisi() const = 0;
    // Copies the record to the marker at index, in this order: Icon.Caption, Hint,
    // Draggable, Show, Icon.IconType := itCustom, Icon.Width, Icon.Height, Icon.ImageURL,
    // Latitude, Longitude. No redraw: MarkerUpdateIcon follows.
    virtual void MarkerKayittanYaz(int index, const MarkerKaydi &kayit) = 0;
    // Show of the marker at index.
    virtual void MarkerGoster(int index, bool show) = 0;
    // TMarker.UpdateIcon of the marker at index.
    virtual void MarkerUpdateIcon(int index) = 0;

    // Polygons: Polygons.Add (the new polygon is the last).
    virtual void PolygonEkle() = 0;
    virtual int PolygonSayisi() const = 0;
    // The region window's routine: the polygon at index takes the current region record's
    // colours, opacities, width and visibility.
    virtual void BolgeKayittanGuncelle(int index) = 0;
    // TPoly.Show of the polygon at index.
    virtual void PolygonGoster(int index, bool show) = 0;
    // TPolygon.UpdatePoly of the polygon at index.
    virtual void PolygonUpdatePoly(int index) = 0;

    // Directions: Directions.Add (the new direction is the last).
    virtual void DirectionEkle() = 0;
    virtual int DirectionSayisi() const = 0;
    // Copies the plan record to the direction at index, in this order:
    // DraggableDrivingDirections := false; TravelMode := tmWalking for tipi 0, tmDriving
    // for 1 (unchanged otherwise); ShowMarkers; DirectionPolyline.StrokeColor,
    // StrokeOpacity, StrokeWeight; AvoidHighways := false; Show. The route is not
    // recomputed.
    virtual void DirectionKayittanYaz(int index, const TarifKaydi &kayit) = 0;
    // Show of the direction at index.
    virtual void DirectionGoster(int index, bool show) = 0;
    // Routes of the direction at index, one "latitude,longitude" line per stop.
    virtual void DirectionRoutesAyarla(int index, const QStringList &routes) = 0;
    // TDirection.UpdateRoutes of the direction at index.
    virtual void DirectionUpdateRoutes(int index) = 0;
};

} // namespace Kolvetra
