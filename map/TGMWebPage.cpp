// Navigation rules of the map page.
#include "map/TGMWebPage.h"

#include <QDebug>

bool TGMWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (OwnAddresses.removeOne(url))
        return true;
    if (url.scheme() == QLatin1String("data") && OwnInlineDocuments > 0) {
        --OwnInlineDocuments;
        return true;
    }
    // The user cannot reload the generated page or leave it through the history.
    if (type == NavigationTypeReload || type == NavigationTypeBackForward)
        return false;
    if (url.toString() == QLatin1String("about:blank"))
        return true;
    Q_UNUSED(isMainFrame);
    // Inline and script-made documents (data:, blob:) may be loaded by the page, but never
    // replace it: such a document would inherit the page's bridge to the application.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob"))
        return false;
    return IsAllowedAddress && IsAllowedAddress(url);
}

QWebEnginePage *TGMWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

void TGMWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString &message, int lineNumber,
                                          const QString &sourceID)
{
    if (level == ErrorMessageLevel && qEnvironmentVariableIsSet("KOLVETRA_PAGE_CONSOLE"))
        qWarning().noquote() << "map page:" << sourceID << lineNumber << message;
}

#include "moc_TGMWebPage.cpp"
