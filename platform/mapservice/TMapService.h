// The embedded map service: an HTTP server on loopback, on its own thread, that serves
// the map API, the gateway page "harita.html", the map data and the icon images.
// Its port is a setting with a fixed default, so that stored image addresses stay valid
// across runs. When the port is taken (by a second instance of the application or by any
// other program) the service listens on a free port instead: whatever answers on the
// configured port is never trusted with the map page.
#pragma once

#include "platform/geoservices/TGeoServices.h"
#include "platform/mapservice/TMapServiceContent.h"
#include "platform/mapservice/TRequestGate.h"

#include <QObject>
#include <QUrl>
#include <memory>
#include <optional>

class QThread;

namespace MapService {

class TMapService : public QObject
{
    Q_OBJECT
public:
    // The port used when the setting "Harita/ServisPortu" is not set.
    static constexpr quint16 DefaultPort = 47615;

    explicit TMapService(QObject *parent = nullptr);
    ~TMapService() override;

    // The process's service, started on the configured port at first use.
    static TMapService *instance();
    // The configured port (setting "Harita/ServisPortu" of the application's settings).
    static quint16 configuredPort();

    // Starts listening on 127.0.0.1:port (0 = any free port). Returns false when the port
    // is taken.
    bool start(quint16 port, const TServiceOptions &options = {});
    void stop();

    bool isRunning() const { return !fBaseUrl.isEmpty(); }
    // Limits of the connections and requests, for the next start.
    void setLimits(const TGateLimits &limits) { fLimits = limits; }
    // The router, geocoder and elevation settings for the next start, instead of the
    // application's settings.
    void setGeoSettings(const GeoServices::TGeoServiceSettings &geo) { fGeo = geo; }
    // "http://127.0.0.1:<port>/", empty when not running.
    QUrl baseUrl() const { return fBaseUrl; }
    // Address of the gateway page.
    QUrl gatewayUrl() const { return fBaseUrl.resolved(QUrl(QStringLiteral("harita.html"))); }
    const TServiceOptions &options() const { return fOptions; }

private:
    class Worker;
    QThread *fThread = nullptr;
    Worker *fWorker = nullptr;
    QUrl fBaseUrl;
    TGateLimits fLimits;
    std::optional<GeoServices::TGeoServiceSettings> fGeo;
    TServiceOptions fOptions;
};

} // namespace MapService
