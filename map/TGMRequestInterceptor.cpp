// Request filter of the map page. Runs on the engine's I/O thread, hence the lock.
#include "map/TGMRequestInterceptor.h"

#include <QMutexLocker>
#include <QUrl>

QString TGMRequestInterceptor::OriginOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return scheme + QStringLiteral("://") + url.host().toLower() + QLatin1Char(':')
           + QString::number(port);
}

void TGMRequestInterceptor::AllowOrigin(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return;
    QMutexLocker lock(&fMutex);
    fOrigins.insert(OriginOf(url));
}

bool TGMRequestInterceptor::IsAllowed(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    // Inline documents and the blank page carry no request to the outside.
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")
        || url.toString() == QLatin1String("about:blank"))
        return true;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    QMutexLocker lock(&fMutex);
    return fOrigins.contains(OriginOf(url));
}

void TGMRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!IsAllowed(info.requestUrl()))
        info.block(true);
}

#include "moc_TGMRequestInterceptor.cpp"
