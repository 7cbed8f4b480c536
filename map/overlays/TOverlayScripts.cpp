// Creation statements of markers, polygons, polylines, circles and text labels. Built
// with string builders: a page build writes some 17 MB of them for 10 000 markers.
#define QT_USE_QSTRINGBUILDER
#include "map/overlays/TOverlayScripts.h"

#include "map/TGMFunctions.h"
#include "map/overlays/TCircle.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TPoly.h"
#include "map/overlays/TTextLabel.h"

#include <cmath>
#include <numbers>

namespace {

// Separator appended after most generated statements.
const QString CRLF = QStringLiteral("\r\n");

// A JavaScript string literal of the colour: a double-quoted # followed by ColorToJS's text.
QString Hex(int color)
{
    return QStringLiteral("\"#") + ColorToJS(color) + QLatin1Char('"');
}

QString Num(int value)
{
    return QString::number(value);
}

// For example Listener("m1", "click", "function()", "x;") yields GEvent.addListener(m1, "click",
// function() {x;});
QString Listener(const QString &name, const QString &event, const QString &function,
                 const QString &body)
{
    return QStringLiteral("GEvent.addListener(") + name + QStringLiteral(", \"") + event
           + QStringLiteral("\", ") + function + QStringLiteral(" {") + body
           + QStringLiteral("});");
}

// The page calls back into the host by the item's name and an action; params must supply exactly
// the four remaining arguments, as NoParams, Corners with fillers, or coordinate expressions do.
QString Report(const QString &name, const QString &action, const QString &params)
{
    return QStringLiteral("external.DecodeJScript('") + name + QStringLiteral("', '") + action
           + QStringLiteral("', ") + params + QStringLiteral(");");
}

const QString NoParams = QStringLiteral("'', '', '', ''");

// Mode 1 always adds, mode 2 adds only shown items, and any other mode (such as 0) never adds:
// Added(2, false) is false, Added(1, false) true.
bool Added(int addMode, bool show)
{
    return addMode == 1 || (addMode == 2 && show);
}

// Click (only with a position) and mouse listeners of polygons, polylines and circles.
QString ShapeListeners(const QString &name, const QString &mouseFunction)
{
    // The click is reported only when the event carries a position, so clicks without one are
    // ignored.
    return Listener(name, QStringLiteral("click"), QStringLiteral("function(overlaylatlng)"),
                    QStringLiteral("if(overlaylatlng){")
                        + Report(name, QStringLiteral("click"), NoParams) + QLatin1Char('}'))
           + Listener(name, QStringLiteral("mouseover"), mouseFunction,
                      Report(name, QStringLiteral("mouseover"), NoParams))
           + Listener(name, QStringLiteral("mouseout"), mouseFunction,
                      Report(name, QStringLiteral("mouseout"), NoParams));
}

// A string expression lat|lng of one bounds corner, each to 15 decimals, e.g.
// polbounds.getNorthEast().lat().toFixed(15)+'|'+polbounds.getNorthEast().lng().toFixed(15).
QString CornerPair(const QString &variable, const QString &corner)
{
    return variable + QStringLiteral(".get") + corner + QStringLiteral("().lat().toFixed(15)+'|'+")
           + variable + QStringLiteral(".get") + corner + QStringLiteral("().lng().toFixed(15)");
}

// Two comma-separated arguments, north-east first and south-west second, which fill two of
// Report's four slots.
QString Corners(const QString &variable)
{
    return CornerPair(variable, QStringLiteral("NorthEast")) + QStringLiteral(", ")
           + CornerPair(variable, QStringLiteral("SouthWest"));
}

// Declares <name>icon, which MarkerScript then passes as the marker's icon, so it must be emitted
// before the marker.
QString MarkerIconScript(const TMarker &m)
{
    const TMarkerIcon &i = m.Icon();
    const QString icon = QStringLiteral("var ") + m.Name() + QStringLiteral("icon");
    switch (i.IconType()) {
    case itColorful:
        return icon + QStringLiteral(" = MapIconMaker.createMarkerIcon({width: ") + Num(i.Width())
               + QStringLiteral(", height: ") + Num(i.Height()) + QStringLiteral(", primaryColor: ")
               + Hex(i.Color()) + QStringLiteral(", cornerColor: ") + Hex(i.ColorCorner())
               + QStringLiteral(", strokeColor: ") + Hex(i.ColorStroke()) + QStringLiteral("});")
               + CRLF;
    case itFlat:
        return icon + QStringLiteral(" = MapIconMaker.createFlatIcon({width: ") + Num(i.Width())
               + QStringLiteral(", height: ") + Num(i.Height()) + QStringLiteral(", primaryColor: ")
               + Hex(i.Color()) + QStringLiteral(", cornerColor: ") + Hex(i.ColorCorner())
               + QStringLiteral(", shadowColor: ") + Hex(i.ColorShadow())
               + QStringLiteral(", labelColor: ") + Hex(i.ColorLabel())
               + QStringLiteral(", strokeColor: ") + Hex(i.ColorStroke())
               + QStringLiteral(", labelSize: ") + Num(i.LabelSize())
               + QStringLiteral(", label: \"") + QuotedTextToJS(i.Caption())
               + QStringLiteral("\", shape: \"")
               + (i.FlatShape() == iftCircle ? QStringLiteral("circle")
                                             : QStringLiteral("roundrect"))
               + QStringLiteral("\"});") + CRLF;
    case itLabeled:
        return icon + QStringLiteral(" = MapIconMaker.createLabeledMarkerIcon({addStar: ")
               + (i.ShowStar() ? QStringLiteral("true") : QStringLiteral("false"))
               + QStringLiteral(", width: ") + Num(i.Width()) + QStringLiteral(", height: ")
               + Num(i.Height()) + QStringLiteral(", primaryColor: ") + Hex(i.Color())
               + QStringLiteral(", strokeColor: ") + Hex(i.ColorStroke())
               + QStringLiteral(", labelSize: ") + Num(i.LabelSize())
               + QStringLiteral(", label: \"") + QuotedTextToJS(i.Caption())
               + QStringLiteral("\", starPrimaryColor: ") + Hex(i.ColorStar())
               + QStringLiteral(", starStrokeColor: ") + Hex(i.ColorStarStroke())
               + QStringLiteral("});") + CRLF;
    case itCustom:
        // A custom icon without an image URL falls through to the default icon below.
        if (!i.ImageURL().isEmpty()) {
            const QString n = m.Name() + QStringLiteral("icon");
            QString s = icon + QStringLiteral(" = new GIcon();") + CRLF + n
                        + QStringLiteral(".image = \"") + QuotedTextToJS(i.ImageURL())
                        + QStringLiteral("\";") + CRLF + n
                        + QStringLiteral(".iconAnchor = new GPoint(") + Num(i.CustomAnchorX())
                        + QStringLiteral(", ") + Num(i.CustomAnchorY()) + QStringLiteral(");")
                        + CRLF + n + QStringLiteral(".infoWindowAnchor = new GPoint(")
                        + Num(i.CustomInfoWindowAnchorX()) + QStringLiteral(", ")
                        + Num(i.CustomInfoWindowAnchorY()) + QStringLiteral(");") + CRLF;
            // The size is set only when both dimensions are positive, so 0 by 32 leaves the icon's
            // size unset.
            if (i.Width() > 0 && i.Height() > 0)
                s += n + QStringLiteral(".iconSize = new GSize(") + Num(i.Width())
                     + QStringLiteral(", ") + Num(i.Height()) + QStringLiteral(");") + CRLF;
            return s;
        }
        break;
    case itDefault:
        break;
    }
    return icon + QStringLiteral(" = new GIcon(G_DEFAULT_ICON);") + CRLF;
}

} // namespace

// clNoColor turns into the literal null rather than a colour string.
QString ScriptColor(int color)
{
    return color == clNoColor ? QStringLiteral("null") : Hex(color);
}

// Backslashes in TextToJS's output are doubled so each stays a literal backslash inside the
// single-quoted content literal of TextLabelScript.
QString SingleQuotedText(const QString &text)
{
    QString out = TextToJS(text);
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // The Unicode line and paragraph separators end a literal in older engines.
    out.replace(QChar(0x2028), QLatin1Char(' ')).replace(QChar(0x2029), QLatin1Char(' '));
    return out;
}

// Rounds to the nearest whole percent under the current rounding mode; with the default mode ties
// go to even, so 0.125 gives 12 and 0.25 gives 25.
int PercentOpacity(double opacity)
{
    return int(std::nearbyint(opacity * 100));
}

// The icon statements come first because the marker's options refer to <name>icon. declare only
// prefixes var; addMode goes through Added, except that a marker under an active marker manager is
// always handed to the manager and never added to the map directly.
QString MarkerScript(const TMarker &m, bool declare, int addMode)
{
    const QString n = m.Name();
    QString s = MarkerIconScript(m);
    s += (declare ? QStringLiteral("var ") : QString()) + n
         + QStringLiteral(" = new GMarker(new GLatLng(") + FloatToJS(m.Latitude())
         + QStringLiteral(" ,") + FloatToJS(m.Longitude()) + QStringLiteral("), {icon: ") + n
         + QStringLiteral("icon");
    if (!m.Hint().isEmpty())
        s += QStringLiteral(", title: \"") + QuotedTextToJS(m.Hint()) + QLatin1Char('"');
    if (m.Draggable())
        s += QStringLiteral(", draggable: true");
    s += QStringLiteral(", zIndexProcess:importanceMarkerOrder});") + CRLF;
    // The z-index is stored as the marker's importance after construction.
    s += n + QStringLiteral(".importance = ") + Num(m.zIndex()) + QLatin1Char(';') + CRLF;
    if (m.MarkerManager().Active())
        s += QStringLiteral("mmanager.addMarker(") + n + QStringLiteral(", ")
             + Num(m.MarkerManager().MinZoom()) + QStringLiteral(", ")
             + Num(m.MarkerManager().MaxZoom()) + QStringLiteral(");") + CRLF;
    else if (Added(addMode, m.Show()))
        s += QStringLiteral("map.addOverlay(") + n + QStringLiteral(");") + CRLF;

    const QString plain = QStringLiteral("function()");
    // crlf false keeps mouseover and mouseout on one line with the following dragstart listener.
    auto simple = [&](const QString &event, bool crlf) {
        s += Listener(n, event, plain, Report(n, event, NoParams));
        if (crlf)
            s += CRLF;
    };
    // Drag listeners store the new position in <name>coord and report its latitude and longitude
    // in the first two of the four slots.
    auto drag = [&](const QString &event) {
        const QString coord = n + QStringLiteral("coord");
        s += Listener(n, event, plain,
                      coord + QStringLiteral(" = ") + n + QStringLiteral(".getLatLng(); ")
                          + Report(n, event,
                                   coord + QStringLiteral(".lat(), ") + coord
                                       + QStringLiteral(".lng(), '', ''")))
             + CRLF;
    };
    simple(QStringLiteral("click"), true);
    simple(QStringLiteral("dblclick"), true);
    simple(QStringLiteral("mouseover"), false);
    simple(QStringLiteral("mouseout"), false);
    drag(QStringLiteral("dragstart"));
    drag(QStringLiteral("dragend"));
    simple(QStringLiteral("infowindowopen"), true);
    simple(QStringLiteral("infowindowclose"), true);
    return s;
}

// A JavaScript array of GLatLng points in vertex order; no vertices give [].
QString PointListScript(const TVertexs &vertexs, bool closeRing)
{
    QString s = QStringLiteral("[");
    auto point = [](const TVertex *v) -> QString {
        return QStringLiteral("new GLatLng(") + FloatToJS(v->Latitude()) + QLatin1Char(',')
               + FloatToJS(v->Longitude()) + QLatin1Char(')');
    };
    for (int i = 0; i < vertexs.Count(); ++i) {
        if (i > 0)
            s += QLatin1Char(',');
        s += point(vertexs.Items(i));
    }
    // A ring of three or more vertices is closed by repeating the first point unless the last
    // already equals it: A,B,C gives [A,B,C,A], A,B,C,A stays as is, and A,B is never closed.
    if (closeRing && vertexs.Count() > 2) {
        const TVertex *first = vertexs.Items(0);
        const TVertex *last = vertexs.Items(vertexs.Count() - 1);
        if (first->Latitude() != last->Latitude() || first->Longitude() != last->Longitude())
            s += QLatin1Char(',') + point(first);
    }
    return s + QLatin1Char(']');
}

// The options of a shape: great-circle edges, and the title a screen reader reads.
static QString PolyOptions(const TPoly &p)
{
    // Returns empty when neither option applies, so no options argument is written; geodesic with
    // title T gives , {geodesic:true, title:"T"}.
    QStringList options;
    if (p.Geodesic())
        options << QStringLiteral("geodesic:true");
    if (!p.Title().isEmpty())
        options << QStringLiteral("title:\"") + QuotedTextToJS(p.Title()) + QLatin1Char('"');
    if (options.isEmpty())
        return {};
    return QStringLiteral(", {") + options.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// GPolygon receives points, stroke colour, weight, stroke opacity, fill colour and fill opacity in
// that order, then the optional options object; the ring is closed.
QString PolygonScript(const TPolygon &p, bool declare, int addMode)
{
    const QString n = p.Name();
    QString s = (declare ? QStringLiteral("var ") : QString()) + n
                + QStringLiteral(" = new GPolygon(") + PointListScript(p.Vertexs(), true)
                + QStringLiteral(", ") + ScriptColor(p.StrokeColor()) + QStringLiteral(", ")
                + Num(p.StrokeWeight()) + QStringLiteral(", ") + FloatToJS(p.StrokeOpacity())
                + QStringLiteral(", ") + ScriptColor(p.FillColor()) + QStringLiteral(", ")
                + FloatToJS(p.FillOpacity());
    s += PolyOptions(p) + QStringLiteral(");") + CRLF;
    if (Added(addMode, p.Show()))
        s += QStringLiteral("map.addOverlay(") + n + QStringLiteral(");") + CRLF;
    return s + ShapeListeners(n, QStringLiteral("function(overlaylatlng)"));
}

// Like PolygonScript but with an open point list and no fill arguments.
QString PolylineScript(const TPolyline &p, bool declare, int addMode)
{
    const QString n = p.Name();
    QString s = (declare ? QStringLiteral("var ") : QString()) + n
                + QStringLiteral(" = new GPolyline(") + PointListScript(p.Vertexs(), false)
                + QStringLiteral(", ") + ScriptColor(p.StrokeColor()) + QStringLiteral(", ")
                + Num(p.StrokeWeight()) + QStringLiteral(", ") + FloatToJS(p.StrokeOpacity());
    s += PolyOptions(p) + QStringLiteral(");") + CRLF;
    if (Added(addMode, p.Show()))
        s += QStringLiteral("map.addOverlay(") + n + QStringLiteral(");") + CRLF;
    return s + ShapeListeners(n, QStringLiteral("function()"));
}

QString CirclePointsScript(double latitude, double longitude, double radiusKm, int sides)
{
    // a is the ellipsoid's equatorial radius in metres and f its inverse flattening, so e2 =
    // (2f-1)/f^2 is the eccentricity squared.
    constexpr double a = 6378137.0;
    constexpr double f = 298.257223563;
    const double pi = std::numbers::pi;
    const double e2 = (2 * f - 1) / (f * f);
    const double phi = latitude * pi / 180;
    const double w2 = 1 - e2 * std::sin(phi) * std::sin(phi);
    // mLat and mLng are metres per degree of latitude and longitude at this latitude (meridian and
    // prime-vertical radii times pi/180, the latter scaled by cos phi), so dividing metres by them
    // gives degree offsets.
    const double mLat = pi * a * (1 - e2) / (180 * std::pow(w2, 1.5));
    const double mLng = pi * a * std::cos(phi) / (180 * std::pow(w2, 0.5));
    const double r = radiusKm * 1000;
    QString s = QStringLiteral("[");
    // i runs to sides inclusive, giving sides+1 points whose last, at theta = 2pi, repeats the
    // first and closes the ring; sides 4 places points east, north, west, south and east again.
    for (int i = 0; i <= sides; ++i) {
        // theta = 2*pi*i/sides; sin(theta) drives the latitude offset and cos(theta) the longitude
        // offset.
        const double theta = i / (sides / 2.0) * pi;
        if (i > 0)
            s += QLatin1Char(',');
        s += QStringLiteral("new GLatLng(") + FloatToJS(latitude + std::sin(theta) * r / mLat)
             + QLatin1Char(',') + FloatToJS(longitude + std::cos(theta) * r / mLng)
             + QLatin1Char(')');
    }
    return s + QLatin1Char(']');
}

// The circle is a GPolygon over the computed ring; past the fill threshold only the stroke
// arguments are passed, so it is drawn with stroke only.
QString CircleScript(const TCircle &c, bool declare, int addMode)
{
    const QString n = c.Name();
    QString s
        = (declare ? QStringLiteral("var ") : QString()) + n + QStringLiteral(" = new GPolygon(")
          + CirclePointsScript(c.CenterLatitude(), c.CenterLongitude(), c.Radius(), c.Vertexs())
          + QStringLiteral(", ") + ScriptColor(c.StrokeColor()) + QStringLiteral(", ")
          + Num(c.StrokeWeight()) + QStringLiteral(", ") + FloatToJS(c.StrokeOpacity());
    // Beyond about 10 001 km the ring wraps the globe and a fill would cover the wrong side.
    if (c.Radius() / 6378.8 < 1.5678565720686044)
        s += QStringLiteral(", ") + ScriptColor(c.FillColor()) + QStringLiteral(", ")
             + FloatToJS(c.FillOpacity());
    s += QStringLiteral(");") + CRLF;
    if (Added(addMode, c.Show()))
        s += QStringLiteral("map.addOverlay(") + n + QStringLiteral(");") + CRLF;
    return s + ShapeListeners(n, QStringLiteral("function()"));
}

// No border when the weight is not positive or the stroke is lbNone; lbAll or a centred anchor get
// a full border; otherwise only the sides meeting at the anchor are drawn.
QString LabelBorderStyle(const TTextLabel &l)
{
    if (l.StrokeWeight() <= 0 || l.Stroke() == lbNone)
        return {};
    const QString w = Num(l.StrokeWeight());
    const QString c = ColorToJS(l.StrokeColor());
    if (l.Stroke() == lbAll || l.AnchorPoint() == laCenter)
        return QStringLiteral(" border: ") + w + QStringLiteral("px solid #") + c
               + QLatin1Char(';');
    // Only the first side gets a leading space; e.g. laTopRight with weight 2 gives "
    // border-right-width: 2px; border-right-style: solid; border-right-color: #c;border-top-width:
    // 2px; ..." where c is ColorToJS's text.
    auto side = [&](const QString &name, bool first) -> QString {
        return (first ? QStringLiteral(" ") : QString()) + QStringLiteral("border-") + name
               + QStringLiteral("-width: ") + w + QStringLiteral("px; border-") + name
               + QStringLiteral("-style: solid; border-") + name + QStringLiteral("-color: #") + c
               + QLatin1Char(';');
    };
    const QString left = QStringLiteral("left"), right = QStringLiteral("right"),
                  top = QStringLiteral("top"), bottom = QStringLiteral("bottom");
    switch (l.AnchorPoint()) {
    case laTopLeft:
        return side(left, true) + side(top, false);
    case laTopCenter:
        return side(top, true);
    case laTopRight:
        return side(right, true) + side(top, false);
    case laMiddleRight:
        return side(right, true);
    case laBottomRight:
        return side(right, true) + side(bottom, false);
    case laBottomCenter:
        return side(bottom, true);
    case laBottomLeft:
        return side(left, true) + side(bottom, false);
    case laMiddleLeft:
        return side(left, true);
    case laCenter:
        break;
    }
    return {};
}

// The page's anchorPoint names; a value outside the enum falls back to topLeft.
static QString AnchorName(TLabelAnchor anchor)
{
    switch (anchor) {
    case laTopLeft:
        return QStringLiteral("topLeft");
    case laTopCenter:
        return QStringLiteral("topCenter");
    case laTopRight:
        return QStringLiteral("topRight");
    case laMiddleRight:
        return QStringLiteral("midRight");
    case laBottomRight:
        return QStringLiteral("bottomRight");
    case laBottomCenter:
        return QStringLiteral("bottomCenter");
    case laBottomLeft:
        return QStringLiteral("bottomLeft");
    case laMiddleLeft:
        return QStringLiteral("midLeft");
    case laCenter:
        return QStringLiteral("center");
    }
    return QStringLiteral("topLeft");
}

// The HTML is held in <name>content first and assigned to the label's content afterwards; width
// and height appear only when positive and the font size only when positive, in em.
QString TextLabelScript(const TTextLabel &l, bool declare, int addMode)
{
    const QString n = l.Name();
    QString s = (declare ? QStringLiteral("var ") : QString()) + n
                + QStringLiteral("content = '<div style=\"");
    if (l.Width() > 0)
        s += QStringLiteral(" width:") + Num(l.Width()) + QLatin1Char(';');
    if (l.Height() > 0)
        s += QStringLiteral(" height:") + Num(l.Height()) + QLatin1Char(';');
    s += QStringLiteral(" background-color: #") + ColorToJS(l.FillColor())
         + QStringLiteral("; padding: 2px;");
    if (l.FontSize() > 0)
        s += QStringLiteral(" font-size: ") + FloatToJS(l.FontSize()) + QStringLiteral("em;");
    s += LabelBorderStyle(l) + QStringLiteral("\">") + SingleQuotedText(l.Text())
         + QStringLiteral("</div>';") + CRLF;
    // Without declare no new TLabel is constructed; the statements below set the fields of
    // whatever object the name holds.
    if (declare)
        s += QStringLiteral("var ") + n + QStringLiteral(" = new TLabel();") + CRLF;
    s += n + QStringLiteral(".id = '") + n + QStringLiteral("';") + CRLF;
    s += n + QStringLiteral(".anchorLatLng = new GLatLng(") + FloatToJS(l.Latitude())
         + QLatin1Char(',') + FloatToJS(l.Longitude()) + QStringLiteral(");") + CRLF;
    s += n + QStringLiteral(".anchorPoint = '") + AnchorName(l.AnchorPoint()) + QStringLiteral("';")
         + CRLF;
    s += n + QStringLiteral(".content = ") + n + QStringLiteral("content;") + CRLF;
    s += n + QStringLiteral(".percentOpacity = ") + Num(PercentOpacity(l.Opacity()))
         + QLatin1Char(';') + CRLF;
    // Only a label linked to a marker gets a marker offset.
    if (l.LinkedMarker())
        s += n + QStringLiteral(".markerOffset = new GSize(") + Num(l.MarkerOffsetX())
             + QLatin1Char(',') + Num(l.MarkerOffsetY()) + QStringLiteral(");") + CRLF;
    // Unlike the other scripts the add statement ends without CRLF.
    if (Added(addMode, l.Show()))
        s += QStringLiteral("map.addTLabel(") + n + QStringLiteral(");");
    return s;
}

// Declares <name>strokeStyle as a colour, opacity and weight object; clNoColor gives color: null.
QString StrokeStyleScript(const QString &name, int color, double opacity, int weight)
{
    return QStringLiteral("var ") + name + QStringLiteral("strokeStyle ={ color: ")
           + ScriptColor(color) + QStringLiteral(", opacity: ") + FloatToJS(opacity)
           + QStringLiteral(", weight: ") + Num(weight) + QStringLiteral(" };") + CRLF;
}

// Reports changed with the area in the first slot, the north-east and south-west corners in the
// next two and an empty fourth.
QString PolygonChangeReport(const QString &n)
{
    const QString b = QStringLiteral("polbounds");
    return QStringLiteral("var polarea = ") + n + QStringLiteral(".getArea(); var polbounds = ") + n
           + QStringLiteral(".getBounds(); external.DecodeJScript('") + n
           + QStringLiteral("', 'changed', polarea,") + Corners(b) + QStringLiteral(", '');");
}

// The polyline sends the corners in the first two slots and empties in the last two; with afterAdd
// the report is skipped while getBounds returns null.
QString PolylineChangeReport(const QString &n, bool afterAdd)
{
    const QString b = QStringLiteral("polbounds");
    const QString call = QStringLiteral("external.DecodeJScript('") + n
                         + QStringLiteral("', 'changed',") + Corners(b)
                         + QStringLiteral(", '', '')");
    QString s = QStringLiteral("var polbounds = ") + n + QStringLiteral(".getBounds(); ");
    if (afterAdd)
        return s + QStringLiteral("if (polbounds != null) {") + call + QStringLiteral("};");
    return s + call + QLatin1Char(';');
}

// Same layout as PolygonChangeReport under the cirarea and cirbounds variables.
QString CircleChangeReport(const QString &n)
{
    const QString b = QStringLiteral("cirbounds");
    return QStringLiteral("var cirarea = ") + n + QStringLiteral(".getArea(); var cirbounds = ") + n
           + QStringLiteral(".getBounds(); external.DecodeJScript('") + n
           + QStringLiteral("', 'changed', cirarea, ") + Corners(b) + QStringLiteral(", '');");
}

// Asks the page for the bounds of n, reported as getbounds with the two corners; the owner's
// answer slot receives them.
QString BoundsQuery(const QString &n, const QString &variable)
{
    return QStringLiteral("var ") + variable + QStringLiteral(" = ") + n
           + QStringLiteral(".getBounds(); external.DecodeJScript('") + n
           + QStringLiteral("', 'getbounds', ") + Corners(variable) + QStringLiteral(", '', '');");
}
