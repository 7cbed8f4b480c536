// The HTTP fetch thread against a loopback HTTP server run by the test itself on the main
// thread: the server can only answer while HTTPGetText keeps the messages flowing.
#include "map/net/THTTPGetThread.h"

#include <QCoreApplication>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Lets googletest print a QString in failure messages. It shows at most 200 characters between
// quotes and adds an ellipsis when the text is longer, so a failing comparison on the 10000-byte
// body stays readable.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.left(200).toStdString() << (text.size() > 200 ? "…" : "") << '"';
}

namespace {

// Answers each request once its headers are complete, through a handler.
class LoopbackServer
{
public:
    using Handler = std::function<void(QTcpSocket *socket, const QByteArray &request)>;

    // The server lives on the thread that builds it, which in these tests is the main thread. So
    // it can only accept and answer while that thread processes events.
    explicit LoopbackServer(Handler handler)
        : m_handler(std::move(handler))
    {
        // Port 0 lets the system choose a free port; address() reads the chosen one back through
        // serverPort().
        m_server.listen(QHostAddress::LocalHost, 0);
        // The lambda captures this, so the server object must stay at one address while it
        // listens; it is neither copied nor moved in these tests.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    // The same host:port text is used to build the URLs and to check the Host header the fetch
    // sends.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }
    QByteArray lastRequest() const { return m_lastRequest; }
    int connections() const { return m_connections; }

    // Writes a whole response and closes the connection.
    static void reply(QTcpSocket *socket, const QByteArray &response)
    {
        socket->write(response);
        socket->disconnectFromHost();
    }

private:
    void accept()
    {
        // One newConnection signal can stand for several pending connections, so all of them are
        // taken in one go.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // This counts accepted connections, not requests, so a test can prove that a URL never
            // reached the server.
            ++m_connections;
            // The socket is the context object, so the connection goes away with the socket.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The buffer is keyed by socket pointer and created empty by operator[] on the
                // first read from that socket.
                QByteArray &buffer = m_requests[socket];
                // Completeness is checked before appending, so the handler runs once per
                // connection. For example, a first read of "GET / HTTP/1.0\r\nHost: h\r\n\r\n"
                // finds no blank line before and one after, and calls the handler. Any later read
                // finds the blank line already there and is ignored.
                const bool complete = buffer.contains("\r\n\r\n");
                buffer.append(socket->readAll());
                if (!complete && buffer.contains("\r\n\r\n")) {
                    // Across connections, this holds the headers of the most recently completed
                    // request.
                    m_lastRequest = buffer;
                    m_handler(socket, buffer);
                }
            });
        }
    }

    QTcpServer m_server;
    Handler m_handler;
    QByteArray m_lastRequest;
    QHash<QTcpSocket *, QByteArray> m_requests;
    int m_connections = 0;
};

// Short time-outs so that a silent server ends a test quickly.
class FetchTest : public testing::Test
{
protected:
    // The fetch settings are global. They are saved here and restored in TearDown, so a test that
    // changes them, such as the proxy test, does not affect the tests after it.
    void SetUp() override
    {
        m_saved = HTTPGetSettings();
        THTTPGetSettings settings;
        settings.ConnectTimeoutSeconds = 2;
        // A one-second read time-out bounds the silent-server test. A two-second connect time-out
        // bounds any URL that never connects.
        settings.ReadTimeoutSeconds = 1;
        SetHTTPGetSettings(settings);
        // The loopback servers must be reached directly even where a proxy is configured.
        qputenv("no_proxy", "127.0.0.1");
    }
    void TearDown() override { SetHTTPGetSettings(m_saved); }

private:
    THTTPGetSettings m_saved;
};

// Byte i is i % 256, so every byte value occurs, including NUL and those above 127. For a length
// of 10000 that is 39 full runs of 0 to 255 plus the 16 bytes 0 to 15.
QByteArray allBytes(int length)
{
    QByteArray bytes;
    for (int i = 0; i < length; ++i)
        bytes.append(char(i % 256));
    return bytes;
}

} // namespace

TEST(SplitURL, SplitsAtTheFirstSlashAfterTheScheme)
{
    struct Case
    {
        QString url;
        QString host;
        QString path;
    };
    const Case cases[] = {
        {"http://elev.example/xml?lat=37.8&lng=32.4", "elev.example", "/xml?lat=37.8&lng=32.4"},
        {"HTTP://Elev.Example/x", "Elev.Example", "/x"},
        {"hTtP://127.0.0.1:8080/a/b", "127.0.0.1:8080", "/a/b"},
        {"elev.example/x", "elev.example", "/x"},
        {"http://elev.example", "", "elev.example"},
        {"nohost", "", "nohost"},
        {"https://secure.example/x", "https:", "//secure.example/x"},
        // The scheme is looked for anywhere, but the first seven characters are dropped.
        {"ftp://a/http://b", "", "/http://b"},
        {"", "", ""},
    };
    // The URL is streamed with each comparison so that a failure names its case.
    for (const Case &c : cases) {
        const THTTPURLParts parts = SplitURL(c.url);
        EXPECT_EQ(parts.Host, c.host) << c.url.toStdString();
        EXPECT_EQ(parts.Path, c.path) << c.url.toStdString();
    }
}

TEST_F(FetchTest, ReturnsTheBodyWhateverTheStatus)
{
    struct Case
    {
        const char *name;
        QByteArray response;
        QString body;
    };
    // Ten thousand bytes arrive in several reads. The expected text maps each byte to one Latin-1
    // character, so the body must be decoded byte for byte.
    const QByteArray binary = allBytes(10000);
    const Case cases[] = {
        {"xml answer", "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<double>1043.5</double>",
         "<double>1043.5</double>"},
        {"error page", "HTTP/1.0 404 Not Found\r\n\r\n<html><body>Yok</body></html>",
         "<html><body>Yok</body></html>"},
        {"server error with length",
         "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\nConnection: "
         "close\r\n\r\nhata!",
         "hata!"},
        {"several chunks, one character per byte, no declared length",
         "HTTP/1.0 200 OK\r\n\r\n" + binary, QString::fromLatin1(binary)},
        {"empty body", "HTTP/1.0 204 No Content\r\n\r\n", ""},
    };
    for (const Case &c : cases) {
        // Each case builds its own server, because every reply closes its connection. The handler
        // holds c by reference, and the server goes away at the end of each pass.
        LoopbackServer server([&](QTcpSocket *socket, const QByteArray &) {
            LoopbackServer::reply(socket, c.response);
        });
        // HTTPGetText returns only after the fetch ends. The server's answer depends on it
        // processing events on this thread while it waits.
        EXPECT_EQ(HTTPGetText("http://" + server.address() + "/elev?lat=37.87&lng=32.49"), c.body)
            << c.name;
        // After a fetch the shared state reports done, and its result is the same text that
        // HTTPGetText returned.
        EXPECT_TRUE(HTTPGetDone());
        EXPECT_EQ(HTTPGetResult(), c.body) << c.name;
    }
}

TEST_F(FetchTest, SendsAPlainHttp10GetForThePathAndQuery)
{
    LoopbackServer server([](QTcpSocket *socket, const QByteArray &) {
        LoopbackServer::reply(socket, "HTTP/1.0 200 OK\r\n\r\nok");
    });
    // The scheme is written in upper case here to show that it is still recognised.
    EXPECT_EQ(HTTPGetText("HTTP://" + server.address() + "/xml/elevation?lat=1.5&lng=-2"), "ok");
    const QByteArray request = server.lastRequest();
    EXPECT_TRUE(request.startsWith("GET /xml/elevation?lat=1.5&lng=-2 HTTP/1.0\r\n"))
        << request.toStdString();
    // The Host header carries the port as well as the host.
    EXPECT_TRUE(request.contains("\r\nHost: " + server.address().toLatin1() + "\r\n"))
        << request.toStdString();
}

// Through a proxy the request line carries the absolute URL. The password holds a colon and a
// non-ASCII letter to test how the credentials are encoded.
TEST_F(FetchTest, GoesThroughTheConfiguredProxyWithItsCredentials)
{
    LoopbackServer proxy([](QTcpSocket *socket, const QByteArray &) {
        LoopbackServer::reply(socket, "HTTP/1.0 200 OK\r\n\r\nvia proxy");
    });
    THTTPGetSettings settings = HTTPGetSettings();
    settings.ProxyHost = proxy.address();
    settings.ProxyUser = "kullanici";
    settings.ProxyPassword = "gizli:şifre";
    SetHTTPGetSettings(settings);
    EXPECT_EQ(HTTPGetText("http://elev.example/xml?lat=1"), "via proxy");
    const QByteArray request = proxy.lastRequest();
    EXPECT_TRUE(request.startsWith("GET http://elev.example/xml?lat=1 HTTP/1.0\r\n"))
        << request.toStdString();
    // The expected value is the Base64 of the UTF-8 bytes of user, colon and password.
    const QByteArray credentials = QString("kullanici:gizli:şifre").toUtf8().toBase64();
    EXPECT_TRUE(request.contains("\r\nProxy-Authorization: Basic " + credentials + "\r\n"))
        << request.toStdString();
}

TEST_F(FetchTest, FollowsARedirectOnTheSameService)
{
    // The handler tells the two requests apart by their request line. The redirect gives only a
    // path, which the fetch resolves against the same host and port.
    LoopbackServer server([](QTcpSocket *socket, const QByteArray &request) {
        if (request.startsWith("GET /old "))
            LoopbackServer::reply(socket, "HTTP/1.0 302 Found\r\nLocation: /new\r\n\r\nmoved");
        else
            LoopbackServer::reply(socket, "HTTP/1.0 200 OK\r\n\r\n<double>7</double>");
    });
    EXPECT_EQ(HTTPGetText("http://" + server.address() + "/old"), "<double>7</double>");
}

TEST_F(FetchTest, NothingToConnectToGivesTheEmptyText)
{
    LoopbackServer server([](QTcpSocket *socket, const QByteArray &) {
        LoopbackServer::reply(socket, "HTTP/1.0 200 OK\r\n\r\nreached");
    });
    // A port nobody listens on: open a server, note its port, close it.
    QString refused;
    {
        // The listener closes when this scope ends, which leaves a port nobody listens on.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        refused = QStringLiteral("http://127.0.0.1:%1/x").arg(closed.serverPort());
    }
    const QString urls[] = {
        refused,
        "http://" + server.address(),               // no "/": empty host
        "https://" + server.address() + "/x",       // not recognised: host "https:"
        "http://bad host/x",                        // not a host name
        "http://" + server.address() + "\r\nX: y/", // no header injection through the host
    };
    for (const QString &url : urls) {
        EXPECT_EQ(HTTPGetText(url), "") << url.toStdString();
        EXPECT_TRUE(HTTPGetDone());
    }
    // The count stays at zero, which shows that none of the malformed URLs reached the running
    // server.
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(FetchTest, SilentServerEndsAtTheReadTimeOutWithWhatWasRead)
{
    QList<QTcpSocket *> held;
    // The handler never answers and keeps the socket, so the fetch can only end through the read
    // time-out.
    LoopbackServer silent([&](QTcpSocket *socket, const QByteArray &) { held.append(socket); });
    EXPECT_EQ(HTTPGetText("http://" + silent.address() + "/x"), "");

    LoopbackServer stalling([&](QTcpSocket *socket, const QByteArray &) {
        socket->write("HTTP/1.0 200 OK\r\n\r\n<double>12");
        held.append(socket);
    });
    // Whatever body was read before the time-out is returned, even an unfinished one.
    EXPECT_EQ(HTTPGetText("http://" + stalling.address() + "/x"), "<double>12");
}

TEST_F(FetchTest, MessagesFlowWhileWaiting)
{
    // The server answers only from a timer, which fires only if the wait dispatches messages;
    // a second fetch started from a message during the wait is refused, not interleaved.
    QString nested;
    LoopbackServer server([&](QTcpSocket *socket, const QByteArray &) {
        // The timer uses the socket as its context, so it is dropped if the socket is destroyed
        // first. The nested fetch runs inside the outer fetch's wait.
        QTimer::singleShot(50, socket, [&, socket] {
            nested = HTTPGetText("http://" + server.address() + "/nested");
            LoopbackServer::reply(socket, "HTTP/1.0 200 OK\r\n\r\nlate");
        });
    });
    EXPECT_EQ(HTTPGetText("http://" + server.address() + "/x"), "late");
    // The fetch refused while another is running returns "nodata" and opens no connection, as the
    // count of one shows.
    EXPECT_EQ(nested, "nodata");
    EXPECT_EQ(server.connections(), 1);
    // Once the first fetch is over, the next one runs normally.
    EXPECT_EQ(HTTPGetText("http://" + server.address() + "/y"), "late");
    EXPECT_EQ(server.connections(), 2);
}

TEST_F(FetchTest, TerminatedFetchLeavesTheSharedResultAlone)
{
    QList<QTcpSocket *> held;
    LoopbackServer silent([&](QTcpSocket *socket, const QByteArray &) { held.append(socket); });
    {
        // The thread is driven directly rather than through HTTPGetText. Destroying it at the end
        // of the block must not mark the shared result as done.
        THTTPGetThread thread("http://" + silent.address() + "/x");
        // WaitForMoreEvents blocks until something arrives, so this loop waits until the server
        // has accepted the connection before interrupting the thread.
        while (silent.connections() == 0)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        thread.requestInterruption();
        thread.wait();
        // An interrupted fetch leaves HTTPGetDone false both before and after the thread object is
        // destroyed.
        EXPECT_FALSE(HTTPGetDone());
    }
    EXPECT_FALSE(HTTPGetDone());
}
