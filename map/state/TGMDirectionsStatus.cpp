// Directions and GeoXML sections of the map-state file.
#include "map/state/TGMDirectionsStatus.h"

#include "map/directions/TDirections.h"
#include "map/geoxml/TGeoXMLs.h"
#include "map/state/TGMStatusFields.h"
#include "map/xml/TGMXmlNode.h"
#include "map/xml/TGMXmlNodeList.h"

#include <QRegularExpression>

using namespace TGMStatusFields;

namespace TGMDirectionsStatus {

namespace {

// Deletes by index from the last item down, so every index still to visit stays in range as items
// go. With three items it deletes 2, 1, then 0; going up from 0 would skip items as the later ones
// move down.
void Empty(TOverlayCollection &collection)
{
    for (int i = collection.Count() - 1; i >= 0; --i)
        collection.Delete(i);
}

// The lines of a text: split at CR LF, CR or LF; a final line break adds no empty line.
QStringList Lines(const QString &text)
{
    // QString::split on an empty text gives one empty line, so an empty text is answered with no
    // lines. An empty "routes" field therefore reads back as no routes.
    if (text.isEmpty())
        return {};
    // CR LF is tried first in the alternation, so "a\r\nb" splits into "a" and "b". With "\r"
    // first, it would also yield an empty line between them.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    // Drops only one empty last line: "a\r\nb\r\n" gives "a" and "b". The list cannot be empty
    // here, since the text was not.
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void WriteDirections(TGMXmlNodeList &nodes, const TDirections &directions)
{
    for (int i = 0; i < directions.Count(); ++i) {
        const TDirection *d = directions.Items(i);
        nodes.AddOpenTag(QStringLiteral("direction"));
        WriteBool(nodes, "show", d->Show());
        WriteBool(nodes, "draggabledrivingdirections", d->DraggableDrivingDirections());
        WriteBool(nodes, "avoidhighways", d->AvoidHighways());
        WriteBool(nodes, "showmarkers", d->ShowMarkers());
        // Routes are stored as one text joined with CR LF, which Lines splits back into the same
        // list.
        WriteText(nodes, "routes", d->Routes().join(QStringLiteral("\r\n")));
        nodes.AddOpenTag(QStringLiteral("directionpolyline"));
        WriteColor(nodes, "strokecolor", d->DirectionPolyline().StrokeColor());
        WriteFloat(nodes, "strokeopacity", d->DirectionPolyline().StrokeOpacity());
        WriteInt(nodes, "strokeweight", d->DirectionPolyline().StrokeWeight());
        nodes.AddCloseTag();
        nodes.AddCloseTag();
    }
}

void ReadDirections(const TGMXmlNode &section, TDirections &directions)
{
    Empty(directions);
    const TGMXmlNodeList &items = section.Children();
    for (int i = 0; i < items.Count(); ++i) {
        const TGMXmlNode &e = *items.Items(i);
        // Looked up before Add, so a direction without its line style fails before an empty
        // direction is added.
        const TGMXmlNode &line = Element(e, "directionpolyline");
        TDirection *d = directions.Add();
        d->SetShow(ReadBool(e, "show"));
        d->SetDraggableDrivingDirections(ReadBool(e, "draggabledrivingdirections"));
        d->SetAvoidHighways(ReadBool(e, "avoidhighways"));
        d->SetShowMarkers(ReadBool(e, "showmarkers"));
        d->SetRoutes(Lines(ReadText(e, "routes")));
        // The style is handed over by one call after all three fields are read. A failure in one
        // of them leaves the direction with the style it was created with.
        TDirectionPolyline style;
        style.SetStrokeColor(ReadColor(line, "strokecolor"));
        style.SetStrokeOpacity(ReadFloat(line, "strokeopacity"));
        style.SetStrokeWeight(ReadInt(line, "strokeweight"));
        d->SetDirectionPolyline(style);
    }
}

void WriteGeoXMLs(TGMXmlNodeList &nodes, const TGeoXMLs &geoxmls)
{
    for (int i = 0; i < geoxmls.Count(); ++i) {
        const TGeoXML *g = geoxmls.Items(i);
        nodes.AddOpenTag(QStringLiteral("geoxml"));
        WriteBool(nodes, "show", g->Show());
        WriteText(nodes, "url", g->URL());
        WriteInt(nodes, "xmltype", g->XMLType());
        nodes.AddCloseTag();
    }
}

void ReadGeoXMLs(const TGMXmlNode &section, TGeoXMLs &geoxmls)
{
    Empty(geoxmls);
    const TGMXmlNodeList &items = section.Children();
    for (int i = 0; i < items.Count(); ++i) {
        const TGMXmlNode &e = *items.Items(i);
        TGeoXML *g = geoxmls.Add();
        g->SetShow(ReadBool(e, "show"));
        g->SetURL(ReadText(e, "url"));
        // ReadEnum works on a TXMLType variable, so the current kind is copied out, passed with
        // xtLocal as its bound, and set back.
        TXMLType type = g->XMLType();
        ReadEnum(e, "xmltype", xtLocal, type);
        g->SetXMLType(type);
    }
}

} // namespace TGMDirectionsStatus
