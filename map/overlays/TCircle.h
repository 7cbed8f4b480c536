// A filled ring of a radius in kilometres around a centre, written into the page as a
// closed polygon computed on the WGS 84 ellipsoid; every change replaces that polygon.
#pragma once

#include "map/overlays/TOverlayCollection.h"

class TCircle : public TOverlayItem
{
public:
    explicit TCircle(TOverlayCollection *collection)
        : TOverlayItem(collection)
    {}

    double CenterLatitude() const { return fCenterLatitude; }
    double CenterLongitude() const { return fCenterLongitude; }
    double Radius() const { return fRadius; }
    int Vertexs() const { return fVertexs; }
    int StrokeColor() const { return fStrokeColor; }
    double StrokeOpacity() const { return fStrokeOpacity; }
    int StrokeWeight() const { return fStrokeWeight; }
    int FillColor() const { return fFillColor; }
    double FillOpacity() const { return fFillOpacity; }

    void SetShow(bool value);
    // Out of range stored as 0.
    void SetCenterLatitude(double value);
    void SetCenterLongitude(double value);
    // Values of 0 or below are ignored.
    void SetRadius(double value);
    // Below 3 or above 360 stored as 36.
    void SetVertexs(int value);
    void SetStrokeColor(int value);
    void SetStrokeOpacity(double value);
    void SetStrokeWeight(int value);
    void SetFillColor(int value);
    void SetFillOpacity(double value);

    // Re-creates the shown circle and raises the style change.
    void UpdateCircle();
    void ZoomCircle();
    double GetArea();
    TBounds GetBounds();
    void PageShown(bool shown) { fShow = shown; }
    void Assign(const TCircle &source);

private:
    void Recreate();
    template <class V> void Change(V &field, const V &value);

    double fCenterLatitude = 0;
    double fCenterLongitude = 0;
    double fRadius = 500;
    int fVertexs = 36;
    int fStrokeColor = 8388608;
    double fStrokeOpacity = 1.0;
    int fStrokeWeight = 3;
    int fFillColor = 16711680;
    double fFillOpacity = 0.5;
};

class TCircles : public TOverlayList<TCircle>
{
public:
    explicit TCircles(TOverlayOwner *owner)
        : TOverlayList(owner, QStringLiteral("circle"))
    {}
    QString NamePath() const override { return QStringLiteral("Circles"); }
    void Assign(const TCircles &source);
    QStringList CreationStatements() override;

protected:
    void AddToPage(TOverlayItem *item, bool batchOpen) override;
    void RemoveFromPage(TOverlayItem *item) override;
    void Rebuild(TOverlayItem *item) override;
};
