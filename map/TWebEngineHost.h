// The script host on Qt WebEngine: a hardened view of the map page (navigation only to
// the page's own origins and "about:blank", no new windows, no file access, no drops,
// requests only to allowed origins, one published object on the web channel) that
// runs the component's statements in order and reports their failures. It is built
// into the shared host library, which registers its maker with TScriptHostLibrary.
#pragma once

#include "map/TScriptHost.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QUrl>

class QWebChannel;
class QWebEnginePage;
class QWebEngineView;
class TGMExternal;
class TGMRequestInterceptor;
class TGMWebPage;
class TGoMaps;

class TWebEngineHost : public QObject, public TScriptHost
{
    Q_OBJECT
public:
    explicit TWebEngineHost(TGoMaps *component);
    ~TWebEngineHost() override;

    QWidget *Widget() override;
    void ExecuteScript(const QString &script) override;
    void PostScript(const QString &script) override;
    void Flush() override;
    void LoadPageText(const QString &html, const QUrl &address) override;
    void Navigate(const QUrl &url) override;
    void Stop() override;
    int ReadyState() const override { return fReadyState; }
    bool LoadFailed() const override { return fLoadFailed; }
    QUrl Location() const override;

    void AllowOrigin(const QUrl &url) override;
    void SetTextSelection(bool allowed) override;
    void SetScrollBars(bool shown) override;
    QWebEnginePage *Page() const override;
    QMenu *CreateStandardContextMenu() override;
    QImage GrabView() override;
    std::optional<QString> DocumentSource() override;

    TGMRequestInterceptor *Interceptor() const { return fInterceptor; }

private:
    void scriptDone(int sequence, const QString &error);
    void waitFor(int sequence, const QString &script);
    // Sends the buffered statements (the last one answered when `sync`).
    // `more`: the buffer was cut by its size and the run goes on, so the page holds its
    // drawing until a part without it.
    void sendBuffer(bool sync, bool more = false);
    void installPageScripts();

    QWebEngineView *fView = nullptr;
    TGMWebPage *fPage = nullptr;
    QWebChannel *fChannel = nullptr;
    TGMExternal *fExternal = nullptr;
    TGMRequestInterceptor *fInterceptor = nullptr;
    int fReadyState = 0;
    bool fLoadFailed = false;
    bool fTextSelection = false;
    int fSequence = 0;
    // Answers of answered statements: waits nest (a page callback's handler may run a
    // statement while another one waits), so each wait looks for its own answer.
    struct Answer
    {
        qint64 sent = 0;  // messages the page had sent when it answered
        QString error;    // empty when the statement ran
        QString document; // the document that answered
    };
    QSet<int> fWaiting;
    QHash<int, Answer> fAnswers;
    qint64 fReceived = 0; // messages of the current document received so far
    QString fDocument;    // the current document's name (from its greeting)
    QString fPendingError;
    // Posted statements by number, for the message of a failure among them; the oldest
    // are dropped past a bound, since setters may post for long without any wait.
    QMap<int, QString> fPosted;
    QStringList fBuffer;  // statements not yet sent to the page
    int fBufferFirst = 1; // sequence number of fBuffer's first statement
    bool fSendQueued = false;
    bool fHoldOpen = false; // a part with `more` went out and no part without it since
    int fPart = 0;          // number of the last part sent
    // The current document has greeted: it takes parts from the channel.
    bool fChannelParts = false;
};
