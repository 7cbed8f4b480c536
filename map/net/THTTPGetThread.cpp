// The fetch thread on libcurl. The result and the done flag are process-wide, as the altitude
// query expects: the worker writes the result, then sets the flag with release ordering, then
// wakes the waiting thread's event loop.
#include "map/net/THTTPGetThread.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMutex>
#include <QNetworkProxy>
#include <QPointer>
#include <QRegularExpression>
#include <atomic>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace {

constexpr long kChunkBytes = 2050;

QMutex gSettingsMutex;
THTTPGetSettings gSettings;

// Written by the worker before gDone is set; read by the waiter after it saw gDone.
QString gResult;
std::atomic<bool> gDone{false};
std::atomic<bool> gWaiting{false};

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A host name, an IPv4 address or a bracketed IPv6 address, with an optional port. Anything
// else (for instance "https:" from an https address) cannot be connected to.
bool isConnectableHost(const QString &host)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*\\.?|\\[[0-9A-Fa-f:.]+\\])"
                       "(:[0-9]{1,5})?$"));
    return pattern.match(host).hasMatch();
}

// Hosts the process's proxy is not used for, as "<local>" bypasses it: names without a
// dot and loopback addresses (a port after the host does not count).
bool bypassesProcessProxy(const QString &host)
{
    QString name = host;
    if (name.startsWith(QLatin1Char('['))) {
        name = name.mid(1, name.indexOf(QLatin1Char(']')) - 1);
        return name == QLatin1String("::1");
    }
    name = name.section(QLatin1Char(':'), 0, 0);
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return !name.contains(QLatin1Char('.')) || name.startsWith(QLatin1String("127."));
}

// The proxy of a fetch: the fetch settings' own, else the process's proxy (the one the map's
// browser uses), which an address of "<local>" goes around (Direct: no proxy at all, not even
// the environment's). Otherwise libcurl's default: the environment's http_proxy.
struct TFetchProxy
{
    QByteArray Host, User, Password;
    bool Direct = false;
};

TFetchProxy fetchProxy(const THTTPGetSettings &settings, const QString &host)
{
    TFetchProxy proxy;
    if (!settings.ProxyHost.isEmpty()) {
        proxy.Host = settings.ProxyHost.toUtf8();
        proxy.User = settings.ProxyUser.toUtf8();
        proxy.Password = settings.ProxyPassword.toUtf8();
        return proxy;
    }
    // Qt reads "none set" as NoProxy. The map's browser then goes direct (it does not read
    // the environment's http_proxy), while libcurl follows the environment.
    const QNetworkProxy process = QNetworkProxy::applicationProxy();
    if (process.type() == QNetworkProxy::HttpProxy && !process.hostName().isEmpty()) {
        if (bypassesProcessProxy(host)) {
            proxy.Direct = true;
        } else {
            const QString name = process.hostName().contains(QLatin1Char(':'))
                                     ? u'[' + process.hostName() + u']'
                                     : process.hostName();
            proxy.Host = (name + u':' + QString::number(process.port())).toUtf8();
            proxy.User = process.user().toUtf8();
            proxy.Password = process.password().toUtf8();
        }
    }
    return proxy;
}

} // namespace

// libcurl's callbacks reach the thread's fields through this.
struct THTTPGetTransfer
{
    THTTPGetThread *thread;
    bool interrupted = false;
    bool failed = false;

    static size_t write(char *data, size_t size, size_t count, void *user)
    {
        auto *transfer = static_cast<THTTPGetTransfer *>(user);
        THTTPGetThread *t = transfer->thread;
        if (t->isInterruptionRequested()) {
            transfer->interrupted = true;
            return 0;
        }
        const size_t bytes = size * count;
        // No exception may cross libcurl's C frames; a failure is reported after the transfer.
        try {
            t->FTStringResult.append(QLatin1String(data, qsizetype(bytes)));
        } catch (...) {
            transfer->failed = true;
            return 0;
        }
        t->BytesToRead = quint32(bytes);
        t->BytesReaded += quint32(bytes);
        return bytes;
    }

    static int progress(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
    {
        auto *transfer = static_cast<THTTPGetTransfer *>(user);
        if (transfer->thread->isInterruptionRequested()) {
            transfer->interrupted = true;
            return 1;
        }
        return 0;
    }
};

void SetHTTPGetSettings(const THTTPGetSettings &settings)
{
    QMutexLocker lock(&gSettingsMutex);
    gSettings = settings;
}

THTTPGetSettings HTTPGetSettings()
{
    QMutexLocker lock(&gSettingsMutex);
    return gSettings;
}

QString HTTPGetResult()
{
    return gDone.load(std::memory_order_acquire) ? gResult : QString();
}

bool HTTPGetDone()
{
    return gDone.load(std::memory_order_acquire);
}

THTTPURLParts SplitURL(const QString &URL)
{
    QString text = URL;
    if (text.toLower().contains(QLatin1String("http://")))
        text.remove(0, 7);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), text};
    return {text.left(slash), text.mid(slash)};
}

QString HTTPGetText(const QString &aURL)
{
    // The result and the flag are shared: a fetch started from a message handled during
    // another fetch's wait would overwrite them, so it is refused.
    if (gWaiting.exchange(true))
        return QStringLiteral("nodata");
    auto thread = std::make_unique<THTTPGetThread>(aURL);
    if (QCoreApplication::instance()) {
        // The application's shutdown ends a running fetch.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread.get(),
                         &QThread::requestInterruption, Qt::DirectConnection);
    }
    if (QAbstractEventDispatcher::instance()) {
        while (!gDone.load(std::memory_order_acquire) && !thread->isFinished()) {
            // Events posted behind the one whose handler waits here are sent first: a
            // nested loop would not dispatch them until something new is posted.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    thread->wait();
    const bool done = gDone.load(std::memory_order_acquire);
    thread.reset();
    gWaiting.store(false);
    return done ? gResult : QStringLiteral("nodata");
}

THTTPGetThread::THTTPGetThread(const QString &aURL)
    : FTURL(aURL)
    , fWaiter(QThread::currentThread())
{
    initialiseCurl();
    gDone.store(false, std::memory_order_release);
    start();
}

THTTPGetThread::~THTTPGetThread()
{
    requestInterruption();
    wait();
}

void THTTPGetThread::run()
{
    bool finished = false;
    try {
        finished = fetch();
        if (finished)
            gResult = FTStringResult;
    } catch (const std::exception &) {
        gResult = QStringLiteral("nodata");
        finished = true;
    }
    if (finished)
        gDone.store(true, std::memory_order_release);
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(fWaiter))
        dispatcher->wakeUp();
}

bool THTTPGetThread::fetch()
{
    const THTTPURLParts parts = SplitURL(FTURL);
    if (isInterruptionRequested())
        return false;
    FTStringResult.clear();
    FTResult = false;
    BytesReaded = 0;
    // A session or connection that cannot be made reads nothing: the result is empty.
    if (parts.Host.isEmpty() || !isConnectableHost(parts.Host))
        return true;

    const THTTPGetSettings settings = HTTPGetSettings();
    std::unique_ptr<CURL, void (*)(CURL *)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl)
        return true;
    const QByteArray url = QByteArray("http://") + parts.Host.toUtf8() + parts.Path.toUtf8();
    THTTPGetTransfer transfer{this};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kChunkBytes);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(qMax(1, settings.ConnectTimeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(qMax(1, settings.ReadTimeoutSeconds)));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &THTTPGetTransfer::write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &THTTPGetTransfer::progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    const TFetchProxy proxy = fetchProxy(settings, parts.Host);
    if (!proxy.Host.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_PROXY, proxy.Host.constData());
        if (!proxy.User.isEmpty()) {
            curl_easy_setopt(c, CURLOPT_PROXYUSERNAME, proxy.User.constData());
            curl_easy_setopt(c, CURLOPT_PROXYPASSWORD, proxy.Password.constData());
        }
    } else if (proxy.Direct) {
        curl_easy_setopt(c, CURLOPT_PROXY, "");
    }
    if (isInterruptionRequested())
        return false;

    // A failed or timed-out read ends the body; what was read until then is the result.
    curl_easy_perform(c);
    if (transfer.interrupted || isInterruptionRequested())
        return false;
    if (transfer.failed)
        throw std::runtime_error("reading the body of " + FTURL.toStdString() + " failed");
    FTResult = !FTStringResult.isEmpty();
    return true;
}

#include "moc_THTTPGetThread.cpp"
