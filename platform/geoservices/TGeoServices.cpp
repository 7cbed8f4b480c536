// Route handlers of the geodata paths and their JSON and XML answers.
#include "platform/geoservices/TGeoServices.h"

#include "platform/geoservices/TElevation.h"
#include "platform/geoservices/TGazetteer.h"
#include "platform/geoservices/TGeoText.h"
#include "platform/geoservices/TNominatim.h"
#include "platform/geoservices/TPlaceTiles.h"
#include "platform/geoservices/TRouter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFutureWatcher>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QPromise>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpSocket>
#include <QThreadPool>
#include <QUrlQuery>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace GeoServices {

namespace {

// State shared by every route through one shared pointer. The router, elevation source and
// optional geocoder client are built at once. The gazetteer and the place tiles are produced by
// two std::async threads and reached only through their shared futures.
struct Context
{
    TGeoServiceSettings settings;
    // A shared_future, so any provider thread or the server's thread can call get(). Each call
    // blocks until the gazetteer has finished loading, then returns the same object.
    std::shared_future<std::shared_ptr<const TGazetteer>> gazetteer;
    // Built on a second thread, which first blocks on the gazetteer's future. A tile request
    // therefore waits for both the load and the tile build.
    std::shared_future<std::shared_ptr<const TPlaceTiles>> placeTiles;
    TElevation elevation;
    TRouter router;
    // Engaged only when a geocoder URL is set. It then answers both geocode and reverse in place
    // of the gazetteer.
    std::optional<TNominatim> nominatim;

    explicit Context(const TGeoServiceSettings &s)
        : settings(s)
        , elevation(s.elevationFolder)
        , router(s.routerUrl, s.timeoutMs)
    {
        if (!s.geocoderUrl.isEmpty())
            nominatim.emplace(s.geocoderUrl, s.timeoutMs);
        const QString file = s.gazetteerFile.isEmpty() ? TGeoServiceSettings::defaultGazetteerFile()
                                                       : s.gazetteerFile;
        // The gazetteer is returned whether or not load() succeeded; a failure is only logged.
        // Waiters always get an object and never an exception from this task.
        gazetteer = std::async(std::launch::async, [file] {
                        auto g = std::make_shared<TGazetteer>();
                        QString error;
                        if (!g->load(file, &error))
                            qWarning("%s", qPrintable(error));
                        return std::shared_ptr<const TGazetteer>(g);
                    }).share();
        // The gazetteer future is captured by copy, so this thread holds its own handle and waits
        // on it with get().
        placeTiles = std::async(std::launch::async, [g = gazetteer] {
                         return std::make_shared<const TPlaceTiles>(g.get());
                     }).share();
    }

    // Only the geocoder path can fill error. The gazetteer path never sets it, so an empty result
    // with no error means an unknown address rather than a server fault.
    QVector<TGeocodeResult> geocode(const QString &address, const QString &country, QString *error)
    {
        if (nominatim)
            return nominatim->search(address, country, error);
        return gazetteer.get()->search(address, country);
    }

    // Without a geocoder, the nearest gazetteer place is used, but only within 100 km (the
    // distance is in metres). A point 150 km from every place gives an empty list, and a negative
    // index is treated as no place at all.
    QVector<TGeocodeResult> reverse(double lat, double lng, QString *error)
    {
        if (nominatim)
            return nominatim->reverse(lat, lng, error);
        const TGazetteer &g = *gazetteer.get();
        const int index = g.nearest(lat, lng);
        // Far out at sea or in a desert the nearest place names nothing useful.
        constexpr double reach = 100000;
        if (index < 0 || geodesicDistance(lat, lng, g.place(index).lat, g.place(index).lng) > reach)
            return {};
        const TPlace &pl = g.place(index);
        // Accuracy 4 matches the level accuracyOf gives towns, villages and cities.
        return {{pl.lat, pl.lng, g.addressOf(index), pl.country, 4}};
    }
};

// The threads that wait for the router, the geocoder and the gazetteer, so that the
// service's own thread goes on serving the page files and icons meanwhile. Kept for the
// whole run: a request still waiting for a provider at exit ends with the process.
QThreadPool *providerThreads()
{
    // The static initialiser runs once, even with concurrent callers. The pool is never deleted,
    // so waiting tasks are not joined at exit. At most 8 provider calls run at a time; further
    // requests queue.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setObjectName(QStringLiteral("KolvetraGeoProviders"));
        p->setMaxThreadCount(8);
        return p;
    }();
    return pool;
}

// Runs `work` (which gives the JSON answer) on a provider thread and answers on the
// server's thread once it is done, unless the client went away in the meantime.
void answerLater(QHttpServerResponder &&responder, std::function<QJsonObject()> work)
{
    // Taken before the responder is moved. The QPointer turns null if the socket object is
    // destroyed, which the finished handler checks.
    const QPointer<QTcpSocket> socket = responder.socket();
    // The responder is move-only, so it is kept in a shared pointer owned by the finished handler
    // until the answer is written.
    auto pending = std::make_shared<QHttpServerResponder>(std::move(responder));
    auto promise = std::make_shared<QPromise<QByteArray>>();
    // Created on the server's thread, so finished is handled there, the thread that owns the
    // responder. The watcher deletes itself on each path through the handler.
    auto *watcher = new QFutureWatcher<QByteArray>;
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, pending, socket] {
        watcher->deleteLater();
        // No answer is written when the client disconnected while the provider worked, or when the
        // future holds no result.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState
            || watcher->future().resultCount() == 0)
            return;
        pending->write(watcher->future().result(),
                       {{"Content-Type", "application/json"}, {"Cache-Control", "no-cache"}});
    });
    watcher->setFuture(promise->future());
    promise->start();
    providerThreads()->start([promise, work = std::move(work)] {
        QByteArray body;
        // Any std::exception from the work still yields a JSON body with GeoServerError, so the
        // client gets an answer instead of a hanging request.
        try {
            body = QJsonDocument(work()).toJson(QJsonDocument::Compact);
        } catch (const std::exception &e) {
            body = QJsonDocument(QJsonObject{{"Status", QJsonObject{{"code", GeoServerError}}},
                                             {"error", QString::fromUtf8(e.what())}})
                       .toJson(QJsonDocument::Compact);
        }
        // Exactly one result is added before finish(), which is what the handler's resultCount
        // check expects.
        promise->addResult(body);
        promise->finish();
    });
}

// The status code is GeoSuccess when there is any result, otherwise failCode. Each placemark's
// coordinates are ordered longitude, latitude, altitude 0. The top-level lat and lng repeat the
// first result only.
QJsonObject placemarks(const QString &name, const QVector<TGeocodeResult> &results, int failCode)
{
    QJsonArray marks;
    for (const TGeocodeResult &r : results) {
        marks.append(QJsonObject{
            {"address", r.address},
            {"AddressDetails",
             QJsonObject{{"Accuracy", r.accuracy},
                         {"Country", QJsonObject{{"CountryNameCode", r.countryCode}}}}},
            {"Point", QJsonObject{{"coordinates", QJsonArray{r.lng, r.lat, 0}}}},
        });
    }
    QJsonObject answer{{"name", name},
                       {"Status", QJsonObject{{"code", results.isEmpty() ? failCode : GeoSuccess},
                                              {"request", "geocode"}}},
                       {"Placemark", marks}};
    if (!results.isEmpty()) {
        answer.insert("lat", results.first().lat);
        answer.insert("lng", results.first().lng);
    }
    return answer;
}

// Accepts plain decimal "lat,lng" with optional blanks and signs. For example, " 41.01 , 28.97 "
// gives lat 41.01 and lng 28.97. Exponents fail the pattern, and out-of-range values such as
// "95,10" return nullopt, so the text is then geocoded as an address.
std::optional<TRoutePoint> parseLatLng(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(-?\\d+(?:\\.\\d+)?)\\s*,\\s*(-?\\d+(?:\\.\\d+)?)\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double lat = m.captured(1).toDouble(), lng = m.captured(2).toDouble();
    if (lat < -90 || lat > 90 || lng < -180 || lng > 180)
        return std::nullopt;
    return TRoutePoint{lat, lng};
}

QJsonObject textValue(const char *key, double value, const QString &html)
{
    return QJsonObject{{key, value}, {"html", html}};
}

// Each wp value is either coordinates or an address geocoded in order. The first address that
// finds nothing ends the request, reporting its zero-based index under failedPoint. At least two
// points are needed before anything is looked up.
QJsonObject directions(Context &ctx, const QUrlQuery &query)
{
    const QStringList points = query.allQueryItemValues(QStringLiteral("wp"), QUrl::FullyDecoded);
    const QString failIndex = QStringLiteral("failedPoint");
    if (points.size() < 2)
        return QJsonObject{{"Status", QJsonObject{{"code", GeoMissingQuery}}},
                           {"error", "a route needs at least two points"}};
    TRouteRequest route;
    // Any mode other than exactly "walking", including none, routes for driving. avoidHighways is
    // set only by the exact text "true".
    route.walking = query.queryItemValue(QStringLiteral("mode")) == QLatin1String("walking");
    route.avoidHighways
        = query.queryItemValue(QStringLiteral("avoidHighways")) == QLatin1String("true");
    QJsonArray geocodes;
    for (int i = 0; i < points.size(); ++i) {
        const QString text = points[i].trimmed();
        TGeocodeResult found;
        if (const auto p = parseLatLng(text)) {
            // Typed coordinates keep their own text as the address, with accuracy 0 and no country
            // code.
            found = {p->lat, p->lng, text, QString(), 0};
        } else {
            QString error;
            const auto results
                = text.isEmpty() ? QVector<TGeocodeResult>{} : ctx.geocode(text, QString(), &error);
            if (results.isEmpty())
                return QJsonObject{{"Status", QJsonObject{{"code", GeoUnknownAddress}}},
                                   {failIndex, i},
                                   {"error", error.isEmpty()
                                                 ? QStringLiteral("unknown address: %1").arg(text)
                                                 : error}};
            // Only the first, best match of each address becomes a route point.
            found = results.first();
        }
        route.points.append({found.lat, found.lng});
        route.pointNames.append(found.address);
        geocodes.append(QJsonObject{
            {"address", found.address},
            {"lat", found.lat},
            {"lng", found.lng},
            {"AddressDetails",
             QJsonObject{{"Accuracy", found.accuracy},
                         {"Country", QJsonObject{{"CountryNameCode", found.countryCode}}}}}});
    }
    // The result's status is passed on as the answer's code. Leg details follow only on
    // GeoSuccess.
    const TRouteResult result = ctx.router.route(route);
    if (result.status != GeoSuccess)
        return QJsonObject{{"Status", QJsonObject{{"code", result.status}}},
                           {"error", result.error}};

    QJsonArray routes;
    double totalDistance = 0, totalDuration = 0;
    // Leg i is labelled with the geocoded points i and i+1.
    for (int i = 0; i < result.legs.size(); ++i) {
        const TRouteLeg &leg = result.legs[i];
        QJsonArray steps;
        for (const TRouteStep &s : leg.steps)
            steps.append(QJsonObject{
                {"lat", s.position.lat},
                {"lng", s.position.lng},
                {"descriptionHtml", s.descriptionHtml},
                {"distance", textValue("meters", s.distance, formatDistance(s.distance))},
                {"duration", textValue("seconds", s.duration, formatDuration(s.duration))}});
        routes.append(QJsonObject{
            {"start", geocodes[i]},
            {"end", geocodes[i + 1]},
            {"distance", textValue("meters", leg.distance, formatDistance(leg.distance))},
            {"duration", textValue("seconds", leg.duration, formatDuration(leg.duration))},
            {"steps", steps}});
        // The totals are summed from the legs here, not taken from the router.
        totalDistance += leg.distance;
        totalDuration += leg.duration;
    }
    QJsonArray line;
    for (const TRoutePoint &p : result.polyline)
        line.append(QJsonArray{p.lat, p.lng});
    return QJsonObject{
        {"Status", QJsonObject{{"code", GeoSuccess}}},
        {"estimate", result.estimate},
        {"routes", routes},
        {"polyline", line},
        {"distance", textValue("meters", totalDistance, formatDistance(totalDistance))},
        {"duration", textValue("seconds", totalDuration, formatDuration(totalDuration))}};
}

// Answered directly on the server's thread, not through answerLater. X_Value is the longitude and
// Y_Value the latitude. A missing or unparsable value, or no elevation at the point, gives 404
// with "nodata". A value of 1234.5 is written as "1234.50".
QHttpServerResponse elevationAnswer(Context &ctx, const QHttpServerRequest &request)
{
    const QUrlQuery query(request.url());
    bool okX = false, okY = false;
    const double lng = query.queryItemValue(QStringLiteral("X_Value")).toDouble(&okX);
    const double lat = query.queryItemValue(QStringLiteral("Y_Value")).toDouble(&okY);
    const std::optional<double> value
        = okX && okY ? ctx.elevation.elevation(lat, lng) : std::nullopt;
    // The map component reads the number between the literal "<double>" and "</double>":
    // the element carries no attribute.
    QByteArray body = QByteArrayLiteral("nodata");
    if (value)
        body = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<double>")
               + QByteArray::number(*value, 'f', 2) + QByteArrayLiteral("</double>");
    QHttpServerResponse response(
        value ? QByteArrayLiteral("text/xml") : QByteArrayLiteral("text/plain"), body,
        value ? QHttpServerResponse::StatusCode::Ok : QHttpServerResponse::StatusCode::NotFound);
    return response;
}

// A tile coordinate of a request path: digits only, at most eight of them.
std::optional<int> tileNumber(const QString &text)
{
    // Eight digits at most keeps toInt within int range: 99999999 is far below 2^31. Signs, blanks
    // and the empty string are rejected.
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

QHttpServerResponse placeTileAnswer(Context &ctx, const QString &z, const QString &x,
                                    const QString &y)
{
    const auto zi = tileNumber(z), xi = tileNumber(x), yi = tileNumber(y);
    std::optional<QByteArray> body;
    // get() blocks the server's thread until the gazetteer is loaded and the tiles are built.
    if (zi && xi && yi)
        body = ctx.placeTiles.get()->tile(*zi, *xi, *yi);
    // An invalid coordinate and a tile the place tiles do not hold both give 404.
    QHttpServerResponse response(
        body ? QByteArrayLiteral("application/json") : QByteArrayLiteral("text/plain"),
        body ? *body : QByteArrayLiteral("no such place tile"),
        body ? QHttpServerResponse::StatusCode::Ok : QHttpServerResponse::StatusCode::NotFound);
    response.addHeader("Access-Control-Allow-Origin", "*");
    // The places file does not change while the service runs.
    response.addHeader("Cache-Control", "max-age=86400");
    return response;
}

} // namespace

QString TGeoServiceSettings::defaultGazetteerFile()
{
    // Laid out beside the executable by the build and the installation, like the database.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("Kolvetra/cities1000.txt"));
}

// Empty URL or path values select the fallbacks described for each field.
TGeoServiceSettings TGeoServiceSettings::fromSettings()
{
    QSettings store(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
    TGeoServiceSettings s;
    s.routerUrl = QUrl(store.value(QStringLiteral("Harita/YonlendiriciAdresi")).toString());
    s.geocoderUrl = QUrl(store.value(QStringLiteral("Harita/AdresBulucuAdresi")).toString());
    s.elevationFolder = store.value(QStringLiteral("Harita/YukseklikVeriKlasoru")).toString();
    s.gazetteerFile = store.value(QStringLiteral("Harita/YerAdlariDosyasi")).toString();
    s.timeoutMs = store.value(QStringLiteral("Harita/ServisZamanAsimi"), 5000).toInt();
    // A non-positive time-out falls back to 5000 ms, because libcurl treats 0 as no time-out at
    // all.
    if (s.timeoutMs <= 0)
        s.timeoutMs = 5000;
    return s;
}

void RegisterGeoServices(QHttpServer &server, const TGeoServiceSettings &settings)
{
    // Questions only: no path takes a request body.
    constexpr auto Get = QHttpServerRequest::Method::Get;
    // The handlers capture this pointer by copy, so the context lives as long as any registered
    // route.
    auto ctx = std::make_shared<Context>(settings);
    server.route(QStringLiteral("/geocode"), Get,
                 [ctx](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     // The query is parsed here and copied into the task, because the task runs
                     // after this handler call has returned.
                     const QUrlQuery query(request.url());
                     answerLater(std::move(responder), [ctx, query] {
                         const QString address
                             = query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
                         if (address.trimmed().isEmpty())
                             return placemarks(address, {}, GeoMissingQuery);
                         QString error;
                         const auto results = ctx->geocode(
                             address, query.queryItemValue(QStringLiteral("country")), &error);
                         // An error text means the geocoder failed, reported as GeoServerError. An
                         // empty list without one is GeoUnknownAddress.
                         return placemarks(address, results,
                                           error.isEmpty() ? GeoUnknownAddress : GeoServerError);
                     });
                 });
    server.route(QStringLiteral("/geocode/reverse"), Get,
                 [ctx](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     const QUrlQuery query(request.url());
                     answerLater(std::move(responder), [ctx, query] {
                         bool okLat = false, okLng = false;
                         const double lat
                             = query.queryItemValue(QStringLiteral("lat")).toDouble(&okLat);
                         const double lng
                             = query.queryItemValue(QStringLiteral("lng")).toDouble(&okLng);
                         // The answer's name echoes the raw lat and lng text, even when it does
                         // not parse.
                         const QString name = query.queryItemValue(QStringLiteral("lat")) + u','
                                              + query.queryItemValue(QStringLiteral("lng"));
                         if (!okLat || !okLng || lat < -90 || lat > 90 || lng < -180 || lng > 180)
                             return placemarks(name, {}, GeoBadRequest);
                         QString error;
                         const auto results = ctx->reverse(lat, lng, &error);
                         return placemarks(name, results,
                                           error.isEmpty() ? GeoUnknownAddress : GeoServerError);
                     });
                 });
    server.route(QStringLiteral("/directions"), Get,
                 [ctx](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                     const QUrlQuery query(request.url());
                     answerLater(std::move(responder),
                                 [ctx, query] { return directions(*ctx, query); });
                 });
    server.route(
        QStringLiteral("/xmlwebservices2/elevation_service.asmx/getElevation"), Get,
        [ctx](const QHttpServerRequest &request) { return elevationAnswer(*ctx, request); });
    server.route(QStringLiteral("/places/<arg>/<arg>/<arg>"),
                 [ctx](const QString &z, const QString &x, const QString &y) {
                     return placeTileAnswer(*ctx, z, x, y);
                 });
}

} // namespace GeoServices
