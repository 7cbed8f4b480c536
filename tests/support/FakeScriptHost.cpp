// The recording script host of the unit tests.
#include "tests/support/FakeScriptHost.h"

// A failure left pending by an earlier posted statement surfaces here: the new statement is still
// recorded, but onStatement never runs it, and the flag is cleared before throwing so the next
// call goes ahead.
void FakeScriptHost::ExecuteScript(const QString &script)
{
    statements << script;
    if (fFailed) {
        fFailed = false;
        const QString error = fPendingError;
        fPendingError.clear();
        throw TScriptError(error.toStdString());
    }
    if (onStatement)
        onStatement(script);
}

void FakeScriptHost::PostScript(const QString &script)
{
    statements << script;
    posted << script;
    // Once a posted statement has failed, later posts are recorded but not run, until
    // ExecuteScript or Flush throws the stored error.
    if (fFailed)
        return;
    try {
        if (onStatement)
            onStatement(script);
    } catch (const TScriptError &e) {
        // The error is held rather than thrown, so a pipelined failure reaches the caller only at
        // the next ExecuteScript or Flush.
        fFailed = true;
        fPendingError = QString::fromStdString(e.what());
    }
}

void FakeScriptHost::Flush()
{
    if (!fFailed)
        return;
    fFailed = false;
    const QString error = fPendingError;
    fPendingError.clear();
    throw TScriptError(error.toStdString());
}

void FakeScriptHost::LoadPageText(const QString &html, const QUrl &address)
{
    pageTexts << html;
    pageAddresses << address;
    location = address;
    readyState = 4;
    loadFailed = false;
    if (OnDownloadComplete)
        OnDownloadComplete();
}

void FakeScriptHost::Navigate(const QUrl &url)
{
    navigations << url;
    location = url;
    readyState = 4;
    loadFailed = false;
    if (onNavigate)
        onNavigate(url);
    // onNavigate may lower readyState to hold the load back, and then OnDownloadComplete is not
    // called.
    if (readyState == 4 && OnDownloadComplete)
        OnDownloadComplete();
}

void FakeScriptHost::Stop()
{
    ++stops;
    readyState = 4;
    // Stop ends loading at state 4 but marks the load as failed.
    loadFailed = true;
}
