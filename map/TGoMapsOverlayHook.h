// Where the overlay collections plug into the map component: the page build asks them
// to create their page objects, and the decoder hands them every message whose item is
// not one of the component's own words, and the right clicks over an overlay.
#pragma once

#include <QString>

class TGoMapsOverlayHook
{
public:
    virtual ~TGoMapsOverlayHook() = default;

    // Writes the statements that create every overlay in the page being built.
    virtual void CreateOverlays() = 0;
    // A page message about an overlay (its script name as item); false when unknown.
    virtual bool Route(const QString &item, const QString &action, const QString &param1,
                       const QString &param2, const QString &param3, const QString &param4)
        = 0;
    // A right click at X, Y while the mouse is over the overlay named by HoveredItem.
    virtual bool RouteRightClick(int x, int y) = 0;
    // Before the switch to the Earth view: hides the markers it cannot draw; true when
    // any was hidden.
    virtual bool HideEarthIncompatibleMarkers() { return false; }
};
