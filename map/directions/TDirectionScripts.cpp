// Statement builders of the directions. Route texts and the country code reach the page
// inside double-quoted literals and are escaped there, so no address can end the literal.
#include "map/directions/TDirectionScripts.h"

#include "map/TGMFunctions.h"
#include "map/directions/TDirection.h"

namespace {

// The page status codes in the order of their numbers 1, 2, 3, …
const char *const kStatusCodes[] = {"G_GEO_SUCCESS",
                                    "G_GEO_BAD_REQUEST",
                                    "G_GEO_SERVER_ERROR",
                                    "G_GEO_MISSING_QUERY",
                                    "G_GEO_MISSING_ADDRESS",
                                    "G_GEO_UNKNOWN_ADDRESS",
                                    "G_GEO_UNAVAILABLE_ADDRESS",
                                    "G_GEO_UNKNOWN_DIRECTIONS",
                                    "G_GEO_BAD_KEY",
                                    "G_GEO_TOO_MANY_QUERIES"};

// Writes a bool as a JavaScript literal for the option objects and call arguments below.
QString JSBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The load listener for the page event `event`.
QString LoadListener(const TDirection &d, const QString &event)
{
    const QString n = d.Name();
    const TDirectionPolyline &pl = d.DirectionPolyline();
    // The listener body runs only while `<name>er` is still 0, that is, while no error listener
    // has fired for this request. It then hands the direction to DirectionsLoad, keeps the route
    // line in `<name>pl` and writes the stroke style into it, and schedules the marker change with
    // a 1 ms timeout. The report of status '1' sits outside that if, so it is sent on every
    // firing.
    return QStringLiteral("GEvent.addListener(") + n + QStringLiteral(", \"") + event
           + QStringLiteral("\", function() {if (") + n
           + QStringLiteral("er == 0) {DirectionsLoad(") + n + QStringLiteral(", '") + n
           + QStringLiteral("'); ") + n + QStringLiteral("pl = ") + n
           + QStringLiteral(".getPolyline(); ") + n + QStringLiteral("pl.color = \"#")
           + ColorToJS(pl.StrokeColor()) + QStringLiteral("\"; ") + n
           + QStringLiteral("pl.weight = ") + QString::number(pl.StrokeWeight())
           + QStringLiteral("; ") + n + QStringLiteral("pl.opacity = ")
           + FloatToJS(pl.StrokeOpacity())
           + QStringLiteral("; setTimeout(\"DirectionsChangeMarker(") + n + QStringLiteral(", ")
           + (d.ShowMarkers() ? QStringLiteral("1") : QStringLiteral("0"))
           + QStringLiteral(")\",1);}; external.DecodeJScript('") + n
           + QStringLiteral("', 'returndirectionstatus', '1', '', '', '');});\r\n");
}

} // namespace

QString RouteQuery(const QStringList &routes, int *usable)
{
    QString query;
    int count = 0;
    // For stripped entries "", "A", "", "B", the loop takes two entries and builds "A to: B".
    for (const QString &route : routes) {
        const QString entry = StripHTML(route);
        if (entry.isEmpty())
            continue;
        // The separator goes between taken entries: an empty first entry must not leave
        // the route starting with an empty point.
        if (count > 0)
            query += QStringLiteral(" to: ");
        query += entry;
        ++count;
    }
    // `usable` is optional; with nullptr only the text is returned.
    if (usable)
        *usable = count;
    return query;
}

bool DirectionRequests(const TDirection &direction, int addMode)
{
    int usable = 0;
    RouteQuery(direction.Routes(), &usable);
    // At least two usable points are needed. Add mode 1 always requests, mode 2 requests only for
    // a shown direction, and any other mode never does. For example, three routes of which one
    // strips to empty, in mode 2 on a hidden direction, give false.
    return usable >= 2 && (addMode == 1 || (addMode == 2 && direction.Show()));
}

QString DirectionScript(const TDirection &d, bool declare, bool reload, int addMode,
                        const QString &baseCountryCode)
{
    const QString n = d.Name();
    QString s;
    // Only the first run creates the GDirections object and its `pl` and `er` variables. `declare`
    // puts `var` before the object alone, while `pl` and `er` always get their own `var`.
    if (!reload) {
        if (declare)
            s += QStringLiteral("var ");
        s += n + QStringLiteral(" = new GDirections(map, directiondiv);");
        s += QStringLiteral("var ") + n + QStringLiteral("pl; ");
        s += QStringLiteral("var ") + n + QStringLiteral("er; ");
    }
    if (reload) {
        // The listeners of the earlier script go: each reload adds its own again, and one
        // delivery is then reported once, not once for every reload before it.
        for (const char *event : {"error", "addoverlay", "load", "loadFromWaypoints"})
            s += QStringLiteral("GEvent.clearListeners(") + n + QStringLiteral(", \"")
                 + QLatin1String(event) + QStringLiteral("\"); ");
    }
    // The error flag is reset before the listeners and any request, so an error from an earlier
    // request cannot block the load listener of this one.
    s += n + QStringLiteral("er = 0; ");
    // The error listener sets the flag and reports status '0' with the page's getStatus() as the
    // next value, which Route hands to PageStatus as the error text.
    s += QStringLiteral("GEvent.addListener(") + n + QStringLiteral(", \"error\", function() {") + n
         + QStringLiteral("er = 1; external.DecodeJScript('") + n
         + QStringLiteral("', 'returndirectionstatus', '0', ") + n
         + QStringLiteral(".getStatus(), '', '');});\r\n");
    // The marker arrays are declared only with `declare`, but the addoverlay listener is added on
    // every run; a reload cleared the earlier one above.
    if (d.DraggableDrivingDirections()) {
        if (declare)
            s += QStringLiteral("var dNewMarkers") + n + QStringLiteral(" = [];\r\n")
                 + QStringLiteral("var dLatLngs") + n + QStringLiteral(" = [];\r\n")
                 + QStringLiteral("var dIcons") + n + QStringLiteral(" = [];\r\n");
        s += QStringLiteral("GEvent.addListener(") + n
             + QStringLiteral(", \"addoverlay\", function() {DirectionsAddOverlay(") + n
             + QStringLiteral(", dNewMarkers") + n + QStringLiteral(", dLatLngs") + n
             + QStringLiteral(", dIcons") + n + QStringLiteral(", ") + JSBool(d.AvoidHighways())
             + QStringLiteral(");});\r\n");
    }
    // Both load events get the same listener, so either kind of delivery draws and reports the
    // route the same way.
    s += LoadListener(d, QStringLiteral("load"));
    s += LoadListener(d, QStringLiteral("loadFromWaypoints"));
    if (DirectionRequests(d, addMode)) {
        QString locale;
        if (!baseCountryCode.isEmpty())
            locale = QStringLiteral("locale:\"") + QuotedTextToJS(baseCountryCode)
                     + QStringLiteral("\", ");
        // Every travel mode other than tmWalking is sent as driving. preserveViewport keeps the
        // current view, and the joined route text goes through QuotedTextToJS inside the
        // double-quoted literal.
        s += n + QStringLiteral(".load(\"from: ") + QuotedTextToJS(RouteQuery(d.Routes()))
             + QStringLiteral("\", {") + locale + QStringLiteral("travelMode:")
             + (d.TravelMode() == tmWalking ? QStringLiteral("G_TRAVEL_MODE_WALKING")
                                            : QStringLiteral("G_TRAVEL_MODE_DRIVING"))
             + QStringLiteral(", avoidHighways:") + JSBool(d.AvoidHighways())
             + QStringLiteral(", preserveViewport:true, getSteps:true});");
    }
    return s;
}

QString DirectionStatusQuery(const QString &n)
{
    // The query chains one comparison per code, numbered from 1 in array order; for example
    // G_GEO_SERVER_ERROR gives 3. No match, or no direction object in the page, gives 0, and the
    // number is reported under item 'map'.
    QString s = QStringLiteral("if (") + n + QStringLiteral(") {var errorcode; ");
    int number = 1;
    for (const char *code : kStatusCodes)
        s += QStringLiteral("if (") + n + QStringLiteral(".getStatus().code == ")
             + QLatin1String(code) + QStringLiteral(") errorcode = ") + QString::number(number++)
             + QStringLiteral("; else ");
    // The last loop pass leaves a dangling "else ", which this fallback assignment completes.
    s += QStringLiteral("errorcode = 0;} else {errorcode = 0;}; "
                        "external.DecodeJScript('map', 'returndirectionstatus', errorcode, '', "
                        "'', '');");
    return s;
}

QString DirectionStyleScript(const TDirection &d)
{
    const QString n = d.Name();
    const TDirectionPolyline &pl = d.DirectionPolyline();
    // The style object is declared with `var` on every call, so the script can run repeatedly on
    // one page.
    return QStringLiteral("var ") + n + QStringLiteral("strokeStyle ={ color: \"#")
           + ColorToJS(pl.StrokeColor()) + QStringLiteral("\", opacity: ")
           + FloatToJS(pl.StrokeOpacity()) + QStringLiteral(", weight: ")
           + QString::number(pl.StrokeWeight())
           + QStringLiteral(" };\r\n ")
           // No route line before the first route is delivered (or with fewer than two
           // stops): the load listener then draws it in the style set here.
           + QStringLiteral("if (") + n + QStringLiteral("pl) ") + n
           + QStringLiteral("pl.setStrokeStyle(") + n + QStringLiteral("strokeStyle);");
}
