// Statements travel to the page in parts, each run by the page's runner at global
// scope, which reports failures and answers through the web channel. Since the page's
// DecodeJScript calls travel through the same channel, a statement's callbacks are
// handled before its end is seen: that is what lets ExecuteScript return only after
// them, as callers rely on.
// A part that must be answered goes with runJavaScript, whose answer also tells when
// there is no runner in the page. Parts that need no answer go through the channel once
// the document has greeted the host: the channel carries them as JSON, which the page
// reads much faster than the same texts written as script string literals (a build of
// thousands of overlays is mostly such parts). Parts are numbered, so that the page
// runs them in order whichever way they came.
#include "map/TWebEngineHost.h"

#include "map/TGMExternal.h"
#include "map/TGMRequestInterceptor.h"
#include "map/TGMWaits.h"
#include "map/TGMWebPage.h"
#include "map/TGoMaps.h"
#include "map/TScriptHostLibrary.h"
#include "map/TScriptLiteral.h"

#include <QFile>
#include <QMenu>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <memory>

namespace {

QString readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Kolvetra map host: resource %s is missing", qPrintable(path));
    return QString::fromUtf8(file.readAll());
}

TScriptHost *makeHost(TGoMaps *component)
{
    return new TWebEngineHost(component);
}

// The component finds the host through this registration, made as the library is loaded.
[[maybe_unused]] const bool registered = (TScriptHostLibrary::Register(&makeHost), true);

} // namespace

TWebEngineHost::TWebEngineHost(TGoMaps *component)
    : QObject(component)
{
    TScriptHostLibrary::SecureEngineEnvironment();
    fView = new QWebEngineView(component);
    fPage = new TGMWebPage(fView);
    fView->setPage(fPage);
    fView->setAcceptDrops(false);
    fInterceptor = new TGMRequestInterceptor(this);
    fPage->setUrlRequestInterceptor(fInterceptor);
    fPage->IsAllowedAddress = [this](const QUrl &url) { return fInterceptor->IsAllowed(url); };

    QWebEngineSettings *settings = fPage->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);

    fChannel = new QWebChannel(this);
    fExternal = new TGMExternal(
        component, [this](int n, const QString &e) { scriptDone(n, e); },
        [this](const QString &document) {
            if (document.isEmpty()) {
                ++fReceived;
            } else {
                fDocument = document;
                fReceived = 1;
                // The page listens to the channel's parts before it greets.
                fChannelParts = true;
            }
        },
        [this](int n, const QString &error, const QString &document) {
            if (fWaiting.contains(n))
                fAnswers.insert(n, Answer{0, error, document});
        },
        this);
    fChannel->registerObject(QStringLiteral("external"), fExternal);
    fPage->setWebChannel(fChannel);
    installPageScripts();

    connect(fPage, &QWebEnginePage::loadStarted, this, [this] {
        fChannelParts = false;
        fReadyState = 1;
        fLoadFailed = false;
    });
    connect(fPage, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        fReadyState = 4;
        fLoadFailed = !ok;
        if (OnDownloadComplete)
            OnDownloadComplete();
    });
}

TWebEngineHost::~TWebEngineHost() = default;

void TWebEngineHost::installPageScripts()
{
    QWebEngineScript channel;
    channel.setName(QStringLiteral("kolvetra-external"));
    channel.setInjectionPoint(QWebEngineScript::DocumentCreation);
    channel.setWorldId(QWebEngineScript::MainWorld);
    channel.setRunsOnSubFrames(false);
    channel.setSourceCode(readResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"))
                          + QLatin1Char('\n')
                          + readResource(QStringLiteral(":/kolvetra/map/external.js")));
    fPage->scripts().insert(channel);
    SetTextSelection(false);
}

void TWebEngineHost::SetTextSelection(bool allowed)
{
    fTextSelection = allowed;
    const QString name = QStringLiteral("kolvetra-selection");
    for (const QWebEngineScript &s : fPage->scripts().find(name))
        fPage->scripts().remove(s);
    if (allowed)
        return;
    QWebEngineScript selection;
    selection.setName(name);
    selection.setInjectionPoint(QWebEngineScript::DocumentReady);
    selection.setWorldId(QWebEngineScript::ApplicationWorld);
    selection.setSourceCode(
        QStringLiteral("(function(){var s=document.createElement('style');"
                       "s.textContent='*{-webkit-user-select:none;user-select:none;}';"
                       "(document.head||document.documentElement).appendChild(s);})();"));
    fPage->scripts().insert(selection);
}

void TWebEngineHost::SetScrollBars(bool shown)
{
    fPage->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shown);
}

QWidget *TWebEngineHost::Widget()
{
    return fView;
}

QWebEnginePage *TWebEngineHost::Page() const
{
    return fPage;
}

QMenu *TWebEngineHost::CreateStandardContextMenu()
{
    return fView->createStandardContextMenu();
}

QImage TWebEngineHost::GrabView()
{
    // Statements sent without waiting (settings) have run before the picture is taken.
    Flush();
    return fView->grab().toImage();
}

std::optional<QString> TWebEngineHost::DocumentSource()
{
    if (fReadyState == 0)
        return std::nullopt;
    Flush();
    // The answer may come after a wait that gave up: it must not write into this frame.
    auto source = std::make_shared<std::optional<QString>>();
    fPage->toHtml([source](const QString &html) { *source = html; });
    TGMWaits::WaitUntil([&] { return source->has_value(); });
    return *source;
}

QUrl TWebEngineHost::Location() const
{
    return fReadyState == 0 ? QUrl() : fPage->url();
}

void TWebEngineHost::AllowOrigin(const QUrl &url)
{
    fInterceptor->AllowOrigin(url);
}

void TWebEngineHost::sendBuffer(bool sync, bool more)
{
    // An empty part still ends an open hold.
    if (fBuffer.isEmpty() && !fHoldOpen)
        return;
    fHoldOpen = more;
    const int part = ++fPart;
    if (!sync && fChannelParts) {
        emit fExternal->Statements(fBufferFirst, fBuffer, more, part);
        fBuffer.clear();
        fBufferFirst = fSequence + 1;
        return;
    }
    // One pass over the statements, written as string literals (the page evaluates them).
    QString call = QStringLiteral("window.__kolvetraRun ? window.__kolvetraRun(");
    call += QString::number(fBufferFirst) + QLatin1Char(',');
    call += TScriptLiteral::Array(fBuffer);
    call += sync ? QLatin1String(",true") : QLatin1String(",false");
    call += more ? QLatin1String(",true,") : QLatin1String(",false,");
    call += QString::number(part) + QLatin1String(") : 'nohost'");
    fBuffer.clear();
    fBufferFirst = fSequence + 1;
    if (!sync) {
        fPage->runJavaScript(call, QWebEngineScript::MainWorld);
        return;
    }
    const int n = fSequence;
    fPage->runJavaScript(call, QWebEngineScript::MainWorld, [this, n](const QVariant &result) {
        // "later": the part waits in the page for an earlier one and answers through the
        // channel.
        if (!fWaiting.contains(n) || result.toString() == QLatin1String("later"))
            return;
        const QVariantList list = result.toList();
        Answer answer;
        if (list.size() == 3) {
            answer.sent = qint64(list.at(0).toDouble());
            answer.error = list.at(1).toString();
            answer.document = list.at(2).toString();
        } else {
            // No runner in the page: nothing there to run statements in.
            answer.document = fDocument;
            answer.error = QStringLiteral("there is no map page to run it in");
        }
        fAnswers.insert(n, answer);
    });
}

void TWebEngineHost::PostScript(const QString &script)
{
    const int n = ++fSequence;
    fPosted.insert(n, script);
    if (fPosted.size() > 4096)
        fPosted.erase(fPosted.begin());
    fBuffer.append(script);
    // Statements travel in bundles: one message to the page per bundle, not per statement.
    // A bundle cut by its size is followed by more of the run; the queued send ends it.
    if (fBuffer.size() >= 1000)
        sendBuffer(false, true);
    if (!fSendQueued) {
        fSendQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                fSendQueued = false;
                sendBuffer(false);
            },
            Qt::QueuedConnection);
    }
}

void TWebEngineHost::ExecuteScript(const QString &script)
{
    const int n = ++fSequence;
    fBuffer.append(script);
    fWaiting.insert(n);
    sendBuffer(true);
    waitFor(n, script);
}

void TWebEngineHost::Flush()
{
    if (fPosted.isEmpty() && fPendingError.isEmpty() && fBuffer.isEmpty() && !fHoldOpen)
        return;
    ExecuteScript(QString());
}

void TWebEngineHost::waitFor(int sequence, const QString &script)
{
    // The answer comes with the number of messages the page sent; those still on their
    // way (page callbacks of the statement) are handled before returning.
    const bool answered = TGMWaits::WaitUntil([&] {
        const auto it = fAnswers.constFind(sequence);
        return it != fAnswers.cend() && fDocument == it->document && fReceived >= it->sent;
    });
    const Answer answer = fAnswers.take(sequence);
    fWaiting.remove(sequence);
    fPosted.clear();
    const QString pending = fPendingError;
    fPendingError.clear();
    if (!pending.isEmpty())
        throw TScriptError(pending.toStdString());
    if (!answered)
        throw TScriptError(QStringLiteral("the map page did not run statement %1 in time: %2")
                               .arg(sequence)
                               .arg(script.left(200))
                               .toStdString());
    if (!answer.error.isEmpty())
        throw TScriptError(QStringLiteral("map page statement failed: %1 (statement: %2)")
                               .arg(answer.error, script.left(200))
                               .toStdString());
}

void TWebEngineHost::scriptDone(int sequence, const QString &error)
{
    if (!error.isEmpty() && fPendingError.isEmpty())
        fPendingError = QStringLiteral("map page statement failed: %1 (statement: %2)")
                            .arg(error, fPosted.value(sequence).left(200));
}

void TWebEngineHost::LoadPageText(const QString &html, const QUrl &address)
{
    fChannelParts = false;
    fReadyState = 1;
    fLoadFailed = false;
    fPage->OwnInlineDocuments += 1;
    fPage->setHtml(html, address);
}

void TWebEngineHost::Navigate(const QUrl &url)
{
    fChannelParts = false;
    fReadyState = 1;
    fLoadFailed = false;
    fPage->OwnAddresses.append(url);
    fPage->load(url);
}

void TWebEngineHost::Stop()
{
    fPage->triggerAction(QWebEnginePage::Stop);
    fReadyState = 4;
    fLoadFailed = true;
}

#include "moc_TWebEngineHost.cpp"
