// What GeoXML layers need from the map component beyond the overlay owner: statements
// for the Earth view and the load event.
#pragma once

#include <QString>

class TGeoXML;

class TGeoXMLsHost
{
public:
    virtual ~TGeoXMLsHost() = default;

    // Runs a statement through the Earth wrapper.
    virtual void ExecEarthScript(const QString &script) = 0;
    // OnGeoXMLLoad with the layer and its position.
    virtual void RaiseGeoXMLLoad(TGeoXML *sender, int index) = 0;
};
