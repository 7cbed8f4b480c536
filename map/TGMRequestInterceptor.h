// Lets the page's requests reach only the embedded map service, the page's own origin
// and the providers configured in the settings; everything else is blocked.
#pragma once

#include <QMutex>
#include <QSet>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>

class TGMRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // Allows requests to the origin (scheme, host and port) of `url`.
    void AllowOrigin(const QUrl &url);
    // True when a request to `url` may go out.
    bool IsAllowed(const QUrl &url) const;
    // "scheme://host:port" of a URL, with the scheme's default port filled in.
    static QString OriginOf(const QUrl &url);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    mutable QMutex fMutex;
    QSet<QString> fOrigins;
};
