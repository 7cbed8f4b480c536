// OSRM client and offline route estimate.
#include "platform/geoservices/TRouter.h"

#include "platform/geoservices/TGeoText.h"
#include "platform/geoservices/THttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace GeoServices {

namespace {

// Matches the OSRM modifier by substring, so "slight left" and "sharp left" give the same left
// word as "left". "straight", "uturn" and an empty or unknown modifier give the straight-on word.
// Used where the sentence already names the kind of turn.
QString side(const QString &modifier)
{
    if (modifier.contains(QLatin1String("left")))
        return QStringLiteral("sola");
    if (modifier.contains(QLatin1String("right")))
        return QStringLiteral("sağa");
    return QStringLiteral("düz");
}

// Unlike side(), this needs an exact match. Each of the seven known modifiers has its own
// sentence, and anything else falls through to the continue-straight sentence, including
// "straight" and an empty modifier.
QString turn(const QString &modifier)
{
    if (modifier == QLatin1String("left"))
        return QStringLiteral("Sola dönün");
    if (modifier == QLatin1String("right"))
        return QStringLiteral("Sağa dönün");
    if (modifier == QLatin1String("slight left"))
        return QStringLiteral("Hafif sola dönün");
    if (modifier == QLatin1String("slight right"))
        return QStringLiteral("Hafif sağa dönün");
    if (modifier == QLatin1String("sharp left"))
        return QStringLiteral("Keskin sola dönün");
    if (modifier == QLatin1String("sharp right"))
        return QStringLiteral("Keskin sağa dönün");
    if (modifier == QLatin1String("uturn"))
        return QStringLiteral("U dönüşü yapın");
    return QStringLiteral("Düz devam edin");
}

// Reads a GeoJSON-style [longitude, latitude] pair and swaps the order, so [29.0, 41.0] gives lat
// 41, lng 29. Fails on fewer than two entries or non-numeric ones; extra entries are ignored.
bool readPoint(const QJsonValue &value, TRoutePoint &point)
{
    const QJsonArray a = value.toArray();
    if (a.size() < 2 || !a[0].isDouble() || !a[1].isDouble())
        return false;
    point = {a[1].toDouble(), a[0].toDouble()};
    return true;
}

// The result carries only a status and an error text: no legs, no polyline, and estimate left
// false.
TRouteResult failure(int status, const QString &error)
{
    TRouteResult r;
    r.status = status;
    r.error = error;
    return r;
}

} // namespace

TRouter::TRouter(QUrl server, int timeoutMs)
    : fServer(std::move(server))
    , fTimeoutMs(timeoutMs)
{}

// The maneuver type picks the sentence, and the modifier is used only for plain turns and unknown
// types. "arrive" returns at once, so the arrival sentence never gets a street name. A roundabout
// with exit 0, which is what a missing exit reads as, gives the entering sentence instead of a
// numbered exit.
QString TRouter::instruction(const QString &type, const QString &modifier, const QString &name,
                             int exit)
{
    QString text;
    if (type == QLatin1String("depart"))
        text = QStringLiteral("Yola çıkın");
    else if (type == QLatin1String("arrive"))
        return QStringLiteral("Varış noktasına ulaştınız");
    else if (type == QLatin1String("roundabout") || type == QLatin1String("rotary"))
        text = exit > 0 ? QStringLiteral("Dönel kavşaktan %1. çıkışı kullanın").arg(exit)
                        : QStringLiteral("Dönel kavşağa girin");
    else if (type == QLatin1String("merge"))
        text = QStringLiteral("Yola katılın");
    else if (type == QLatin1String("on ramp"))
        text = QStringLiteral("Bağlantı yoluna girin");
    else if (type == QLatin1String("off ramp"))
        text = QStringLiteral("Bağlantı yolundan çıkın");
    else if (type == QLatin1String("fork"))
        text = QStringLiteral("Yol ayrımında %1 devam edin").arg(side(modifier));
    else if (type == QLatin1String("end of road"))
        text = QStringLiteral("Yolun sonunda %1 dönün").arg(side(modifier));
    else if (type == QLatin1String("new name") || type == QLatin1String("continue")
             || type == QLatin1String("notification"))
        text = modifier.isEmpty() || modifier == QLatin1String("straight")
                   ? QStringLiteral("Devam edin")
                   : turn(modifier);
    else
        text = turn(modifier);
    // The street name is HTML-escaped before it goes in bold: type "turn", modifier "left", name
    // "A & B" gives "Sola dönün: <b>A &amp; B</b>".
    if (!name.isEmpty())
        text += QStringLiteral(": <b>%1</b>").arg(name.toHtmlEscaped());
    return text;
}

QUrl TRouter::requestUrl(const TRouteRequest &request) const
{
    QStringList coordinates;
    // OSRM wants longitude before latitude, with six decimals each, and the points joined by
    // semicolons.
    for (const TRoutePoint &p : request.points)
        coordinates << QString::number(p.lng, 'f', 6) + u',' + QString::number(p.lat, 'f', 6);
    QUrl url = fServer;
    QString path = url.path();
    // The service path is appended to whatever path the server address already has, so a server
    // path "/osrm" yields "/osrm/route/v1/driving/29.000000,41.000000;30.000000,40.000000".
    if (!path.endsWith(u'/'))
        path += u'/';
    path += QStringLiteral("route/v1/%1/%2")
                .arg(request.walking ? QStringLiteral("foot") : QStringLiteral("driving"),
                     coordinates.join(u';'));
    url.setPath(path);
    // Steps supply the instructions. overview=full with geojson supplies the whole line as
    // coordinate pairs, which parseOsrm reads. Motorways are excluded only when asked.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("steps"), QStringLiteral("true"));
    query.addQueryItem(QStringLiteral("overview"), QStringLiteral("full"));
    query.addQueryItem(QStringLiteral("geometries"), QStringLiteral("geojson"));
    if (request.avoidHighways)
        query.addQueryItem(QStringLiteral("exclude"), QStringLiteral("motorway"));
    url.setQuery(query);
    return url;
}

TRouteResult TRouter::route(const TRouteRequest &request) const
{
    // Too few points are refused before the server is considered, so this fails the same way with
    // or without a router.
    if (request.points.size() < 2)
        return failure(GeoBadRequest, QStringLiteral("a route needs two points"));
    if (fServer.isEmpty())
        return estimate(request);
    const THttpAnswer answer = httpGet(requestUrl(request), fTimeoutMs);
    // Only an unreachable server falls back to the estimate. Any other outcome that is not an
    // answer is reported as a server error with the client's text.
    if (answer.outcome == THttpAnswer::Unreachable)
        return estimate(request);
    if (answer.outcome != THttpAnswer::Answered)
        return failure(GeoServerError, answer.error);
    return parseOsrm(answer.body);
}

TRouteResult TRouter::parseOsrm(const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    // Anything that does not parse to a JSON object fails with the parser's message.
    if (!document.isObject())
        return failure(
            GeoServerError,
            QStringLiteral("router answer is not JSON: %1").arg(parseError.errorString()));
    const QJsonObject root = document.object();
    // The OSRM code decides the status. NoRoute and NoSegment mean unknown directions, the Invalid
    // codes and TooBig mean a bad request, and any other code but Ok means a server error. A
    // missing code reads as empty and lands in the last case.
    const QString code = root.value(QLatin1String("code")).toString();
    if (code == QLatin1String("NoRoute") || code == QLatin1String("NoSegment"))
        return failure(GeoUnknownDirections,
                       QStringLiteral("router found no route (%1)").arg(code));
    if (code.startsWith(QLatin1String("Invalid")) || code == QLatin1String("TooBig"))
        return failure(GeoBadRequest, QStringLiteral("router refused the request (%1)").arg(code));
    if (code != QLatin1String("Ok"))
        return failure(GeoServerError, QStringLiteral("router answered code '%1'").arg(code));
    const QJsonArray routes = root.value(QLatin1String("routes")).toArray();
    if (routes.isEmpty())
        return failure(GeoUnknownDirections, QStringLiteral("router answered no route"));
    // Only the first route is read; any alternatives are ignored.
    const QJsonObject first = routes.first().toObject();
    const QJsonArray legs = first.value(QLatin1String("legs")).toArray();
    if (legs.isEmpty())
        return failure(GeoServerError, QStringLiteral("router answered a route without legs"));

    TRouteResult result;
    result.status = GeoSuccess;
    for (const QJsonValue &legValue : legs) {
        const QJsonObject leg = legValue.toObject();
        TRouteLeg out;
        out.distance = leg.value(QLatin1String("distance")).toDouble();
        out.duration = leg.value(QLatin1String("duration")).toDouble();
        for (const QJsonValue &stepValue : leg.value(QLatin1String("steps")).toArray()) {
            const QJsonObject step = stepValue.toObject();
            const QJsonObject maneuver = step.value(QLatin1String("maneuver")).toObject();
            TRouteStep s;
            // One step without a readable location fails the whole answer, and the legs already
            // read are dropped.
            if (!readPoint(maneuver.value(QLatin1String("location")), s.position))
                return failure(GeoServerError, QStringLiteral("router step without a location"));
            s.distance = step.value(QLatin1String("distance")).toDouble();
            s.duration = step.value(QLatin1String("duration")).toDouble();
            // Missing fields read as empty strings and 0, so an absent exit gives the unnumbered
            // roundabout sentence.
            s.descriptionHtml = instruction(maneuver.value(QLatin1String("type")).toString(),
                                            maneuver.value(QLatin1String("modifier")).toString(),
                                            step.value(QLatin1String("name")).toString(),
                                            maneuver.value(QLatin1String("exit")).toInt());
            out.steps.append(s);
        }
        result.legs.append(out);
    }
    const QJsonArray line = first.value(QLatin1String("geometry"))
                                .toObject()
                                .value(QLatin1String("coordinates"))
                                .toArray();
    // Geometry points that cannot be read are skipped one by one; they do not fail the route.
    for (const QJsonValue &v : line) {
        TRoutePoint p;
        if (readPoint(v, p))
            result.polyline.append(p);
    }
    if (result.polyline.isEmpty()) {
        // Without a geometry the line runs through the step positions.
        for (const TRouteLeg &leg : std::as_const(result.legs))
            for (const TRouteStep &s : leg.steps)
                result.polyline.append(s.position);
    }
    return result;
}

// This method is static and can be called directly, so it repeats the two-point check. Each
// consecutive pair of points gives one leg with one step starting at the leg's first point. For
// example, a 10 km leg takes 10000 / (5/3.6) = 7200 s walking and about 514 s driving.
TRouteResult TRouter::estimate(const TRouteRequest &request)
{
    if (request.points.size() < 2)
        return failure(GeoBadRequest, QStringLiteral("a route needs two points"));
    TRouteResult result;
    result.status = GeoSuccess;
    result.estimate = true;
    const double speed = request.walking ? WalkingSpeed : DrivingSpeed;
    for (int i = 0; i + 1 < request.points.size(); ++i) {
        const TRoutePoint a = request.points[i], b = request.points[i + 1];
        TRouteLeg leg;
        leg.distance = geodesicDistance(a.lat, a.lng, b.lat, b.lng);
        leg.duration = leg.distance / speed;
        // The destination is named by its address when pointNames has a non-empty entry for it.
        // Otherwise it is named by its coordinates, e.g. "41.000000, 29.000000".
        const QString target
            = i + 1 < request.pointNames.size() && !request.pointNames[i + 1].isEmpty()
                  ? request.pointNames[i + 1]
                  : QStringLiteral("%1, %2").arg(b.lat, 0, 'f', 6).arg(b.lng, 0, 'f', 6);
        TRouteStep step;
        step.position = a;
        step.distance = leg.distance;
        step.duration = leg.duration;
        step.descriptionHtml = QStringLiteral("<b>%1</b> yönünde ilerleyin (tahmini güzergâh, "
                                              "yol verisi yok)")
                                   .arg(target.toHtmlEscaped());
        leg.steps.append(step);
        result.legs.append(leg);
        // The first point is added once, then each leg's end, so n points give a polyline of
        // exactly those n points in order.
        if (result.polyline.isEmpty())
            result.polyline.append(a);
        result.polyline.append(b);
    }
    return result;
}

} // namespace GeoServices
