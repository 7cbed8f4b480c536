// A script host without a browser: records every statement and page load, and lets a
// test answer statements (feed DecodeJScript calls back, or make a statement fail).
#pragma once

#include "map/TScriptHost.h"

#include <QStringList>
#include <QUrl>
#include <functional>

class FakeScriptHost : public TScriptHost
{
public:
    QWidget *Widget() override { return nullptr; }
    void ExecuteScript(const QString &script) override;
    void PostScript(const QString &script) override;
    void Flush() override;
    void LoadPageText(const QString &html, const QUrl &address) override;
    void Navigate(const QUrl &url) override;
    void Stop() override;
    int ReadyState() const override { return readyState; }
    bool LoadFailed() const override { return loadFailed; }
    QUrl Location() const override { return location; }

    // Every statement, in order (executed and posted alike).
    QStringList statements;
    // Statements that were posted (pipelined) rather than executed.
    QStringList posted;
    // Page texts loaded, with their addresses, and navigations, in order.
    QStringList pageTexts;
    QList<QUrl> pageAddresses;
    QList<QUrl> navigations;
    int stops = 0;

    // Called for each statement as the page would run it; throw TScriptError to fail it.
    std::function<void(const QString &)> onStatement;
    // Called for each navigation; by default a navigation completes at once (state 4).
    std::function<void(const QUrl &)> onNavigate;

    int readyState = 0;
    bool loadFailed = false;
    QUrl location;
    // What the view shows and the document's source, as a test sets them (by default a
    // host without a view or a document).
    QImage viewPicture;
    std::optional<QString> documentSource;
    QImage GrabView() override { return viewPicture; }
    std::optional<QString> DocumentSource() override { return documentSource; }

private:
    QString fPendingError;
    bool fFailed = false;
};
