// The embedded map service: an HTTP server on loopback, on its own thread, that serves
// the map API, the gateway page "harita.html", the map data and the icon images.
// Its port is a setting with a fixed default, so that stored image addresses stay valid
// across runs; a second instance of the application finds the first one's service on
// that port and uses it instead of failing.
#pragma once

#include "platform/mapservice/TMapServiceContent.h"

#include <QObject>
#include <QUrl>
#include <memory>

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

    // Starts listening on 127.0.0.1:port (0 = any free port). When the port is taken by
    // another Kolvetra map service, that one is used. Returns false when neither works.
    bool start(quint16 port, const TServiceOptions &options = {});
    void stop();

    bool isRunning() const { return !fBaseUrl.isEmpty(); }
    // True when this process serves; false when another instance's service is used.
    bool isOwnServer() const { return fOwn; }
    // "http://127.0.0.1:<port>/", empty when not running.
    QUrl baseUrl() const { return fBaseUrl; }
    // Address of the gateway page.
    QUrl gatewayUrl() const { return fBaseUrl.resolved(QUrl(QStringLiteral("harita.html"))); }
    const TServiceOptions &options() const { return fOptions; }

private:
    static bool isKolvetraService(quint16 port);

    class Worker;
    QThread *fThread = nullptr;
    Worker *fWorker = nullptr;
    QUrl fBaseUrl;
    bool fOwn = false;
    TServiceOptions fOptions;
};

} // namespace MapService
