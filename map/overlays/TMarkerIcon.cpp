// Marker icon and marker-manager settings; each change goes to the owning marker.
#include "map/overlays/TMarkerIcon.h"

#include "map/overlays/TMarker.h"
#include "map/overlays/TMarkerManager.h"

template <class V> void TMarkerIcon::Change(V &field, const V &value)
{
    // Every icon setter comes through here: an actual change makes the owning marker re-create
    // itself, or mark the batch when inside one.
    if (field == value)
        return;
    field = value;
    if (fOwner)
        fOwner->UpdateIcon();
}

void TMarkerIcon::SetIconType(TIconType value)
{
    Change(fIconType, value);
}

void TMarkerIcon::SetImageURL(const QString &value)
{
    Change(fImageURL, value);
}

void TMarkerIcon::SetWidth(int value)
{
    Change(fWidth, value);
}

void TMarkerIcon::SetHeight(int value)
{
    Change(fHeight, value);
}

// Anchors below 1 are stored as 1 (also when the current value is the default 0).
void TMarkerIcon::SetCustomAnchorX(int value)
{
    Change(fCustomAnchorX, value < 1 ? 1 : value);
}

void TMarkerIcon::SetCustomAnchorY(int value)
{
    Change(fCustomAnchorY, value < 1 ? 1 : value);
}

void TMarkerIcon::SetCustomInfoWindowAnchorX(int value)
{
    Change(fCustomInfoWindowAnchorX, value < 1 ? 1 : value);
}

void TMarkerIcon::SetCustomInfoWindowAnchorY(int value)
{
    Change(fCustomInfoWindowAnchorY, value < 1 ? 1 : value);
}

void TMarkerIcon::SetColor(int value)
{
    Change(fColor, value);
}

void TMarkerIcon::SetColorCorner(int value)
{
    Change(fColorCorner, value);
}

void TMarkerIcon::SetColorStroke(int value)
{
    Change(fColorStroke, value);
}

void TMarkerIcon::SetColorShadow(int value)
{
    Change(fColorShadow, value);
}

void TMarkerIcon::SetColorLabel(int value)
{
    Change(fColorLabel, value);
}

void TMarkerIcon::SetCaption(const QString &value)
{
    Change(fCaption, value);
}

void TMarkerIcon::SetLabelSize(int value)
{
    // The outer test compares the raw value. For example, -5 with a current 0 passes it, but
    // Change then compares the clamped 0 against 0 and does nothing.
    if (value != fLabelSize)
        Change(fLabelSize, value < 0 ? 0 : value);
}

void TMarkerIcon::SetFlatShape(TIconFlatType value)
{
    Change(fFlatShape, value);
}

void TMarkerIcon::SetShowStar(bool value)
{
    Change(fShowStar, value);
}

void TMarkerIcon::SetColorStar(int value)
{
    Change(fColorStar, value);
}

void TMarkerIcon::SetColorStarStroke(int value)
{
    Change(fColorStarStroke, value);
}

void TMarkerIcon::Assign(const TMarkerIcon &source)
{
    // A whole-object copy would also overwrite the owner pointer, so it is saved and restored. The
    // icon keeps reporting to its own marker.
    TMarker *owner = fOwner;
    *this = source;
    fOwner = owner;
}

void TMarkerManager::SetActive(bool value)
{
    if (value == fActive)
        return;
    fActive = value;
    if (!fOwner || !fOwner->MapIsReady())
        return;
    if (!fOwner->CanEmit()) {
        fOwner->BatchChanged();
        return;
    }
    // Activating takes the marker off the map and gives it to the manager with its zoom range.
    // Deactivating takes it from the manager and puts it back on the map only if it is shown.
    const QString name = fOwner->Name();
    if (value) {
        fOwner->Run(QStringLiteral("map.removeOverlay(%1);").arg(name));
        fOwner->Run(QStringLiteral("mmanager.addMarker(%1, %2, %3);")
                        .arg(name)
                        .arg(fMinZoom)
                        .arg(fMaxZoom));
    } else {
        fOwner->Run(QStringLiteral("mmanager.removeMarker(%1);").arg(name));
        if (fOwner->Show())
            fOwner->Run(QStringLiteral("map.addOverlay(%1);").arg(name));
    }
    fOwner->Run(QStringLiteral("mmanager.refresh();"));
}

void TMarkerManager::SetMaxZoom(int value)
{
    // The range is 0..19, and a maximum below the minimum also resets to 19. For example, with
    // MinZoom 5, SetMaxZoom(3) stores 19.
    fMaxZoom = (value < 0 || value > 19 || value < fMinZoom) ? 19 : value;
    ReAdd();
}

void TMarkerManager::SetMinZoom(int value)
{
    // For example, with MaxZoom 10, SetMinZoom(12) stores 0. Neither zoom setter tests for
    // equality, so ReAdd runs on every call.
    fMinZoom = (value < 0 || value > 19 || value > fMaxZoom) ? 0 : value;
    ReAdd();
}

void TMarkerManager::ReAdd()
{
    if (!fOwner || !fOwner->MapIsReady())
        return;
    // The batch is marked even when the manager is inactive; the re-adding below happens only
    // while it is active.
    if (!fOwner->CanEmit()) {
        fOwner->BatchChanged();
        return;
    }
    if (!fActive)
        return;
    const QString name = fOwner->Name();
    fOwner->Run(QStringLiteral("mmanager.removeMarker(%1);").arg(name));
    fOwner->Run(
        QStringLiteral("mmanager.addMarker(%1, %2, %3);").arg(name).arg(fMinZoom).arg(fMaxZoom));
    fOwner->Run(QStringLiteral("mmanager.refresh();"));
}

void TMarkerManager::Assign(const TMarkerManager &source)
{
    // Only the settings are copied; no statements run and the owner is kept.
    fActive = source.fActive;
    fMaxZoom = source.fMaxZoom;
    fMinZoom = source.fMinZoom;
}
