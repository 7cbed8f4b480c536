// The data module's way to the map: HaritaKoprusu over the map component's overlay
// collections (markers and polygons of TMapOverlays, the direction collection when the
// component has one). It also holds the two region routines that join a region record to
// its polygon: the style and visibility, and the corners as vertices.
#pragma once

#include "store/HaritaKoprusu.h"

class TMapOverlays;
class TDirections;

namespace Kolvetra {

class TD_Kolvetra_Veri;

class HaritaKoprusuOverlays final : public HaritaKoprusu
{
public:
    // The collections are not owned; directions may be null (then there are none, and the
    // direction calls do nothing). veri gives the region records and their corner rows.
    HaritaKoprusuOverlays(TMapOverlays &overlays, TDirections *directions, TD_Kolvetra_Veri &veri);

    void MarkerEkle() override;
    int MarkerSayisi() const override;
    void MarkerKayittanYaz(int index, const MarkerKaydi &kayit) override;
    void MarkerGoster(int index, bool show) override;
    void MarkerUpdateIcon(int index) override;

    void PolygonEkle() override;
    int PolygonSayisi() const override;
    // Locates the region whose indexm is index (it becomes current); when there is one, the
    // polygon takes, in this order, FillColor := renk, StrokeColor := cizgirengi,
    // FillOpacity := saydamlik, StrokeOpacity := cizgisaydamlik, StrokeWeight :=
    // cizgikalinligi truncated toward zero, Show := gorunurluk. Otherwise nothing.
    void BolgeKayittanGuncelle(int index) override;
    void PolygonGoster(int index, bool show) override;
    void PolygonUpdatePoly(int index) override;
    // The current region's corner rows, first to last, become the vertices of its polygon
    // (the one at its indexm), redrawn once inside one batch of the polygons.
    void KayittanBolgeGuncelle();

    void DirectionEkle() override;
    int DirectionSayisi() const override;
    void DirectionKayittanYaz(int index, const TarifKaydi &kayit) override;
    void DirectionGoster(int index, bool show) override;
    void DirectionRoutesAyarla(int index, const QStringList &routes) override;
    void DirectionUpdateRoutes(int index) override;

private:
    TMapOverlays &fOverlays;
    TDirections *fDirections;
    TD_Kolvetra_Veri &fVeri;
};

} // namespace Kolvetra
