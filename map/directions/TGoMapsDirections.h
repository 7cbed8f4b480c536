// Joins the directions and GeoXML layers to a map component: creates both collections on
// the component's overlay owner, registers them for the page build, the name checks and
// the message routing, and serves them the component's base country, direction status
// slot with its bounded wait, Earth statements, events and route optimiser.
#pragma once

#include "map/directions/TDirections.h"
#include "map/geoxml/TGeoXMLs.h"

class TGoMaps;

class TGoMapsDirections : public TDirectionsHost, public TGeoXMLsHost
{
public:
    explicit TGoMapsDirections(TGoMaps *map);
    ~TGoMapsDirections() override;
    TGoMapsDirections(const TGoMapsDirections &) = delete;
    TGoMapsDirections &operator=(const TGoMapsDirections &) = delete;

    TDirections &Directions() { return fDirections; }
    TGeoXMLs &GeoXMLs() { return fGeoXMLs; }

    QString BaseCountryCode() const override;
    void SetDirectionStatus(int status) override;
    int DirectionStatus() const override;
    void WaitForDirectionStatus(int limitMs) override;
    void RaiseDirectionEvent(const TDirectionEvent &event) override;
    TTSP RouteOptimiser(const TWayPointsList &waypoints, TTravelMode travelMode, bool avoidHighways,
                        TTSPMode mode, bool roundTrip) override;
    void ExecEarthScript(const QString &script) override;
    void RaiseGeoXMLLoad(TGeoXML *sender, int index) override;

private:
    TGoMaps *fMap;
    TDirections fDirections;
    TGeoXMLs fGeoXMLs;
};
