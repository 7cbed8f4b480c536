// Polygon and polyline settings, style statements, zooming, area and bounds queries,
// and the two collections' statements.
#include "map/overlays/TPoly.h"

#include "map/TGMFunctions.h"
#include "map/overlays/TOverlayScripts.h"

// Every style setter of both kinds goes through here. An equal value returns at once, so no
// statement runs. Otherwise the field is stored and the virtual UpdatePoly is called, which is
// empty in TPoly and sends the style, or marks the batch, in TPolygon and TPolyline.
template <class V> void TPoly::Change(V &field, const V &value)
{
    if (field == value)
        return;
    field = value;
    UpdatePoly();
}

// Unlike the style setters, this adds or removes the page overlay directly even while a batch is
// open. When the map is not ready, only the flag is stored.
void TPoly::SetShow(bool value)
{
    if (value == fShow)
        return;
    fShow = value;
    if (MapReady())
        Exec(QStringLiteral("map.%1Overlay(%2);")
                 .arg(value ? QStringLiteral("add") : QStringLiteral("remove"), fName));
}

void TPoly::SetStrokeColor(int value)
{
    Change(fStrokeColor, value);
}

// The outer test compares the raw value, and Change compares again after clamping. For example,
// SetStrokeOpacity(1.5) on 1.0 stores 0.0, while SetStrokeOpacity(2) on 0.0 becomes Change(0.0,
// 0.0) and sends nothing.
void TPoly::SetStrokeOpacity(double value)
{
    if (value != fStrokeOpacity)
        Change(fStrokeOpacity, (value < 0 || value > 1) ? 0.0 : value);
}

// SetStrokeWeight(-4) stores 0.
void TPoly::SetStrokeWeight(int value)
{
    if (value != fStrokeWeight)
        Change(fStrokeWeight, value < 0 ? 0 : value);
}

void TPoly::SetGeodesic(bool value)
{
    Change(fGeodesic, value);
}

void TPoly::SetTitle(const QString &value)
{
    if (value == fTitle)
        return;
    fTitle = value;
    if (!MapReady())
        return;
    // Inside a batch the item is created again at its end, with the title.
    if (InBatch())
        MarkBatchChanged();
    else
        Exec(fName + QStringLiteral(".setTitle(\"") + QuotedTextToJS(value)
             + QStringLiteral("\");"));
}

// The page variable is the item name plus "bounds", for example poly1bounds. The map is centred on
// those bounds, then zoomed to the level that fits them. Two or fewer vertices do nothing, whereas
// GetBounds already answers for two.
void TPoly::ZoomPoly()
{
    if (!MapReady() || fVertexs.Count() <= 2)
        return;
    Exec(QStringLiteral("var %1bounds = %1.getBounds(); map.setCenter(%1bounds.getCenter()); "
                        "map.setZoom(map.getBoundsZoomLevel(%1bounds));")
             .arg(fName));
}

// The status is reset to -1 so that a 1 left by an earlier query cannot count. It is read straight
// after Exec, so only an answer that the page delivers through DecodeJScript during the call is
// used. Error is cleared only on status 1; otherwise the default TBounds is returned.
TBounds TPoly::GetBounds()
{
    TBounds result;
    if (!MapReady() || fVertexs.Count() < 2)
        return result;
    Owner()->SetReturnStatus(-1);
    Exec(BoundsQuery(fName, QStringLiteral("polbounds")));
    if (Owner()->ReturnStatus() == 1) {
        result = Owner()->ReturnBounds();
        result.Error = false;
    }
    return result;
}

// Copies Show, stroke, geodesic, title and vertices but not the name, and sends nothing to the
// page.
void TPoly::AssignPoly(const TPoly &source)
{
    fShow = source.fShow;
    fStrokeColor = source.fStrokeColor;
    fStrokeOpacity = source.fStrokeOpacity;
    fStrokeWeight = source.fStrokeWeight;
    fGeodesic = source.fGeodesic;
    fTitle = source.fTitle;
    fVertexs.Assign(source.fVertexs);
}

void TPolygon::SetFillColor(int value)
{
    Change(fFillColor, value);
}

void TPolygon::SetFillOpacity(double value)
{
    if (value != fFillOpacity)
        Change(fFillOpacity, (value < 0 || value > 1) ? 0.0 : value);
}

// Inside a batch this only marks the collection changed. A hidden item gets no statement. The
// style event is raised in every case where the map is ready, but not before. For poly1 the text
// starts "var poly1fillStyle ={ color: …, opacity: 0.5 };" followed by the stroke style and both
// set calls.
void TPolygon::UpdatePoly()
{
    if (!MapReady())
        return;
    if (InBatch())
        MarkBatchChanged();
    else if (fShow)
        Exec(QStringLiteral("var %1fillStyle ={ color: %2, opacity: %3 };\r\n")
                 .arg(fName, ScriptColor(fFillColor), FloatToJS(fFillOpacity))
             + StrokeStyleScript(fName, fStrokeColor, fStrokeOpacity, fStrokeWeight)
             + QStringLiteral("%1.setFillStyle(%1fillStyle);%1.setStrokeStyle(%1strokeStyle);")
                   .arg(fName));
    TOverlayEvent e;
    e.Type = oePolygonStyleChange;
    Raise(e);
}

// Uses the same status handshake as GetBounds. It returns −1 both for fewer than three vertices
// and when the page does not answer with status 1.
double TPolygon::GetArea()
{
    if (!MapReady() || fVertexs.Count() < 3)
        return -1;
    Owner()->SetReturnStatus(-1);
    Exec(QStringLiteral("var polarea = %1.getArea(); "
                        "external.DecodeJScript('%1', 'getarea', polarea, '', '', '');")
             .arg(fName));
    return Owner()->ReturnStatus() == 1 ? Owner()->ReturnArea() : -1;
}

void TPolygon::Assign(const TPolygon &source)
{
    AssignPoly(source);
    fFillColor = source.fFillColor;
    fFillOpacity = source.fFillOpacity;
}

QString TPolygon::CreationScript(bool declare, int addMode) const
{
    return PolygonScript(*this, declare, addMode);
}

// Polygons report the same statement whether or not the call follows an add.
QString TPolygon::ChangeReport(bool) const
{
    return PolygonChangeReport(fName);
}

void TPolyline::UpdatePoly()
{
    if (!MapReady())
        return;
    if (InBatch())
        MarkBatchChanged();
    else if (fShow)
        Exec(StrokeStyleScript(fName, fStrokeColor, fStrokeOpacity, fStrokeWeight)
             + QStringLiteral("%1.setStrokeStyle(%1strokeStyle);").arg(fName));
    TOverlayEvent e;
    e.Type = oePolylineStyleChange;
    Raise(e);
}

void TPolyline::Assign(const TPolyline &source)
{
    AssignPoly(source);
}

QString TPolyline::CreationScript(bool declare, int addMode) const
{
    return PolylineScript(*this, declare, addMode);
}

QString TPolyline::ChangeReport(bool afterAdd) const
{
    return PolylineChangeReport(fName, afterAdd);
}

// Only a shown item has a page overlay to remove.
void TPolys::RemoveFromPage(TPoly *poly)
{
    if (poly->Show())
        poly->Run(QStringLiteral("map.removeOverlay(%1);").arg(poly->Name()));
}

// The remove runs unconditionally. Re-creation uses declare true and add mode 2, and only for a
// shown item.
void TPolys::Rebuild(TPoly *poly)
{
    poly->Run(QStringLiteral("map.removeOverlay(%1);").arg(poly->Name()));
    if (poly->Show())
        poly->Run(poly->CreationScript(true, 2));
}

// The list's update flags are cleared first. Marked vertices are then deleted from the end
// backwards, so that a deletion never shifts an index still to be visited. The i < Count() test
// skips an index that a deletion has pushed past the end.
void TPolys::BeforeEndUpdateItem(TPoly *poly)
{
    TVertexs &list = poly->Vertexs();
    list.fUpdate = false;
    list.fUpdateItems = false;
    for (int i = list.Count() - 1; i >= 0; --i)
        if (i < list.Count() && list.Items(i)->DeleteMe())
            list.Delete(i);
}

// The target is emptied, then one new item is appended per source item and filled by its Assign.
// Assign copies no name.
template <class L> static void AssignList(L &target, const L &source)
{
    target.Clear();
    for (int i = 0; i < source.Count(); ++i)
        target.Insert(target.Count())->Assign(*source.Items(i));
}

// An unnamed item first gets a fresh name from the owner with the list prefix ("poly" or "polyl").
// Each item then contributes a bare "var NAME;" followed by its creation text with declare false
// and add mode 2.
template <class L> static QStringList PolyCreation(L &list)
{
    QStringList out;
    for (int i = 0; i < list.Count(); ++i) {
        auto *p = list.Items(i);
        if (p->Name().isEmpty())
            p->SetName(list.Owner()->NewItemName(list.Prefix()));
        out << QStringLiteral("var %1;").arg(p->Name()) << p->CreationScript(false, 2);
    }
    return out;
}

void TPolygons::Assign(const TPolygons &source)
{
    AssignList(*this, source);
}

QStringList TPolygons::CreationStatements()
{
    return PolyCreation(*this);
}

void TPolygons::AddToPage(TOverlayItem *item, bool batchOpen)
{
    // The creation text always runs, with add mode 0 (never add to the map) while a batch is open
    // and 2 otherwise.
    Exec(static_cast<TPolygon *>(item)->CreationScript(true, batchOpen ? 0 : 2));
}

void TPolygons::RemoveFromPage(TOverlayItem *item)
{
    TPolys::RemoveFromPage(static_cast<TPoly *>(item));
}

void TPolygons::Rebuild(TOverlayItem *item)
{
    TPolys::Rebuild(static_cast<TPoly *>(item));
}

void TPolygons::BeforeEndUpdateItem(TOverlayItem *item)
{
    TPolys::BeforeEndUpdateItem(static_cast<TPoly *>(item));
}

void TPolylines::Assign(const TPolylines &source)
{
    AssignList(*this, source);
}

QStringList TPolylines::CreationStatements()
{
    return PolyCreation(*this);
}

void TPolylines::AddToPage(TOverlayItem *item, bool batchOpen)
{
    Exec(static_cast<TPolyline *>(item)->CreationScript(true, batchOpen ? 0 : 2));
}

void TPolylines::RemoveFromPage(TOverlayItem *item)
{
    TPolys::RemoveFromPage(static_cast<TPoly *>(item));
}

void TPolylines::Rebuild(TOverlayItem *item)
{
    TPolys::Rebuild(static_cast<TPoly *>(item));
}

void TPolylines::BeforeEndUpdateItem(TOverlayItem *item)
{
    TPolys::BeforeEndUpdateItem(static_cast<TPoly *>(item));
}
