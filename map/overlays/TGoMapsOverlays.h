// Joins the overlay collections to a map component: the component's readiness, script
// runner, answer slots, hovered item, map type and click wait serve the collections,
// and the collections' page-build statements run pipelined through the component.
#pragma once

#include "map/TGoMapsOverlayHook.h"
#include "map/overlays/TMapOverlays.h"

#include <functional>

class TGoMaps;

class TGoMapsOverlays : public TOverlayOwner, public TGoMapsOverlayHook
{
public:
    explicit TGoMapsOverlays(TGoMaps *map);

    TMapOverlays &Overlays() { return fOverlays; }

    // Runs the statements that create every overlay in a page being built.
    void CreateOverlays() override;
    // The component's decoder hands an overlay's callback here (see TMapOverlays::Route).
    bool Route(const QString &item, const QString &action, const QString &p1, const QString &p2,
               const QString &p3, const QString &p4) override;
    bool RouteRightClick(int x, int y) override;
    bool HideEarthIncompatibleMarkers() override;

    // Receives every overlay event.
    std::function<void(const TOverlayEvent &)> OnOverlayEvent;

    bool MapReady() const override;
    void ExecJScript(const QString &script) override;
    void BeginStatementBatch() override;
    void EndStatementBatch() override;
    QString NewItemName(const QString &prefix) override;
    bool EarthView() const override;
    void WaitWithMessages(int ms) override;
    void SetReturnStatus(int status) override;
    int ReturnStatus() const override;
    double ReturnArea() const override;
    TBounds ReturnBounds() const override;
    void SetReturnDirectionStatus(int status) override;
    int ReturnDirectionStatus() const override;
    void SetHoveredItem(const QString &name) override;
    void RaiseOverlayEvent(const TOverlayEvent &event) override;

private:
    TGoMaps *fMap;
    TMapOverlays fOverlays{this};
};
