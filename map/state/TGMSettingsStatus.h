// The settings sections of the map-state file: map settings, connection, controls with the
// drag-zoom and map-type options, street view, Earth layers and Earth controls. Each is
// written as the children of the list's current node and read from a section element
// straight into the option object's fields (no setters: the map is rebuilt afterwards).
#pragma once

class TGMXmlNode;
class TGMXmlNodeList;
class TMapSettings;
class TMapConnection;
class TMapControls;
class TMapStreetView;
class TGELayers;
class TGEControls;

namespace TGMSettingsStatus {

void WriteMapSettings(TGMXmlNodeList &nodes, const TMapSettings &settings);
void WriteMapConnection(TGMXmlNodeList &nodes, const TMapConnection &connection);
void WriteMapControls(TGMXmlNodeList &nodes, const TMapControls &controls);
void WriteMapStreetView(TGMXmlNodeList &nodes, const TMapStreetView &streetView);
void WriteGELayers(TGMXmlNodeList &nodes, const TGELayers &layers);
void WriteGEControls(TGMXmlNodeList &nodes, const TGEControls &controls);

// Throw TGMStatusError at the first missing or unreadable field; the fields read before it
// keep their new values. `withEarthMode`: the file has "useearthcompatibilymode".
void ReadMapSettings(const TGMXmlNode &section, TMapSettings &settings, bool withEarthMode);
void ReadMapConnection(const TGMXmlNode &section, TMapConnection &connection);
void ReadMapControls(const TGMXmlNode &section, TMapControls &controls);
void ReadMapStreetView(const TGMXmlNode &section, TMapStreetView &streetView);
void ReadGELayers(const TGMXmlNode &section, TGELayers &layers);
void ReadGEControls(const TGMXmlNode &section, TGEControls &controls);

} // namespace TGMSettingsStatus
