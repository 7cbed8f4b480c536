// Polygons and polylines: the shared stroke style and vertex list, the polygon's fill,
// the style statements, zooming, and the page's area and bounds answers.
#pragma once

#include "map/overlays/TOverlayCollection.h"
#include "map/overlays/TVertexs.h"

class TPoly : public TOverlayItem
{
public:
    explicit TPoly(TOverlayCollection *collection)
        : TOverlayItem(collection)
    {}

    TVertexs &Vertexs() { return fVertexs; }
    const TVertexs &Vertexs() const { return fVertexs; }
    int StrokeColor() const { return fStrokeColor; }
    double StrokeOpacity() const { return fStrokeOpacity; }
    int StrokeWeight() const { return fStrokeWeight; }
    bool Geodesic() const { return fGeodesic; }
    // The name a screen reader reads for the shape; empty: not listed.
    const QString &Title() const { return fTitle; }

    void SetShow(bool value);
    void SetStrokeColor(int value);
    // Outside 0..1 stored as 0.
    void SetStrokeOpacity(double value);
    // Negative stored as 0.
    void SetStrokeWeight(int value);
    void SetGeodesic(bool value);
    void SetTitle(const QString &value);

    // Sends the current style to the page.
    virtual void UpdatePoly() {}
    // Fits the map to the item (more than two vertices).
    void ZoomPoly();
    TBounds GetBounds();
    void PageShown(bool shown) { fShow = shown; }

    // The creation statements of this kind.
    virtual QString CreationScript(bool declare, int addMode) const = 0;
    // The statement that reports area and bounds after a change.
    virtual QString ChangeReport(bool afterAdd) const = 0;

    bool MapIsReady() const { return MapReady(); }
    bool CollectionInBatch() const { return InBatch(); }
    void CollectionChanged() { MarkBatchChanged(); }
    void Run(const QString &script) const { Exec(script); }

protected:
    void AssignPoly(const TPoly &source);
    template <class V> void Change(V &field, const V &value);

    TVertexs fVertexs{this};
    int fStrokeColor = 8388608;
    double fStrokeOpacity = 1.0;
    int fStrokeWeight = 3;
    bool fGeodesic = false;
    QString fTitle;
};

class TPolygon : public TPoly
{
public:
    explicit TPolygon(TOverlayCollection *collection)
        : TPoly(collection)
    {}

    int FillColor() const { return fFillColor; }
    double FillOpacity() const { return fFillOpacity; }
    void SetFillColor(int value);
    // Outside 0..1 stored as 0.
    void SetFillOpacity(double value);

    void UpdatePoly() override;
    // Square metres as the page computes them; −1 when not available.
    double GetArea();
    // Copies Show, stroke, fill and the vertices.
    void Assign(const TPolygon &source);

    QString CreationScript(bool declare, int addMode) const override;
    QString ChangeReport(bool afterAdd) const override;

private:
    int fFillColor = 16711680;
    double fFillOpacity = 0.5;
};

class TPolyline : public TPoly
{
public:
    explicit TPolyline(TOverlayCollection *collection)
        : TPoly(collection)
    {}

    void UpdatePoly() override;
    // Copies Show, stroke and the vertices.
    void Assign(const TPolyline &source);

    QString CreationScript(bool declare, int addMode) const override;
    QString ChangeReport(bool afterAdd) const override;
};

// The statements both collections share: removal, and the batch end that first deletes
// the vertices marked in each item's list.
class TPolys
{
public:
    static void RemoveFromPage(TPoly *poly);
    static void Rebuild(TPoly *poly);
    static void BeforeEndUpdateItem(TPoly *poly);
};

class TPolygons : public TOverlayList<TPolygon>
{
public:
    explicit TPolygons(TOverlayOwner *owner)
        : TOverlayList(owner, QStringLiteral("poly"))
    {}
    QString NamePath() const override { return QStringLiteral("Polygons"); }
    void Assign(const TPolygons &source);
    QStringList CreationStatements() override;

protected:
    void AddToPage(TOverlayItem *item, bool batchOpen) override;
    void RemoveFromPage(TOverlayItem *item) override;
    void Rebuild(TOverlayItem *item) override;
    void BeforeEndUpdateItem(TOverlayItem *item) override;
};

class TPolylines : public TOverlayList<TPolyline>
{
public:
    explicit TPolylines(TOverlayOwner *owner)
        : TOverlayList(owner, QStringLiteral("polyl"))
    {}
    QString NamePath() const override { return QStringLiteral("Polylines"); }
    void Assign(const TPolylines &source);
    QStringList CreationStatements() override;

protected:
    bool FreshNameOnAdd(bool batchOpen) const override { return !batchOpen; }
    void AddToPage(TOverlayItem *item, bool batchOpen) override;
    void RemoveFromPage(TOverlayItem *item) override;
    void Rebuild(TOverlayItem *item) override;
    void BeforeEndUpdateItem(TOverlayItem *item) override;
};
