// The map component's markers: creation and removal statements, batch rebuilds with the
// marker manager refresh, fitting the map to all markers.
#pragma once

#include "map/overlays/TMarker.h"
#include "map/overlays/TOverlayCollection.h"

class TMarkers : public TOverlayList<TMarker>
{
public:
    explicit TMarkers(TOverlayOwner *owner)
        : TOverlayList(owner, QStringLiteral("marker"))
    {}

    // Fits the map to every marker, shown or not.
    void ZoomMarkers();
    void Assign(const TMarkers &source);
    QStringList CreationStatements() override;
    // Hides every shown marker whose icon the Earth view cannot draw (neither the default
    // nor a custom picture); true when any was hidden.
    bool HideEarthIncompatible();

protected:
    void AddToPage(TOverlayItem *item, bool batchOpen) override;
    void RemoveFromPage(TOverlayItem *item) override;
    void Rebuild(TOverlayItem *item) override;
    void Detach(TOverlayItem *item) override;
};
