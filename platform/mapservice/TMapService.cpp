// The HTTP side of the embedded map service. The server object lives on a thread of
// its own so that a page load never waits for the window's thread, which may be busy
// in a nested wait for that very page.
#include "platform/mapservice/TMapService.h"

#include "platform/geoservices/TGeoServices.h"
#include "platform/mapservice/TRequestGate.h"
#include "platform/mapservice/TTileServices.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSettings>
#include <QThread>
#include <QUrlQuery>

namespace MapService {

class TMapService::Worker : public QObject
{
public:
    quint16 listen(quint16 port, const TServiceOptions &options, const TGateLimits &limits,
                   const GeoServices::TGeoServiceSettings &geo)
    {
        fServer = new QHttpServer(this);
        fOptions = options;
        // Geocoding, directions and elevation; their routes come before the page files.
        GeoServices::RegisterGeoServices(*fServer, geo);
        // Tile packages, online tile services and hillshading of the map types.
        RegisterTileServices(*fServer,
                             options.mapSources ? *options.mapSources : TMapSources::fromSettings(),
                             fOptions);
        fServer->setMissingHandler(
            [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
                answer(request, std::move(responder));
            });
        // Every request passes the gate before the server reads it.
        auto *gate = new TRequestGate(limits);
        if (!gate->listen(QHostAddress::LocalHost, port)) {
            delete gate;
            return 0;
        }
        fServer->bind(gate);
        const quint16 bound = gate->serverPort();
        fBase = QStringLiteral("http://127.0.0.1:%1/").arg(bound);
        return bound;
    }

private:
    void answer(const QHttpServerRequest &request, QHttpServerResponder &&responder)
    {
        if (request.method() != QHttpServerRequest::Method::Get) {
            responder.write(QHttpServerResponder::StatusCode::MethodNotAllowed);
            return;
        }
        const QString path = request.url().path();
        // The chart images are the one content that depends on the query.
        const TServiceReply reply = path == QLatin1String("/chart")
                                        ? chartContent(QUrlQuery(request.url()))
                                        : serviceContent(path, fBase, fOptions);
        if (reply.status == 400) {
            responder.write(reply.body, {{"Content-Type", reply.mimeType}},
                            QHttpServerResponder::StatusCode::BadRequest);
            return;
        }
        if (reply.status != 200) {
            responder.write(QByteArrayLiteral("not found"), {{"Content-Type", "text/plain"}},
                            QHttpServerResponder::StatusCode::NotFound);
            return;
        }
        // No cross-origin permission: the map page is served from this origin, and no
        // other page may read what the service answers.
        responder.write(reply.body,
                        {{"Content-Type", reply.mimeType}, {"Cache-Control", "no-cache"}});
    }

    QHttpServer *fServer = nullptr;
    TServiceOptions fOptions;
    QString fBase;
};

TMapService::TMapService(QObject *parent)
    : QObject(parent)
{}

TMapService::~TMapService()
{
    stop();
}

TMapService *TMapService::instance()
{
    static TMapService *service = [] {
        auto *s = new TMapService(QCoreApplication::instance());
        // A port held by something else (another instance, or any other program) still
        // leaves a working map, on a free port: the page is only ever loaded from this
        // process (the icon addresses stored in this run then only hold for this run).
        if (!s->start(configuredPort()) && s->start(0))
            qWarning("Kolvetra map service: port %u is taken, serving on %s instead",
                     unsigned(configuredPort()), qPrintable(s->baseUrl().toString()));
        return s;
    }();
    return service;
}

quint16 TMapService::configuredPort()
{
    QSettings settings(QStringLiteral("Dunel Software"), QStringLiteral("Kolvetra"));
    bool ok = false;
    const uint port = settings.value(QStringLiteral("Harita/ServisPortu")).toUInt(&ok);
    return ok && port > 0 && port < 65536 ? quint16(port) : DefaultPort;
}

bool TMapService::start(quint16 port, const TServiceOptions &options)
{
    stop();
    fOptions = options;
    fThread = new QThread;
    fThread->setObjectName(QStringLiteral("KolvetraMapService"));
    fWorker = new Worker;
    fWorker->moveToThread(fThread);
    fThread->start();
    quint16 bound = 0;
    QMetaObject::invokeMethod(
        fWorker,
        [&] {
            bound
                = fWorker->listen(port, options, fLimits,
                                  fGeo ? *fGeo : GeoServices::TGeoServiceSettings::fromSettings());
        },
        Qt::BlockingQueuedConnection);
    if (bound) {
        fBaseUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(bound));
        return true;
    }
    stop();
    // Whatever holds the port is not trusted, even when it answers like this service:
    // the page and its bridge to the application are never loaded from it.
    qWarning("Kolvetra map service: cannot listen on 127.0.0.1:%u", unsigned(port));
    return false;
}

void TMapService::stop()
{
    if (fThread) {
        QMetaObject::invokeMethod(
            fWorker, [w = fWorker] { delete w; }, Qt::BlockingQueuedConnection);
        fThread->quit();
        fThread->wait();
        delete fThread;
    }
    fThread = nullptr;
    fWorker = nullptr;
    fBaseUrl.clear();
}

} // namespace MapService

#include "moc_TMapService.cpp"
