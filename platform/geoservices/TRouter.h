// Routes for the page's directions: an OSRM-protocol client (the "route" service with steps,
// instructions written in Turkish) and, when no router is configured or it cannot be
// reached, an offline estimate: great-circle legs at a fixed speed per travel mode, one step
// per leg, its description saying that it is an estimate.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QVector>

namespace GeoServices {

// The page's geocoding and directions status codes.
enum TGeoStatus {
    GeoSuccess = 200,
    GeoBadRequest = 400,
    GeoServerError = 500,
    GeoMissingQuery = 601,
    GeoUnknownAddress = 602,
    GeoUnavailableAddress = 603,
    GeoUnknownDirections = 604,
    GeoBadKey = 610,
    GeoTooManyQueries = 620,
};

struct TRoutePoint
{
    double lat = 0;
    double lng = 0;
};

struct TRouteStep
{
    TRoutePoint position;
    QString descriptionHtml;
    double distance = 0; // metres
    double duration = 0; // seconds
};

struct TRouteLeg
{
    double distance = 0;
    double duration = 0;
    QVector<TRouteStep> steps;
};

struct TRouteResult
{
    int status = GeoServerError;
    bool estimate = false;
    QVector<TRouteLeg> legs;
    QVector<TRoutePoint> polyline;
    QString error; // why it failed, for the service's answer
};

struct TRouteRequest
{
    QVector<TRoutePoint> points;
    bool walking = false;
    bool avoidHighways = false;
    QStringList pointNames; // addresses of the points, for the estimate's texts
};

class TRouter
{
public:
    // An empty server means the offline estimate only.
    explicit TRouter(QUrl server = {}, int timeoutMs = 5000);

    TRouteResult route(const TRouteRequest &request) const;

    // The offline estimate (also used when the server cannot be reached).
    static TRouteResult estimate(const TRouteRequest &request);
    // Reads an OSRM "route" answer.
    static TRouteResult parseOsrm(const QByteArray &body);
    // The Turkish instruction for an OSRM maneuver.
    static QString instruction(const QString &type, const QString &modifier, const QString &name,
                               int exit);
    // The request address for the points.
    QUrl requestUrl(const TRouteRequest &request) const;

    static constexpr double DrivingSpeed = 70.0 / 3.6; // metres per second
    static constexpr double WalkingSpeed = 5.0 / 3.6;

private:
    QUrl fServer;
    int fTimeoutMs;
};

} // namespace GeoServices
