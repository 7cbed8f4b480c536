// The map's web page: refuses navigation away from the allowed origins, history and
// reload navigation started inside the page, and new windows.
#pragma once

#include <QWebEnginePage>
#include <functional>

class TGMWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;

    // Decides on navigation to a URL (installed by the host).
    std::function<bool(const QUrl &)> IsAllowedAddress;
    // The host's own loads, always accepted once: addresses it navigates to, and the
    // number of inline documents (page texts) it loads.
    QList<QUrl> OwnAddresses;
    int OwnInlineDocuments = 0;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;
};
