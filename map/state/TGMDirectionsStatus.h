// The directions and GeoXML sections of the map-state file: one element per direction (its
// flags, its stops as one text of lines and its line style) and per GeoXML layer (shown,
// address, kind). Reading empties the collection first and takes the elements by position.
#pragma once

class TGMXmlNode;
class TGMXmlNodeList;
class TDirections;
class TGeoXMLs;

namespace TGMDirectionsStatus {

void WriteDirections(TGMXmlNodeList &nodes, const TDirections &directions);
void WriteGeoXMLs(TGMXmlNodeList &nodes, const TGeoXMLs &geoxmls);

// Throw TGMStatusError at the first missing or unreadable field; the items read before it
// stay.
void ReadDirections(const TGMXmlNode &section, TDirections &directions);
void ReadGeoXMLs(const TGMXmlNode &section, TGeoXMLs &geoxmls);

} // namespace TGMDirectionsStatus
