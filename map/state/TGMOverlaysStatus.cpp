// Overlay sections of the map-state file. Loaded items are set through their setters on a
// map that is not ready, so they only store (with the setters' range rules); icons and
// marker-manager settings are read into free copies and assigned in one step, so a marker
// is not re-created once per field.
#include "map/state/TGMOverlaysStatus.h"

#include "map/overlays/TCircle.h"
#include "map/overlays/TMarkers.h"
#include "map/overlays/TPoly.h"
#include "map/overlays/TTextLabel.h"
#include "map/state/TGMStatusFields.h"
#include "map/xml/TGMXmlNode.h"
#include "map/xml/TGMXmlNodeList.h"

using namespace TGMStatusFields;

namespace TGMOverlaysStatus {

namespace {

// The file's icon type codes are in alphabetical order of the names.
constexpr TIconType kIconTypeByCode[] = {itColorful, itCustom, itDefault, itFlat, itLabeled};

// Finds the type's position in kIconTypeByCode by a linear search; for example, itFlat gives 3. A
// type not in the table gives 2, the code of itDefault. The bound 5 is the table's size.
int IconTypeCode(TIconType type)
{
    for (int code = 0; code < 5; ++code)
        if (kIconTypeByCode[code] == type)
            return code;
    return 2;
}

// The writers below call Open and Close in pairs around each element's fields.
void Open(TGMXmlNodeList &nodes, const char *name)
{
    nodes.AddOpenTag(QLatin1String(name));
}

void Close(TGMXmlNodeList &nodes)
{
    nodes.AddCloseTag();
}

// Deletes every item, from the last to the first.
void Empty(TOverlayCollection &collection)
{
    // Going down from the last index keeps every index still to visit valid while items are
    // deleted.
    for (int i = collection.Count() - 1; i >= 0; --i)
        collection.Delete(i);
}

// Calls `read` for each child element of the section, by position.
template <class F> void EachItem(const TGMXmlNode &section, F read)
{
    // Every child is taken, whatever its name; the section's children are the items themselves.
    const TGMXmlNodeList &items = section.Children();
    for (int i = 0; i < items.Count(); ++i)
        read(*items.Items(i));
}

void WriteVertices(TGMXmlNodeList &nodes, const TVertexs &vertices)
{
    Open(nodes, "vertices");
    // One "vertex" per point, in list order, inside a single "vertices" element.
    for (int i = 0; i < vertices.Count(); ++i) {
        const TVertex *v = vertices.Items(i);
        Open(nodes, "vertex");
        WriteFloat(nodes, "latitude", v->Latitude());
        WriteFloat(nodes, "longitude", v->Longitude());
        Close(nodes);
    }
    Close(nodes);
}

// Appends the vertices in file order.
void ReadVertices(const TGMXmlNode &vertices, TVertexs &list)
{
    // Each child's latitude and longitude go into one Add call, in file order. Nothing is cleared
    // first, so the points go after any the list already holds.
    EachItem(vertices, [&](const TGMXmlNode &v) {
        list.Add(ReadFloat(v, "latitude"), ReadFloat(v, "longitude"));
    });
}

void WriteIcon(TGMXmlNodeList &nodes, const TMarkerIcon &icon)
{
    Open(nodes, "markericon");
    WriteText(nodes, "caption", icon.Caption());
    WriteColor(nodes, "color", icon.Color());
    WriteColor(nodes, "colorcorner", icon.ColorCorner());
    WriteColor(nodes, "colorlabel", icon.ColorLabel());
    WriteColor(nodes, "colorshadow", icon.ColorShadow());
    WriteColor(nodes, "colorstar", icon.ColorStar());
    WriteColor(nodes, "colorstarstroke", icon.ColorStarStroke());
    WriteColor(nodes, "colorstroke", icon.ColorStroke());
    WriteInt(nodes, "customanchor_x", icon.CustomAnchorX());
    WriteInt(nodes, "customanchor_y", icon.CustomAnchorY());
    WriteInt(nodes, "custominfowindowanchor_x", icon.CustomInfoWindowAnchorX());
    WriteInt(nodes, "custominfowindowanchor_y", icon.CustomInfoWindowAnchorY());
    WriteInt(nodes, "flatshape", icon.FlatShape());
    WriteInt(nodes, "height", icon.Height());
    // The code from IconTypeCode is stored, not the enum's own value.
    WriteInt(nodes, "icontype", IconTypeCode(icon.IconType()));
    WriteText(nodes, "imageurl", icon.ImageURL());
    WriteInt(nodes, "labelsize", icon.LabelSize());
    WriteBool(nodes, "showstar", icon.ShowStar());
    WriteInt(nodes, "width", icon.Width());
    Close(nodes);
}

// Reads into `icon`, a free copy whose setters only store.
void ReadIcon(const TGMXmlNode &e, TMarkerIcon &icon)
{
    // Fields are set in the order WriteIcon writes them; an error at any field leaves the earlier
    // ones set on the copy.
    icon.SetCaption(ReadText(e, "caption"));
    icon.SetColor(ReadColor(e, "color"));
    icon.SetColorCorner(ReadColor(e, "colorcorner"));
    icon.SetColorLabel(ReadColor(e, "colorlabel"));
    icon.SetColorShadow(ReadColor(e, "colorshadow"));
    icon.SetColorStar(ReadColor(e, "colorstar"));
    icon.SetColorStarStroke(ReadColor(e, "colorstarstroke"));
    icon.SetColorStroke(ReadColor(e, "colorstroke"));
    icon.SetCustomAnchorX(ReadInt(e, "customanchor_x"));
    icon.SetCustomAnchorY(ReadInt(e, "customanchor_y"));
    icon.SetCustomInfoWindowAnchorX(ReadInt(e, "custominfowindowanchor_x"));
    icon.SetCustomInfoWindowAnchorY(ReadInt(e, "custominfowindowanchor_y"));
    // ReadEnum works on a TIconFlatType variable, so the current shape is copied out, passed with
    // iftRectangle as its bound, and set back.
    TIconFlatType shape = icon.FlatShape();
    ReadEnum(e, "flatshape", iftRectangle, shape);
    icon.SetFlatShape(shape);
    icon.SetHeight(ReadInt(e, "height"));
    // A code outside 0..4, for example 7, leaves the icon type as the copy had it, which is the
    // marker's own type.
    const int type = ReadInt(e, "icontype");
    if (type >= 0 && type < 5)
        icon.SetIconType(kIconTypeByCode[type]);
    icon.SetImageURL(ReadText(e, "imageurl"));
    icon.SetLabelSize(ReadInt(e, "labelsize"));
    icon.SetShowStar(ReadBool(e, "showstar"));
    icon.SetWidth(ReadInt(e, "width"));
}

} // namespace

// Markers are written in collection order, which is the position that "markerlinked" in text
// labels refers to.
void WriteMarkers(TGMXmlNodeList &nodes, const TMarkers &markers)
{
    for (int i = 0; i < markers.Count(); ++i) {
        const TMarker *m = markers.Items(i);
        Open(nodes, "marker");
        WriteBool(nodes, "draggable", m->Draggable());
        WriteText(nodes, "infowindowtext", m->InfoWindowText());
        WriteFloat(nodes, "latitude", m->Latitude());
        WriteFloat(nodes, "longitude", m->Longitude());
        WriteInt(nodes, "zindex", m->zIndex());
        // The marker manager's three fields are written straight into the marker element, with no
        // child element of their own.
        WriteBool(nodes, "active", m->MarkerManager().Active());
        WriteInt(nodes, "maxzoom", m->MarkerManager().MaxZoom());
        WriteInt(nodes, "minzoom", m->MarkerManager().MinZoom());
        WriteBool(nodes, "show", m->Show());
        WriteIcon(nodes, m->Icon());
        Close(nodes);
    }
}

void ReadMarkers(const TGMXmlNode &section, TMarkers &markers, bool withZIndex)
{
    Empty(markers);
    EachItem(section, [&](const TGMXmlNode &e) {
        // Looked up before Add, so a marker without an icon element fails before an empty marker
        // is added.
        const TGMXmlNode &iconElement = Element(e, "markericon");
        TMarker *m = markers.Add();
        m->SetDraggable(ReadBool(e, "draggable"));
        m->SetInfoWindowText(ReadText(e, "infowindowtext"));
        m->SetLatitude(ReadFloat(e, "latitude"));
        m->SetLongitude(ReadFloat(e, "longitude"));
        // Only 1.1 files hold "zindex"; for a 1.0 file the marker keeps the zIndex it got from
        // Add.
        if (withZIndex)
            m->SetzIndex(ReadInt(e, "zindex"));
        // Assign is reached only after all three fields are read; a failure in one of them leaves
        // the marker's manager as it was created.
        TMarkerManager manager(nullptr);
        manager.SetActive(ReadBool(e, "active"));
        manager.SetMaxZoom(ReadInt(e, "maxzoom"));
        manager.SetMinZoom(ReadInt(e, "minzoom"));
        m->MarkerManager().Assign(manager);
        m->SetShow(ReadBool(e, "show"));
        // Seeded with the marker's own icon, so a field the file does not set, such as an unknown
        // icon type, keeps the marker's value.
        TMarkerIcon icon(nullptr);
        icon.Assign(m->Icon());
        // If a field fails, the fields read so far are still assigned to the marker before the
        // error goes on. Errors of any other type skip that step.
        try {
            ReadIcon(iconElement, icon);
        } catch (const TGMStatusError &) {
            m->Icon().Assign(icon);
            throw;
        }
        m->Icon().Assign(icon);
    });
}

// The vertices come after the style fields, inside the polygon element.
void WritePolygons(TGMXmlNodeList &nodes, const TPolygons &polygons)
{
    for (int i = 0; i < polygons.Count(); ++i) {
        const TPolygon *p = polygons.Items(i);
        Open(nodes, "polygon");
        WriteFloat(nodes, "fillopacity", p->FillOpacity());
        WriteBool(nodes, "show", p->Show());
        WriteFloat(nodes, "strokeopacity", p->StrokeOpacity());
        WriteInt(nodes, "strokeweight", p->StrokeWeight());
        WriteColor(nodes, "fillcolor", p->FillColor());
        WriteColor(nodes, "strokecolor", p->StrokeColor());
        WriteVertices(nodes, p->Vertexs());
        Close(nodes);
    }
}

void ReadPolygons(const TGMXmlNode &section, TPolygons &polygons)
{
    Empty(polygons);
    EachItem(section, [&](const TGMXmlNode &e) {
        // Looked up before Add, so a polygon without vertices fails before an empty polygon is
        // added.
        const TGMXmlNode &vertices = Element(e, "vertices");
        TPolygon *p = polygons.Add();
        p->SetFillOpacity(ReadFloat(e, "fillopacity"));
        p->SetShow(ReadBool(e, "show"));
        p->SetStrokeOpacity(ReadFloat(e, "strokeopacity"));
        p->SetStrokeWeight(ReadInt(e, "strokeweight"));
        p->SetFillColor(ReadColor(e, "fillcolor"));
        p->SetStrokeColor(ReadColor(e, "strokecolor"));
        ReadVertices(vertices, p->Vertexs());
    });
}

void WritePolylines(TGMXmlNodeList &nodes, const TPolylines &polylines)
{
    for (int i = 0; i < polylines.Count(); ++i) {
        const TPolyline *p = polylines.Items(i);
        Open(nodes, "polyline");
        WriteBool(nodes, "show", p->Show());
        WriteFloat(nodes, "strokeopacity", p->StrokeOpacity());
        WriteInt(nodes, "strokeweight", p->StrokeWeight());
        WriteColor(nodes, "strokecolor", p->StrokeColor());
        WriteVertices(nodes, p->Vertexs());
        Close(nodes);
    }
}

void ReadPolylines(const TGMXmlNode &section, TPolylines &polylines)
{
    Empty(polylines);
    EachItem(section, [&](const TGMXmlNode &e) {
        // Same lookup-before-Add order as for polygons, for the same reason.
        const TGMXmlNode &vertices = Element(e, "vertices");
        TPolyline *p = polylines.Add();
        p->SetShow(ReadBool(e, "show"));
        p->SetStrokeOpacity(ReadFloat(e, "strokeopacity"));
        p->SetStrokeWeight(ReadInt(e, "strokeweight"));
        p->SetStrokeColor(ReadColor(e, "strokecolor"));
        ReadVertices(vertices, p->Vertexs());
    });
}

void WriteCircles(TGMXmlNodeList &nodes, const TCircles &circles)
{
    for (int i = 0; i < circles.Count(); ++i) {
        const TCircle *c = circles.Items(i);
        Open(nodes, "circle");
        WriteFloat(nodes, "centerlatitude", c->CenterLatitude());
        WriteFloat(nodes, "centerlongitude", c->CenterLongitude());
        WriteColor(nodes, "fillcolor", c->FillColor());
        WriteFloat(nodes, "radius", c->Radius());
        WriteBool(nodes, "show", c->Show());
        WriteFloat(nodes, "strokeopacity", c->StrokeOpacity());
        WriteInt(nodes, "strokeweight", c->StrokeWeight());
        // Here "vertexs" is a single integer, not a list of points as in polygons and polylines.
        WriteInt(nodes, "vertexs", c->Vertexs());
        WriteColor(nodes, "strokecolor", c->StrokeColor());
        Close(nodes);
    }
}

void ReadCircles(const TGMXmlNode &section, TCircles &circles)
{
    Empty(circles);
    EachItem(section, [&](const TGMXmlNode &e) {
        TCircle *c = circles.Add();
        c->SetCenterLatitude(ReadFloat(e, "centerlatitude"));
        c->SetCenterLongitude(ReadFloat(e, "centerlongitude"));
        c->SetFillColor(ReadColor(e, "fillcolor"));
        c->SetRadius(ReadFloat(e, "radius"));
        c->SetShow(ReadBool(e, "show"));
        c->SetStrokeOpacity(ReadFloat(e, "strokeopacity"));
        c->SetStrokeWeight(ReadInt(e, "strokeweight"));
        c->SetVertexs(ReadInt(e, "vertexs"));
        c->SetStrokeColor(ReadColor(e, "strokecolor"));
    });
}

// Needs the markers collection only to turn each linked marker into its position.
void WriteTextLabels(TGMXmlNodeList &nodes, const TTextLabels &labels, const TMarkers &markers)
{
    for (int i = 0; i < labels.Count(); ++i) {
        const TTextLabel *l = labels.Items(i);
        Open(nodes, "textlabel");
        WriteBool(nodes, "show", l->Show());
        WriteInt(nodes, "height", l->Height());
        WriteInt(nodes, "width", l->Width());
        WriteText(nodes, "text", l->Text());
        WriteInt(nodes, "anchorpoint", l->AnchorPoint());
        WriteFloat(nodes, "fontsize", l->FontSize());
        WriteFloat(nodes, "latitude", l->Latitude());
        WriteFloat(nodes, "longitude", l->Longitude());
        WriteFloat(nodes, "opacity", l->Opacity());
        WriteInt(nodes, "stroke", l->Stroke());
        WriteInt(nodes, "strokeweight", l->StrokeWeight());
        WriteColor(nodes, "strokecolor", l->StrokeColor());
        WriteColor(nodes, "fillcolor", l->FillColor());
        // The linked marker's position from IndexOf, for example 2 for the third marker; -1 when
        // the label has no linked marker.
        WriteInt(nodes, "markerlinked",
                 l->LinkedMarker() ? markers.IndexOf(l->LinkedMarker()) : -1);
        Close(nodes);
    }
}

void ReadTextLabels(const TGMXmlNode &section, TTextLabels &labels, TMarkers &markers)
{
    Empty(labels);
    // Labels are emptied here but markers are not. Markers must already hold the markers read from
    // this file, so that the stored positions match.
    EachItem(section, [&](const TGMXmlNode &e) {
        TTextLabel *l = labels.Add();
        l->SetShow(ReadBool(e, "show"));
        l->SetHeight(ReadInt(e, "height"));
        l->SetWidth(ReadInt(e, "width"));
        l->SetText(ReadText(e, "text"));
        // Same copy-out, ReadEnum and set-back pattern as the icon shape, with laCenter as the
        // bound.
        TLabelAnchor anchor = l->AnchorPoint();
        ReadEnum(e, "anchorpoint", laCenter, anchor);
        l->SetAnchorPoint(anchor);
        l->SetFontSize(ReadFloat(e, "fontsize"));
        l->SetLatitude(ReadFloat(e, "latitude"));
        l->SetLongitude(ReadFloat(e, "longitude"));
        l->SetOpacity(ReadFloat(e, "opacity"));
        TLabelBorder stroke = l->Stroke();
        // lbOnlySelected is the bound ReadEnum gets for the border kind.
        ReadEnum(e, "stroke", lbOnlySelected, stroke);
        l->SetStroke(stroke);
        l->SetStrokeWeight(ReadInt(e, "strokeweight"));
        l->SetStrokeColor(ReadColor(e, "strokecolor"));
        l->SetFillColor(ReadColor(e, "fillcolor"));
        // -1, or any position past the markers (for example 5 with five markers), leaves the label
        // unlinked. Otherwise the marker links the label through LinkTextLabel.
        const int linked = ReadInt(e, "markerlinked");
        if (linked >= 0 && linked < markers.Count())
            markers.Items(linked)->LinkTextLabel(l, true);
    });
}

} // namespace TGMOverlaysStatus
