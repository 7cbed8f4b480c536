// Markers: settings with their clamping, the statements each setter runs, info windows,
// zooming, the link to a text label and the page's callbacks.
#include "map/overlays/TMarker.h"

#include "map/TGMFunctions.h"
#include "map/overlays/TMarkers.h"
#include "map/overlays/TOverlayScripts.h"
#include "map/overlays/TTextLabel.h"

namespace {

double ClampLatitude(double v)
{
    // An out-of-range value becomes 0, not the nearest limit: 95 gives 0, while -90 and 90 are
    // kept.
    return (v < -90 || v > 90) ? 0 : v;
}

double ClampLongitude(double v)
{
    return (v < -180 || v > 180) ? 0 : v;
}

} // namespace

TMarker::TMarker(TOverlayCollection *collection)
    : TOverlayItem(collection)
{}

TMarker::~TMarker()
{
    UnLinkTextLabel();
}

void TMarker::SetShow(bool value)
{
    if (value == fShow)
        return;
    // Before the map is ready, only the flag is stored; in a batch, the flag is stored and the
    // batch is marked. Only the remaining path writes statements.
    if (!MapReady()) {
        fShow = value;
        return;
    }
    if (InBatch()) {
        fShow = value;
        MarkBatchChanged();
        return;
    }
    // A marker moved, or made draggable or not, while hidden is shown as it is now.
    if (value && fPagePositionStale) {
        fPagePositionStale = false;
        Exec(QStringLiteral("%1.setLatLng(new GLatLng(%2 ,%3));")
                 .arg(fName, FloatToJS(fLatitude), FloatToJS(fLongitude)));
    }
    if (value && fPageDraggable != fDraggable) {
        fPageDraggable = fDraggable;
        Exec(fName
             + (fDraggable ? QStringLiteral(".enableDragging();")
                           : QStringLiteral(".disableDragging();")));
    }
    // While the marker manager is active, the manager decides visibility, so only the flag and a
    // refresh are set.
    if (fMarkerManager.Active()) {
        fShow = value;
        Exec(QStringLiteral("mmanager.refresh();"));
        return;
    }
    if (!value) {
        fShow = false;
        Exec(QStringLiteral("map.removeOverlay(%1);").arg(fName));
    } else if (Owner()->EarthView() && fIcon.IconType() != itDefault
               && fIcon.IconType() != itCustom) {
        // Drawn icons cannot be shown in the Earth view.
        fShow = false;
    } else {
        fShow = true;
        Exec(QStringLiteral("map.addOverlay(%1);").arg(fName));
    }
    Exec(QStringLiteral("mmanager.refresh();"));
}

void TMarker::SetLatitude(double value)
{
    // The equality check uses the raw value, so an out-of-range value passes it every time and is
    // stored as 0 again.
    if (value == fLatitude)
        return;
    fLatitude = ClampLatitude(value);
    // Only a shown marker on a ready map outside a batch moves at once. In the other cases on a
    // ready map, the page position is marked stale so that SetShow can move it later.
    if (MapReady() && !InBatch() && fShow)
        Exec(QStringLiteral("%1.setLatLng(new GLatLng(%2 ,%3)); ")
                 .arg(fName, FloatToJS(fLatitude), FloatToJS(fLongitude)));
    else if (MapReady())
        fPagePositionStale = true;
    PositionChanged();
}

void TMarker::SetLongitude(double value)
{
    if (value == fLongitude)
        return;
    fLongitude = ClampLongitude(value);
    if (MapReady() && !InBatch() && fShow)
        Exec(QStringLiteral("%1.setLatLng(new GLatLng(%2 ,%3));")
                 .arg(fName, FloatToJS(fLatitude), FloatToJS(fLongitude)));
    else if (MapReady())
        fPagePositionStale = true;
    PositionChanged();
}

void TMarker::PositionChanged()
{
    // In a batch, the label update and change event are replaced by the batch mark. Before the map
    // is ready, the label still follows but no event is raised.
    if (MapReady() && InBatch()) {
        MarkBatchChanged();
        return;
    }
    FollowLabel();
    if (MapReady()) {
        TOverlayEvent e;
        e.Type = oeMarkerChange;
        e.Latitude = fLatitude;
        e.Longitude = fLongitude;
        Raise(e);
    }
}

void TMarker::FollowLabel()
{
    if (!fLinkTextLabel)
        return;
    fLinkTextLabel->fLatitude = fLatitude;
    fLinkTextLabel->fLongitude = fLongitude;
    fLinkTextLabel->UpdateLabel();
}

void TMarker::SetDraggable(bool value)
{
    if (value == fDraggable)
        return;
    fDraggable = value;
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    // Hidden, the page object is brought up to date when it is shown (or re-created).
    if (fShow) {
        fPageDraggable = value;
        Exec(fName
             + (value ? QStringLiteral(".enableDragging();")
                      : QStringLiteral(".disableDragging();")));
    }
}

QString TMarker::CreationScript(bool declare, int addMode)
{
    // A new page object has the current position and dragging state, so both catch-up records are
    // reset here.
    fPagePositionStale = false;
    fPageDraggable = fDraggable;
    return MarkerScript(*this, declare, addMode);
}

void TMarker::SetHint(const QString &value)
{
    if (value == fHint)
        return;
    fHint = value;
    UpdateIcon();
}

void TMarker::SetzIndex(int value)
{
    if (value == fzIndex)
        return;
    fzIndex = value;
    UpdateIcon();
}

void TMarker::UpdateIcon()
{
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
    } else if (fMarkerManager.Active()) {
        Exec(QStringLiteral("mmanager.removeMarker(%1);").arg(fName));
        Exec(CreationScript(true, 0));
        Exec(QStringLiteral("mmanager.refresh();"));
    } else {
        Exec(QStringLiteral("map.removeOverlay(%1); ").arg(fName) + CreationScript(true, 2));
    }
    // The style change is raised in every path once the map is ready, including inside a batch.
    TOverlayEvent e;
    e.Type = oeMarkerStyleChange;
    Raise(e);
}

void TMarker::OpenInfoWindow()
{
    // The status flag prevents opening twice. PageInfoWindow also updates the flag when the page
    // opens or closes the window itself.
    if (!MapReady() || fOpenInfoWindowStatus)
        return;
    fOpenInfoWindowStatus = true;
    Exec(QStringLiteral("%1.openInfoWindowHtml('%2');")
             .arg(fName, SingleQuotedText(fInfoWindowText)));
}

void TMarker::CloseInfoWindow()
{
    if (!MapReady() || !fOpenInfoWindowStatus)
        return;
    fOpenInfoWindowStatus = false;
    Exec(QStringLiteral("%1.closeInfoWindow();").arg(fName));
}

void TMarker::ZoomMarker()
{
    if (!MapReady() || !fShow)
        return;
    Exec(QStringLiteral("var bounds = new GLatLngBounds(); bounds.extend(%1.getPoint()); "
                        "map.setCenter(bounds.getCenter()); "
                        "map.setZoom(map.getBoundsZoomLevel(bounds));")
             .arg(fName));
}

void TMarker::LinkTextLabel(TTextLabel *label, bool autoSetOffset)
{
    // A marker that already has a label ignores a new one. A label linked to another marker is
    // first released from that marker, so each label has at most one marker.
    if (fLinkTextLabel || !label)
        return;
    if (label->fMarkerLinked)
        label->fMarkerLinked->UnLinkTextLabel();
    fLinkTextLabel = label;
    label->fMarkerLinked = this;
    label->fBlock = true;
    label->fLatitude = fLatitude;
    label->fLongitude = fLongitude;
    if (autoSetOffset) {
        const QPoint offset = label->LinkedOffset();
        label->SetMarkerOffset(offset.x(), offset.y());
    }
    label->UpdateLabel();
}

void TMarker::UnLinkTextLabel()
{
    // The destructor calls this, so the label does not keep a pointer to a destroyed marker.
    if (!fLinkTextLabel)
        return;
    fLinkTextLabel->fMarkerLinked = nullptr;
    fLinkTextLabel->fBlock = false;
    fLinkTextLabel = nullptr;
}

void TMarker::Assign(const TMarker &source)
{
    // Only fields are copied and no statements run; the marker-manager settings, the label link
    // and the page catch-up records are not copied.
    fShow = source.fShow;
    fLatitude = source.fLatitude;
    fLongitude = source.fLongitude;
    fDraggable = source.fDraggable;
    fInfoWindowText = source.fInfoWindowText;
    fHint = source.fHint;
    fzIndex = source.fzIndex;
    fIcon.Assign(source.fIcon);
}

void TMarker::PageClick()
{
    fClick = true;
    // The 200 ms wait dispatches messages, so a double click arriving meanwhile clears fClick
    // through PageDblClick and suppresses this single click. The life token shows whether the
    // marker was destroyed during the wait.
    const std::weak_ptr<void> life = LifeToken();
    Owner()->WaitWithMessages(200);
    // The marker may have gone while messages were dispatched.
    if (life.expired() || fDeleteMe || !fClick)
        return;
    fClick = false;
    TOverlayEvent e;
    e.Type = oeMarkerClick;
    Raise(e);
}

void TMarker::PageDblClick()
{
    fClick = false;
    TOverlayEvent e;
    e.Type = oeMarkerDblClick;
    Raise(e);
}

void TMarker::PageDragStart(double latitude, double longitude)
{
    if (fOpenInfoWindowStatus)
        CloseInfoWindow();
    TOverlayEvent e;
    e.Type = oeMarkerDragStart;
    e.Latitude = latitude;
    e.Longitude = longitude;
    Raise(e);
}

void TMarker::PageDragEnd(double latitude, double longitude)
{
    // The page's position is stored unclamped and without PositionChanged. The label follows only
    // after the event, and only if the marker still exists and still belongs to a collection.
    fLatitude = latitude;
    fLongitude = longitude;
    const std::weak_ptr<void> life = LifeToken();
    TOverlayEvent e;
    e.Type = oeMarkerDragEnd;
    e.Latitude = latitude;
    e.Longitude = longitude;
    Raise(e);
    if (!life.expired() && fCollection)
        FollowLabel();
}

void TMarker::PageInfoWindow(bool open)
{
    fOpenInfoWindowStatus = open;
    TOverlayEvent e;
    e.Type = oeMarkerInfoWindowChange;
    e.Show = open;
    Raise(e);
}
