// A recording stand-in for the map component's collections: every call becomes one line
// of text, values included, so tests compare the exact sequence the data module produced.
#pragma once

#include "store/HaritaKoprusu.h"

#include <QStringList>

// Each overridden call appends one line to kayit; the three Ekle calls also raise their counter.
// The Sayisi getters therefore report how many items the data module has added so far, and nothing
// is drawn.
class SahteHarita : public Kolvetra::HaritaKoprusu
{
public:
    // Holds one entry per call, in call order. Tests compare the whole list, so an extra, missing
    // or reordered call shows up as a mismatch.
    QStringList kayit;
    int markerSayisi = 0;
    int polygonSayisi = 0;
    int directionSayisi = 0;

    void MarkerEkle() override
    {
        ++markerSayisi;
        kayit << QStringLiteral("Markers.Add");
    }
    int MarkerSayisi() const override { return markerSayisi; }
    // Caption and hint go through a single two-argument arg call, which fills %1-style markers in
    // one pass, so a caption that itself contains such a marker is not substituted again. The
    // remaining fields fill the markers that follow in order.
    void MarkerKayittanYaz(int i, const Kolvetra::MarkerKaydi &k) override
    {
        kayit << QStringLiteral("Marker[%1] caption=%2 hint=%3 drag=%4 show=%5 w=%6 h=%7 url=%8 "
                                "lat=%9 lon=%10")
                     .arg(i)
                     .arg(k.caption, k.hint)
                     .arg(k.drag)
                     .arg(k.show)
                     .arg(k.iconWidth)
                     .arg(k.iconHeight)
                     .arg(k.iconCustomImage)
                     .arg(k.latitude)
                     .arg(k.longitude);
    }
    void MarkerGoster(int i, bool show) override
    {
        kayit << QStringLiteral("Marker[%1].Show=%2").arg(i).arg(show);
    }
    void MarkerUpdateIcon(int i) override
    {
        kayit << QStringLiteral("Marker[%1].UpdateIcon").arg(i);
    }

    void PolygonEkle() override
    {
        ++polygonSayisi;
        kayit << QStringLiteral("Polygons.Add");
    }
    int PolygonSayisi() const override { return polygonSayisi; }
    // Records only the index, so a test sees which polygon the module asked to refresh and in what
    // order relative to the other calls.
    void BolgeKayittanGuncelle(int i) override
    {
        kayit << QStringLiteral("BolgeKayittanGuncelle(%1)").arg(i);
    }
    void PolygonGoster(int i, bool show) override
    {
        kayit << QStringLiteral("Polygon[%1].Show=%2").arg(i).arg(show);
    }
    void PolygonUpdatePoly(int i) override
    {
        kayit << QStringLiteral("Polygon[%1].UpdatePoly").arg(i);
    }

    void DirectionEkle() override
    {
        ++directionSayisi;
        kayit << QStringLiteral("Directions.Add");
    }
    int DirectionSayisi() const override { return directionSayisi; }
    void DirectionKayittanYaz(int i, const Kolvetra::TarifKaydi &k) override
    {
        kayit << QStringLiteral("Direction[%1] tipi=%2 markers=%3 color=%4 opacity=%5 weight=%6 "
                                "show=%7")
                     .arg(i)
                     .arg(k.tipi)
                     .arg(k.isaretGoster)
                     .arg(k.cizgiRengi)
                     .arg(k.cizgiSaydamlik)
                     .arg(k.cizgiKalinligi)
                     .arg(k.gorunurluk);
    }
    void DirectionGoster(int i, bool show) override
    {
        kayit << QStringLiteral("Direction[%1].Show=%2").arg(i).arg(show);
    }
    // Routes are joined with '|': {"a","b"} for item 0 records as "Direction[0].Routes=a|b", and
    // an empty list leaves nothing after the '='.
    void DirectionRoutesAyarla(int i, const QStringList &routes) override
    {
        kayit << QStringLiteral("Direction[%1].Routes=%2").arg(i).arg(routes.join(u'|'));
    }
    void DirectionUpdateRoutes(int i) override
    {
        kayit << QStringLiteral("Direction[%1].UpdateRoutes").arg(i);
    }
};
