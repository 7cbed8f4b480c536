// Circle settings, re-creation, zooming and the area and bounds queries.
#include "map/overlays/TCircle.h"

#include "map/overlays/TOverlayScripts.h"

// The style setters share this step. An equal value does nothing; otherwise the field is stored
// and UpdateCircle re-creates the circle and raises the style-change event.
template <class V> void TCircle::Change(V &field, const V &value)
{
    if (field == value)
        return;
    field = value;
    UpdateCircle();
}

void TCircle::SetShow(bool value)
{
    if (value == fShow)
        return;
    fShow = value;
    if (!MapReady())
        return;
    // Inside an open batch, the add or remove is left to the batch, which is only told that this
    // circle changed.
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    Exec(QStringLiteral("map.%1Overlay(%2);")
             .arg(value ? QStringLiteral("add") : QStringLiteral("remove"), fName));
}

void TCircle::SetCenterLatitude(double value)
{
    if (value == fCenterLatitude)
        return;
    // An out-of-range centre is stored as 0. The equality test compares the raw value, so setting
    // 95 twice gives 0 both times and re-creates the circle twice.
    fCenterLatitude = (value < -90 || value > 90) ? 0 : value;
    Recreate();
}

void TCircle::SetCenterLongitude(double value)
{
    if (value == fCenterLongitude)
        return;
    fCenterLongitude = (value < -180 || value > 180) ? 0 : value;
    Recreate();
}

void TCircle::SetRadius(double value)
{
    // A zero or negative radius is ignored, and the old radius is kept.
    if (value <= 0 || value == fRadius)
        return;
    fRadius = value;
    Recreate();
}

void TCircle::Recreate()
{
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    // A hidden circle is not re-created. Only shown circles get the remove and the new creation.
    if (!fShow)
        return;
    // The old overlay is removed and the object is rebuilt under the same name. The page then
    // reports the change through CircleChangeReport.
    Exec(QStringLiteral("map.removeOverlay(%1); ").arg(fName) + CircleScript(*this, false, 2));
    Exec(CircleChangeReport(fName));
}

void TCircle::SetVertexs(int value)
{
    // A count outside 3..360 becomes 36. For example, with 36 stored, setting 500 passes the outer
    // test, but Change(36, 36) does nothing.
    if (value != fVertexs)
        Change(fVertexs, (value < 3 || value > 360) ? 36 : value);
}

void TCircle::SetStrokeColor(int value)
{
    Change(fStrokeColor, value);
}

void TCircle::SetStrokeOpacity(double value)
{
    // An opacity outside 0..1 is stored as 0.0; for example, 1.5 becomes 0.0.
    if (value != fStrokeOpacity)
        Change(fStrokeOpacity, (value < 0 || value > 1) ? 0.0 : value);
}

void TCircle::SetStrokeWeight(int value)
{
    Change(fStrokeWeight, value);
}

void TCircle::SetFillColor(int value)
{
    Change(fFillColor, value);
}

void TCircle::SetFillOpacity(double value)
{
    if (value != fFillOpacity)
        Change(fFillOpacity, (value < 0 || value > 1) ? 0.0 : value);
}

void TCircle::UpdateCircle()
{
    // Before the map is ready, neither the re-creation nor the style event happens, and only the
    // field keeps the new value.
    if (!MapReady())
        return;
    Recreate();
    TOverlayEvent e;
    e.Type = oeCircleStyleChange;
    Raise(e);
}

void TCircle::ZoomCircle()
{
    if (!MapReady() || !fShow)
        return;
    Exec(QStringLiteral("var %1bounds = %1.getBounds(); map.setCenter(%1bounds.getCenter()); "
                        "map.setZoom(map.getBoundsZoomLevel(%1bounds));")
             .arg(fName));
}

double TCircle::GetArea()
{
    if (!MapReady())
        return -1;
    // The status is reset to -1 so that a 1 left by an earlier query is not taken as success. The
    // answer is read right after Exec, so it counts only if the getarea report arrived during that
    // call; anything but status 1 gives -1.
    Owner()->SetReturnStatus(-1);
    Exec(QStringLiteral("var cirarea = %1.getArea(); "
                        "external.DecodeJScript('%1', 'getarea', cirarea, '', '', '');")
             .arg(fName));
    return Owner()->ReturnStatus() == 1 ? Owner()->ReturnArea() : -1;
}

TBounds TCircle::GetBounds()
{
    TBounds result;
    if (!MapReady())
        return result;
    Owner()->SetReturnStatus(-1);
    Exec(BoundsQuery(fName, QStringLiteral("cirbounds")));
    // Only status 1 clears Error. Otherwise the default-constructed bounds come back unchanged.
    if (Owner()->ReturnStatus() == 1) {
        result = Owner()->ReturnBounds();
        result.Error = false;
    }
    return result;
}

void TCircle::Assign(const TCircle &source)
{
    // The name is not copied.
    fShow = source.fShow;
    fStrokeColor = source.fStrokeColor;
    fStrokeOpacity = source.fStrokeOpacity;
    fStrokeWeight = source.fStrokeWeight;
    fFillColor = source.fFillColor;
    fFillOpacity = source.fFillOpacity;
    fRadius = source.fRadius;
    fCenterLatitude = source.fCenterLatitude;
    fCenterLongitude = source.fCenterLongitude;
    fVertexs = source.fVertexs;
}

void TCircles::Assign(const TCircles &source)
{
    // The list is cleared, then each source circle is copied into a new item at the end, so order
    // is kept.
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Insert(Count())->Assign(*source.Items(i));
}

QStringList TCircles::CreationStatements()
{
    QStringList out;
    for (int i = 0; i < Count(); ++i) {
        TCircle *c = Items(i);
        if (c->Name().isEmpty())
            c->SetName(Owner()->NewItemName(Prefix()));
        // A circle without a name gets one first, because its declaration and creation both use
        // it.
        out << QStringLiteral("var %1;").arg(c->Name()) << CircleScript(*c, false, 2);
    }
    return out;
}

void TCircles::AddToPage(TOverlayItem *item, bool batchOpen)
{
    Exec(CircleScript(*static_cast<TCircle *>(item), true, batchOpen ? 0 : 2));
}

void TCircles::RemoveFromPage(TOverlayItem *item)
{
    // Only a shown circle is on the map, so only it gets removeOverlay.
    if (item->Show())
        Exec(QStringLiteral("map.removeOverlay(%1);").arg(item->Name()));
}

void TCircles::Rebuild(TOverlayItem *item)
{
    // Rebuild always removes the overlay first, shown or not, and then re-creates only a shown
    // circle.
    Exec(QStringLiteral("map.removeOverlay(%1);").arg(item->Name()));
    if (item->Show())
        Exec(CircleScript(*static_cast<TCircle *>(item), true, 2));
}
