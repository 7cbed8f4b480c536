// Each call acts on the item at the given position of its collection; a position outside
// the collection raises the collection's list-index error (the data module checks first).
#include "store/HaritaKoprusuOverlays.h"

#include "map/directions/TDirections.h"
#include "map/overlays/TMapOverlays.h"
#include "store/TD_Kolvetra_Veri.h"

#include <cmath>
#include <stdexcept>

namespace Kolvetra {

namespace {

// With no directions collection this throws std::out_of_range with a list-index message rather
// than dereferencing null; otherwise Items checks the position.
TDirection *direction(TDirections *directions, int index)
{
    if (!directions)
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return directions->Items(index);
}

} // namespace

// fOverlays and fVeri are references, so both must outlive this object; fDirections may be null,
// which turns the direction calls into no-ops or errors as below.
HaritaKoprusuOverlays::HaritaKoprusuOverlays(TMapOverlays &overlays, TDirections *directions,
                                             TD_Kolvetra_Veri &veri)
    : fOverlays(overlays)
    , fDirections(directions)
    , fVeri(veri)
{}

// --- markers -----------------------------------------------------------------------------

void HaritaKoprusuOverlays::MarkerEkle()
{
    fOverlays.Markers().Add();
}

int HaritaKoprusuOverlays::MarkerSayisi() const
{
    return fOverlays.Markers().Count();
}

void HaritaKoprusuOverlays::MarkerKayittanYaz(int index, const MarkerKaydi &kayit)
{
    TMarker *m = fOverlays.Markers().Items(index);
    m->Icon().SetCaption(kayit.caption);
    m->SetHint(kayit.hint);
    m->SetDraggable(kayit.drag);
    m->SetShow(kayit.show);
    m->Icon().SetIconType(itCustom);
    m->Icon().SetWidth(kayit.iconWidth);
    m->Icon().SetHeight(kayit.iconHeight);
    m->Icon().SetImageURL(kayit.iconCustomImage);
    // A point's picture is a pin: its tip, the bottom centre, stands on the place.
    m->Icon().SetCustomAnchorX(kayit.iconWidth / 2);
    m->Icon().SetCustomAnchorY(kayit.iconHeight);
    m->SetLatitude(kayit.latitude);
    m->SetLongitude(kayit.longitude);
}

void HaritaKoprusuOverlays::MarkerGoster(int index, bool show)
{
    fOverlays.Markers().Items(index)->SetShow(show);
}

void HaritaKoprusuOverlays::MarkerUpdateIcon(int index)
{
    fOverlays.Markers().Items(index)->UpdateIcon();
}

// --- polygons ----------------------------------------------------------------------------

void HaritaKoprusuOverlays::PolygonEkle()
{
    fOverlays.Polygons().Add();
}

int HaritaKoprusuOverlays::PolygonSayisi() const
{
    return fOverlays.Polygons().Count();
}

void HaritaKoprusuOverlays::BolgeKayittanGuncelle(int index)
{
    // The polygon is fetched before the region query is checked, so a bad position raises even
    // when Q_Bolge is closed.
    TPolygon *p = fOverlays.Polygons().Items(index);
    Db::Query &b = *fVeri.Q_Bolge;
    // Locate makes current in Q_Bolge the region whose indexm equals the position; with the query
    // closed or no such region the polygon is left unchanged.
    if (!b.Active() || !b.Locate(QStringLiteral("indexm"), index))
        return;
    // Its name, for a screen reader: the region's button in the map's list of overlays.
    p->SetTitle(b.FieldByName(QStringLiteral("tanimi")).AsString());
    p->SetFillColor(b.FieldByName(QStringLiteral("renk")).AsInteger());
    p->SetStrokeColor(b.FieldByName(QStringLiteral("cizgirengi")).AsInteger());
    p->SetFillOpacity(b.FieldByName(QStringLiteral("saydamlik")).AsFloat());
    p->SetStrokeOpacity(b.FieldByName(QStringLiteral("cizgisaydamlik")).AsFloat());
    // The width is truncated toward zero: 2.7 gives 2, and -1.5 gives -1.
    p->SetStrokeWeight(int(std::trunc(b.FieldByName(QStringLiteral("cizgikalinligi")).AsFloat())));
    p->SetShow(b.FieldByName(QStringLiteral("gorunurluk")).AsBoolean());
}

void HaritaKoprusuOverlays::PolygonGoster(int index, bool show)
{
    fOverlays.Polygons().Items(index)->SetShow(show);
}

void HaritaKoprusuOverlays::PolygonUpdatePoly(int index)
{
    fOverlays.Polygons().Items(index)->UpdatePoly();
}

// Redraws the outline of the current Q_Bolge record's polygon, found by its indexm, from every row
// of Q_BolgelerNoktalar; the loop leaves that query at Eof.
void HaritaKoprusuOverlays::KayittanBolgeGuncelle()
{
    Db::Query &b = *fVeri.Q_Bolge;
    Db::Query &koseler = *fVeri.Q_BolgelerNoktalar;
    TPolygons &polygons = fOverlays.Polygons();
    TPolygon *p = polygons.Items(b.FieldByName(QStringLiteral("indexm")).AsInteger());
    // BeginUpdate and EndUpdate are paired on both paths: the catch ends the update and rethrows,
    // so a failing field read never leaves the collection in update mode.
    polygons.BeginUpdate();
    try {
        // Old vertices are cleared first, so an empty corner list gives a polygon with no
        // vertices.
        p->Vertexs().Clear();
        // Corners are added in the query's order, latitude before longitude.
        for (koseler.First(); !koseler.Eof(); koseler.Next())
            p->Vertexs().Add(koseler.FieldByName(QStringLiteral("enlem")).AsFloat(),
                             koseler.FieldByName(QStringLiteral("boylam")).AsFloat(), -1);
        p->UpdatePoly();
    } catch (...) {
        polygons.EndUpdate();
        throw;
    }
    polygons.EndUpdate();
}

// --- directions --------------------------------------------------------------------------

void HaritaKoprusuOverlays::DirectionEkle()
{
    // With no directions collection, adding does nothing and the count stays 0.
    if (fDirections)
        fDirections->Add();
}

int HaritaKoprusuOverlays::DirectionSayisi() const
{
    return fDirections ? fDirections->Count() : 0;
}

void HaritaKoprusuOverlays::DirectionKayittanYaz(int index, const TarifKaydi &kayit)
{
    // The travel mode changes only for tipi 0 (walking) or 1 (driving); tipi 2 keeps whatever mode
    // the direction had.
    TDirection *d = direction(fDirections, index);
    d->SetDraggableDrivingDirections(false);
    if (kayit.tipi == 0)
        d->SetTravelMode(tmWalking);
    else if (kayit.tipi == 1)
        d->SetTravelMode(tmDriving);
    d->SetShowMarkers(kayit.isaretGoster);
    d->DirectionPolyline().SetStrokeColor(kayit.cizgiRengi);
    d->DirectionPolyline().SetStrokeOpacity(kayit.cizgiSaydamlik);
    d->DirectionPolyline().SetStrokeWeight(kayit.cizgiKalinligi);
    d->SetAvoidHighways(false);
    d->SetShow(kayit.gorunurluk);
}

void HaritaKoprusuOverlays::DirectionGoster(int index, bool show)
{
    direction(fDirections, index)->SetShow(show);
}

void HaritaKoprusuOverlays::DirectionRoutesAyarla(int index, const QStringList &routes)
{
    direction(fDirections, index)->SetRoutes(routes);
}

void HaritaKoprusuOverlays::DirectionUpdateRoutes(int index)
{
    direction(fDirections, index)->UpdateRoutes();
}

} // namespace Kolvetra
