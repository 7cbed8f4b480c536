// The embedded map service under the load of a map page: 8 clients fetch page files and
// icons in parallel over keep-alive connections, once on a quiet service and once while
// directions requests keep an online router busy that answers after 2 s. The figures are
// the median time of one page file or icon.
#include "bench/support/Figures.h"
#include "platform/mapservice/TMapService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// An online router that answers every request after 2 s.
class SlowRouter
{
public:
    // Binding to port 0 (the address is zeroed) lets the kernel pick a free loopback port, which
    // getsockname then reads back. The accept thread gives each client a detached thread that
    // reads once, waits 2 s, sends the fixed answer and closes.
    SlowRouter()
    {
        fSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fSocket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(fSocket, 64);
        socklen_t length = sizeof address;
        ::getsockname(fSocket, reinterpret_cast<sockaddr *>(&address), &length);
        fPort = ntohs(address.sin_port);
        fThread = std::thread([this] {
            while (true) {
                const int client = ::accept(fSocket, nullptr, nullptr);
                // accept fails once the destructor shuts the socket down, which ends this loop so
                // that the join can return.
                if (client < 0)
                    return;
                std::thread([client] {
                    char buffer[4096];
                    (void)::recv(client, buffer, sizeof buffer, 0);
                    std::this_thread::sleep_for(std::chrono::seconds(2));
                    const char answer[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                          "Content-Length: 16\r\nConnection: close\r\n\r\n"
                                          "{\"code\":\"NoRoute\"}";
                    (void)::send(client, answer, sizeof answer - 1, MSG_NOSIGNAL);
                    ::close(client);
                }).detach();
            }
        });
    }
    // The shutdown is what wakes the blocked accept; joining before it would wait forever. The
    // detached per-client threads are not waited for.
    ~SlowRouter()
    {
        ::shutdown(fSocket, SHUT_RDWR);
        ::close(fSocket);
        fThread.join();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(fPort)); }

private:
    int fSocket = -1;
    quint16 fPort = 0;
    std::thread fThread;
};

// One request and its whole answer over a kept-alive connection; false on failure.
bool fetch(QTcpSocket &socket, const QByteArray &request)
{
    // Reads until the head's blank line appears, then takes Content-Length from the lowercased
    // head (15 is the length of "content-length:"), e.g. "Content-Length: 120\r" gives 120. With
    // no such header the length is 0. The result is true only for a 200 status, and false after 30
    // s without data.
    socket.write(request);
    QByteArray answer;
    while (socket.waitForReadyRead(30000)) {
        answer += socket.readAll();
        const qsizetype end = answer.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        const QByteArray head = answer.left(end).toLower();
        const qsizetype at = head.indexOf("content-length:");
        const qsizetype length
            = at < 0 ? 0 : head.mid(at + 15).split('\r').first().trimmed().toLongLong();
        // Body bytes are the total minus the head and its 4-byte blank line; bytes beyond the
        // length also count as complete.
        if (answer.size() - end - 4 >= length)
            return answer.startsWith("HTTP/1.1 200");
    }
    return false;
}

// The caller owns the returned socket. A connection that does not come up within 5 s only shows up
// later, as a failed fetch.
QTcpSocket *connectTo(quint16 port)
{
    auto *socket = new QTcpSocket;
    socket->connectToHost(QHostAddress::LocalHost, port);
    socket->waitForConnected(5000);
    return socket;
}

// Median ms of the page file requests of 8 parallel clients, `rounds` each.
double pageFilesMs(quint16 port, int rounds, int *failures)
{
    // The trailing blank line ends every request, so the caller only prefixes the request line.
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n\r\n";
    const char *paths[]
        = {"/jsapi",       "/js/maps.js",      "/js/vendor.js", "/kolvetra/haziriconlar/01.png",
           "/harita.html", "/js/map/GMap2.js", "/config.js",    "/kolvetra/haziriconlar/07.png"};
    std::mutex lock;
    std::vector<double> samples;
    std::atomic<int> failed{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < 8; ++c)
        clients.emplace_back([&, c] {
            std::unique_ptr<QTcpSocket> socket(connectTo(port));
            std::vector<double> own;
            for (int r = 0; r < rounds; ++r) {
                // Staggering by client makes the 8 clients ask for 8 different paths in each
                // round; client 3 starts at "/harita.html".
                const char *path = paths[(c + r) % 8];
                QElapsedTimer t;
                t.start();
                // A failed request leaves the stream's state unknown, so its sample is dropped and
                // the client continues on a new connection.
                if (!fetch(*socket, QByteArray("GET ") + path + " HTTP/1.1\r\n" + host)) {
                    ++failed;
                    socket.reset(connectTo(port));
                    continue;
                }
                own.push_back(double(t.nsecsElapsed()) / 1e6);
            }
            // Each thread collects privately and merges under the lock once at the end, so the
            // lock is never taken inside the timed loop.
            std::lock_guard<std::mutex> guard(lock);
            samples.insert(samples.end(), own.begin(), own.end());
        });
    for (std::thread &t : clients)
        t.join();
    *failures += failed;
    return Figures::median(samples);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the service, so the router is destroyed after it and stays up while the
    // service might still reach it.
    SlowRouter router;
    // A one-place gazetteer: loading the bundled one would only add noise.
    QTemporaryFile places;
    places.open();
    // A single tab-separated place line; the flush makes it visible to the service, which opens
    // the file by name.
    places.write("306571\tKonya\tKonya\t\t37.87135\t32.48464\tP\tPPLA\tTR\t\t71\t\t\t\t875530\t\t"
                 "1030\tEurope/Istanbul\t2012-09-04\n");
    places.flush();

    MapService::TMapService service;
    GeoServices::TGeoServiceSettings geo;
    geo.routerUrl = router.url();
    geo.gazetteerFile = places.fileName();
    // The 10 s timeout exceeds the router's 2 s delay, so directions requests wait for the answer
    // rather than time out.
    geo.timeoutMs = 10000;
    service.setGeoSettings(geo);
    // Port 0 leaves the choice of port to the service; the real port is read back from baseUrl.
    if (!service.start(0)) {
        std::fprintf(stderr, "bench_mapservice: the service does not start\n");
        return 1;
    }
    const quint16 port = quint16(service.baseUrl().port());
    int failures = 0;
    // The warm-up median is discarded, but its failures still count.
    pageFilesMs(port, 10, &failures); // warm-up
    const double quiet = pageFilesMs(port, 60, &failures);

    // Directions requests keep the router busy all along: 4 at a time, each 2 s.
    std::atomic<bool> stop{false};
    std::atomic<int> routed{0};
    std::vector<std::thread> routes;
    for (int i = 0; i < 4; ++i)
        routes.emplace_back([&] {
            // Each of the 4 threads keeps one connection and repeats until `stop`, reading until a
            // "}" arrives or 30 s pass. `routed` counts every round trip, including ones that
            // ended without an answer.
            const QByteArray request = "GET /directions?wp=37.87,32.48&wp=37.51,34.05 HTTP/1.1\r\n"
                                       "Host: 127.0.0.1:"
                                       + QByteArray::number(port) + "\r\n\r\n";
            std::unique_ptr<QTcpSocket> socket(connectTo(port));
            while (!stop) {
                socket->write(request);
                QByteArray answer;
                while (!answer.contains("}") && socket->waitForReadyRead(30000))
                    answer += socket->readAll();
                ++routed;
            }
        });
    // Let the first directions requests reach the router.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer loaded;
    loaded.start();
    const double busy = pageFilesMs(port, 60, &failures);
    const double loadedMs = double(loaded.elapsed());
    // Setting `stop` does not interrupt a request in flight, so each join can wait for the
    // router's 2 s answer.
    stop = true;
    for (std::thread &t : routes)
        t.join();

    Figures::print("service_parallel_8_clients_ms", busy, "ms");
    Figures::print("service_parallel_8_clients_quiet_ms", quiet, "ms");
    // 480 is 8 clients × 60 rounds of the measured busy run.
    std::printf("# 480 page files and icons in %.0f ms beside %d directions answered after 2 s; "
                "%d failed\n",
                loadedMs, int(routed), failures);
    return failures == 0 ? 0 : 1;
}
