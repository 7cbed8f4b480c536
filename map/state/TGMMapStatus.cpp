// Save and load of the map-state file: the document's frame ("map", "filedata" with the
// software name and version) and the order of its sections, the version rules of reading,
// and the map's readiness around a load.
#include "map/state/TGMMapStatus.h"

#include "map/TGoMaps.h"
#include "map/directions/TDirections.h"
#include "map/geoxml/TGeoXMLs.h"
#include "map/overlays/TMapOverlays.h"
#include "map/state/TGMDirectionsStatus.h"
#include "map/state/TGMOverlaysStatus.h"
#include "map/state/TGMSettingsStatus.h"
#include "map/state/TGMStatusFields.h"
#include "map/xml/TGMXml.h"
#include "map/xml/TGMXmlNode.h"

#include <exception>

using namespace TGMStatusFields;
using namespace TGMSettingsStatus;
using namespace TGMOverlaysStatus;
using namespace TGMDirectionsStatus;

namespace {

// Written as "software" in "filedata"; Read rejects any file whose "software" is another text.
const QLatin1String kSoftware("TGoMaps");

// Every node that body adds lands between the open and close tag, as children of the named
// element.
template <class F> void Section(TGMXmlNodeList &nodes, const char *name, F body)
{
    nodes.AddOpenTag(QLatin1String(name));
    body();
    nodes.AddCloseTag();
}

} // namespace

namespace {

// The component's directions and GeoXML layers (created on first use).
TDirections *DirectionsOf(TGoMaps &map)
{
    return map.Directions();
}

TGeoXMLs *GeoXMLsOf(TGoMaps &map)
{
    return map.GeoXMLs();
}

} // namespace

TGMMapStatus::TGMMapStatus(TGoMaps &map)
    : fMap(map)
{}

// The node list is cleared first, so a reused TGMXml holds only this state. "filedata" must stay
// the first child of "map", because Read takes it by position; the other sections are found by
// name.
void TGMMapStatus::Write(TGMXml &xml) const
{
    TMapOverlays &overlays = fMap.Overlays();
    TGMXmlNodeList &nodes = xml.Nodes();
    nodes.Clear();
    nodes.AddOpenTag(QStringLiteral("map"));
    Section(nodes, "filedata", [&] {
        WriteText(nodes, "software", kSoftware);
        WriteFloat(nodes, "version", Version);
    });
    Section(nodes, "mapsettings", [&] { WriteMapSettings(nodes, *fMap.MapSettings()); });
    Section(nodes, "mapconnection", [&] { WriteMapConnection(nodes, *fMap.MapConnection()); });
    Section(nodes, "mapcontrols", [&] { WriteMapControls(nodes, *fMap.MapControls()); });
    Section(nodes, "mapstreetview", [&] { WriteMapStreetView(nodes, *fMap.MapStreetView()); });
    Section(nodes, "gelayers", [&] { WriteGELayers(nodes, *fMap.GELayers()); });
    Section(nodes, "gecontrols", [&] { WriteGEControls(nodes, *fMap.GEControls()); });
    Section(nodes, "markers", [&] { WriteMarkers(nodes, overlays.Markers()); });
    Section(nodes, "polygons", [&] { WritePolygons(nodes, overlays.Polygons()); });
    Section(nodes, "polylines", [&] { WritePolylines(nodes, overlays.Polylines()); });
    Section(nodes, "circles", [&] { WriteCircles(nodes, overlays.Circles()); });
    // The element is written even when there is no collection, so Read still finds a "directions"
    // section.
    Section(nodes, "directions", [&] {
        if (const TDirections *directions = DirectionsOf(fMap))
            WriteDirections(nodes, *directions);
    });
    // Each label's "markerlinked" is a position in the markers written above. Read reads markers
    // before labels, so those positions match.
    Section(nodes, "textlabels",
            [&] { WriteTextLabels(nodes, overlays.TextLabels(), overlays.Markers()); });
    Section(nodes, "geoxmls", [&] {
        if (const TGeoXMLs *geoxmls = GeoXMLsOf(fMap))
            WriteGeoXMLs(nodes, *geoxmls);
    });
    nodes.AddCloseTag();
}

void TGMMapStatus::Read(const TGMXml &xml)
{
    TMapOverlays &overlays = fMap.Overlays();
    const TGMXmlNode *root = xml.Nodes().Root();
    if (!root || root->Children().Count() == 0)
        throw TGMStatusError("the document has no \"filedata\" element");
    // The first child is taken as "filedata" without checking its name.
    const TGMXmlNode &filedata = *root->Children().Root();
    const QString software = ReadText(filedata, "software");
    if (software != kSoftware)
        throw TGMStatusError(QStringLiteral("the file was written by \"%1\", not by TGoMaps")
                                 .arg(software)
                                 .toStdString());
    const double version = ReadFloat(filedata, "version");
    // A 1.0 file gives v11 false: map settings are read without the Earth mode and markers without
    // "zindex". The Earth layers, Earth controls and GeoXML sections are skipped and keep their
    // current values. A version below 1 reads nothing and raises no error.
    const bool v11 = version >= Version;
    auto section = [root](const char *name) -> const TGMXmlNode & { return Element(*root, name); };

    if (version >= 1) {
        ReadMapSettings(section("mapsettings"), *fMap.MapSettings(), v11);
        ReadMapConnection(section("mapconnection"), *fMap.MapConnection());
        ReadMapControls(section("mapcontrols"), *fMap.MapControls());
        ReadMapStreetView(section("mapstreetview"), *fMap.MapStreetView());
        ReadMarkers(section("markers"), overlays.Markers(), v11);
        ReadPolygons(section("polygons"), overlays.Polygons());
        ReadPolylines(section("polylines"), overlays.Polylines());
        ReadCircles(section("circles"), overlays.Circles());
        // The section is looked up before the null test, so a file without it fails even when
        // there is no collection.
        const TGMXmlNode &directions = section("directions");
        if (TDirections *collection = DirectionsOf(fMap))
            ReadDirections(directions, *collection);
        ReadTextLabels(section("textlabels"), overlays.TextLabels(), overlays.Markers());
    }
    if (v11) {
        ReadGELayers(section("gelayers"), *fMap.GELayers());
        ReadGEControls(section("gecontrols"), *fMap.GEControls());
        const TGMXmlNode &geoxmls = section("geoxmls");
        if (TGeoXMLs *collection = GeoXMLsOf(fMap))
            ReadGeoXMLs(geoxmls, *collection);
    }
}

// Every failure of a save or a load is its result (false) with the reason in LastError.
bool TGMMapStatus::Save(const QString &fileName)
{
    fLastError.clear();
    try {
        TGMXml xml;
        Write(xml);
        xml.SaveToFile(fileName);
        return true;
    } catch (const std::exception &e) {
        fLastError = QString::fromStdString(e.what());
    }
    return false;
}

bool TGMMapStatus::Load(const QString &fileName)
{
    fLastError.clear();
    // No statement may reach the old page while the collections are replaced.
    const bool wasReady = TGoMaps::MapReady;
    // wasReady keeps the earlier state, so only a map that was showing is rebuilt at the end.
    TGoMaps::MapReady = false;
    // Stays false when any caught error leaves the try block early.
    bool read = false;
    try {
        TGMXml xml;
        xml.LoadFromFile(fileName);
        Read(xml);
        read = true;
    } catch (const std::exception &e) {
        fLastError = QString::fromStdString(e.what());
    }
    // Placed after the try block, so the rebuild follows a failed read as well as a good one. It
    // is called with an empty text.
    if (wasReady)
        fMap.UpdateMap(QString());
    return read;
}
