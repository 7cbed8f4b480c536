// The HTTP fetch of the map's elevation query: a worker thread that performs one HTTP/1.0 GET
// with libcurl and leaves the body as text (one character per byte), and HTTPGetText, which
// starts it and keeps the window's messages flowing until the text is there.
#pragma once

#include <QString>
#include <QThread>

// Time-outs and proxy of the fetch. Without a proxy here, the process's proxy applies
// (QNetworkProxy::applicationProxy, which the map's browser uses too) when it is an HTTP
// proxy, except for names without a dot and loopback addresses, which go direct; with no
// HTTP proxy set, the environment's http_proxy applies.
struct THTTPGetSettings
{
    int ConnectTimeoutSeconds = 10;
    // A transfer that delivers no byte for this long ends with what was read so far.
    int ReadTimeoutSeconds = 30;
    QString ProxyHost; // "host:port"; empty for none
    QString ProxyUser;
    QString ProxyPassword;
};

// The settings every later fetch uses.
void SetHTTPGetSettings(const THTTPGetSettings &settings);
THTTPGetSettings HTTPGetSettings();

// The outcome of the last fetch, and whether the running fetch has stored it.
QString HTTPGetResult();
bool HTTPGetDone();

struct THTTPURLParts
{
    QString Host;
    QString Path;
};

// Drops the first seven characters when the URL holds "http://" in any case; the host is the
// text before the first "/", the path the rest (query included). Without "/" the host is empty.
THTTPURLParts SplitURL(const QString &URL);

// Fetches the URL and returns its body whatever the HTTP status; the empty text when nothing
// could be read (no host, refused, unreachable); "nodata" when the fetch failed with an error,
// when the fetch was ended by the application's shutdown, or when another fetch is still
// waiting (only one runs at a time).
QString HTTPGetText(const QString &aURL);

class THTTPGetThread : public QThread
{
    Q_OBJECT

public:
    // Clears HTTPGetDone, stores the URL and starts the thread.
    explicit THTTPGetThread(const QString &aURL);
    // Asks a running fetch to stop and waits for it.
    ~THTTPGetThread() override;

protected:
    void run() override;

private:
    friend struct THTTPGetTransfer;
    // The body of the fetch; returns false when it was asked to terminate.
    bool fetch();

    QString FTURL;
    QString FTStringResult;
    bool FTResult = false;
    quint32 BytesToRead = 0;
    quint32 BytesReaded = 0;
    QThread *fWaiter;
};
