// The one narrow interface through which the map component reaches its page: run a
// statement, load a page text or an address, and report the document's readiness.
// The real host is Qt WebEngine (TWebEngineHost, in a library of its own that the
// component loads on first use, see TScriptHostLibrary); tests use a recording fake.
#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <stdexcept>

class QMenu;
class QWebEnginePage;
class QWidget;

// A statement that failed in the page (it threw, or there was no page to run it in).
class TScriptError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TScriptHost
{
public:
    virtual ~TScriptHost() = default;

    // The widget that shows the page, or nullptr for a host without one.
    virtual QWidget *Widget() = 0;

    // Runs a statement and returns once it has run and every external.DecodeJScript it
    // made has been handled. Throws TScriptError when it throws, when an earlier
    // pipelined statement failed, or when the page does not answer in time.
    virtual void ExecuteScript(const QString &script) = 0;
    // Sends a statement without waiting for it. Statements run in order; after one
    // fails, the following pipelined ones are skipped and the failure is thrown by the
    // next ExecuteScript or Flush.
    virtual void PostScript(const QString &script) = 0;
    // Waits until every posted statement has run; throws the first failure.
    virtual void Flush() = 0;

    // Replaces the document with `html`, whose address reads `address`.
    virtual void LoadPageText(const QString &html, const QUrl &address) = 0;
    // Navigates to an address ("about:blank" included).
    virtual void Navigate(const QUrl &url) = 0;
    // Stops a load in progress.
    virtual void Stop() = 0;

    // 0 no document yet, 1 loading, 4 complete (also after a failed load).
    virtual int ReadyState() const = 0;
    // The last load ended without a document of its own (error page, stopped load).
    virtual bool LoadFailed() const = 0;
    // The address of the current document; empty when there is none.
    virtual QUrl Location() const = 0;

    // Browser behaviours; a host without a browser ignores them.
    // Lets the page load from and navigate to the origin of `url`.
    virtual void AllowOrigin(const QUrl & /*url*/) {}
    // Whether the page shows scroll bars and lets its text be selected (from the next
    // document on).
    virtual void SetScrollBars(bool /*shown*/) {}
    virtual void SetTextSelection(bool /*allowed*/) {}
    // The page in the browser, or nullptr.
    virtual QWebEnginePage *Page() const { return nullptr; }
    // The browser's own context menu (the caller owns it), or nullptr.
    virtual QMenu *CreateStandardContextMenu() { return nullptr; }
    // A picture of the page as the view shows it; a null image for a host without a view.
    virtual QImage GrabView() { return QImage(); }
    // The current document's HTML source; nothing when there is no document or it does not
    // come within the bounded wait.
    virtual std::optional<QString> DocumentSource() { return std::nullopt; }

    // Called for every completed download of a document.
    std::function<void()> OnDownloadComplete;
};
