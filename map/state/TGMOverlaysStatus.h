// The overlay sections of the map-state file: markers with their icons, polygons and
// polylines with their vertices, circles and text labels. Items are written one element
// each, in collection order; reading empties the collection and adds one item per element,
// taken by position, with its fields found by name.
#pragma once

class TGMXmlNode;
class TGMXmlNodeList;
class TMarkers;
class TPolygons;
class TPolylines;
class TCircles;
class TTextLabels;

namespace TGMOverlaysStatus {

void WriteMarkers(TGMXmlNodeList &nodes, const TMarkers &markers);
void WritePolygons(TGMXmlNodeList &nodes, const TPolygons &polygons);
void WritePolylines(TGMXmlNodeList &nodes, const TPolylines &polylines);
void WriteCircles(TGMXmlNodeList &nodes, const TCircles &circles);
// "markerlinked" is the linked marker's position in `markers`, or −1.
void WriteTextLabels(TGMXmlNodeList &nodes, const TTextLabels &labels, const TMarkers &markers);

// Throw TGMStatusError at the first missing or unreadable field; the items read before it
// stay. `withZIndex`: the file has the markers' "zindex".
void ReadMarkers(const TGMXmlNode &section, TMarkers &markers, bool withZIndex);
void ReadPolygons(const TGMXmlNode &section, TPolygons &polygons);
void ReadPolylines(const TGMXmlNode &section, TPolylines &polylines);
void ReadCircles(const TGMXmlNode &section, TCircles &circles);
// A label whose "markerlinked" is a position in `markers` (already read) is linked to it.
void ReadTextLabels(const TGMXmlNode &section, TTextLabels &labels, TMarkers &markers);

} // namespace TGMOverlaysStatus
