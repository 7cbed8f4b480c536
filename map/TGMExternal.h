// The one object the map page's web channel publishes, seen by the page as `external`.
// DecodeJScript passes the page's six values, numbers written in the host's number
// format, through the automation bridge to the map component; ScriptDone reports the
// end of a statement to the script host; Invoke resolves any other member by name.
// The host also sends parts of statements that need no answer through its signal.
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>

class TGoMaps;
class TAutoObjectDispatch;

class TGMExternal : public QObject
{
    Q_OBJECT
public:
    // `scriptDone` hears of failed statements; `received` of every message of the page
    // once it is handled, with the document's name for its greeting and an empty text
    // for the others; `answered` of the answers that come through the channel (number,
    // error or empty, document).
    TGMExternal(TGoMaps *component, std::function<void(int, const QString &)> scriptDone,
                std::function<void(const QString &)> received,
                std::function<void(int, const QString &, const QString &)> answered,
                QObject *parent = nullptr);
    ~TGMExternal() override;

    // The text a page value arrives as: strings unchanged, numbers in the host's number
    // format, booleans "True"/"False", null and undefined empty.
    static QString ArgumentText(const QVariant &value);

    // Handled from the event loop, in arrival order, outside the engine's own message
    // handling: a handler may then run statements in the page and wait for them. A
    // failure (a value that does not convert, an error in a handler) is logged.
    Q_INVOKABLE void DecodeJScript(const QVariant &item, const QVariant &action,
                                   const QVariant &param1, const QVariant &param2,
                                   const QVariant &param3, const QVariant &param4);
    Q_INVOKABLE void ScriptDone(int sequence, const QString &error);
    // The answer of statement `sequence`, when its part had to wait in the page for an
    // earlier one.
    Q_INVOKABLE void Answer(int sequence, const QString &error, const QString &document);
    // The first message of every document, naming it.
    Q_INVOKABLE void Hello(const QString &document);
    // Member `name` of the external object called or read with `args`; answers
    // {"value": …} or {"error": message}.
    Q_INVOKABLE QVariant Invoke(const QString &name, const QVariantList &args);

signals:
    // Statements first, first + 1, … for the page's runner, as part `part` of the host's
    // numbering (see TWebEngineHost).
    void Statements(int first, const QStringList &codes, bool more, int part);

private:
    struct Message
    {
        std::function<void()> call;
        QString document; // the greeting's document name; empty for other messages
    };
    void enqueue(std::function<void()> call, const QString &document = {});
    void handleNext();

    std::deque<Message> fQueue;
    std::unique_ptr<TAutoObjectDispatch> fDispatch;
    std::function<void(int, const QString &)> fScriptDone;
    std::function<void(const QString &)> fReceived;
    std::function<void(int, const QString &, const QString &)> fAnswered;
};
