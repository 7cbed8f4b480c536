// The published object of the page's web channel. Every DecodeJScript takes the
// bridge's path (name lookup, conversion, wrapper), so the page sees one contract.
#include "map/TGMExternal.h"

#include "map/TGMComponentWrapper.h"
#include "map/TGoMaps.h"
#include "map/automation/TAutoObjectDispatch.h"

#include <QDebug>
#include <QVariantMap>

TGMExternal::TGMExternal(TGoMaps *component, std::function<void(int, const QString &)> scriptDone,
                         std::function<void(const QString &)> received,
                         std::function<void(int, const QString &, const QString &)> answered,
                         QObject *parent)
    : QObject(parent)
    , fDispatch(std::make_unique<TAutoObjectDispatch>(new TGMComponentWrapper(component), true))
    , fScriptDone(std::move(scriptDone))
    , fReceived(std::move(received))
    , fAnswered(std::move(answered))
{}

TGMExternal::~TGMExternal() = default;

QString TGMExternal::ArgumentText(const QVariant &value)
{
    return TAutoObjectDispatch::ValueText(value);
}

void TGMExternal::DecodeJScript(const QVariant &item, const QVariant &action,
                                const QVariant &param1, const QVariant &param2,
                                const QVariant &param3, const QVariant &param4)
{
    const QVariantList args{ArgumentText(item),   ArgumentText(action), ArgumentText(param1),
                            ArgumentText(param2), ArgumentText(param3), ArgumentText(param4)};
    enqueue([this, args] {
        QList<int> ids;
        if (fDispatch->GetIDsOfNames({QStringLiteral("DecodeJScript")}, ids)
            != TAutoObjectDispatch::S_OK)
            return;
        const auto result = fDispatch->Invoke(ids.first(), args);
        if (result.Code != TAutoObjectDispatch::S_OK)
            qWarning().noquote() << "map page call DecodeJScript(" << args.at(0).toString()
                                 << args.at(1).toString() << ") failed:" << result.Description;
    });
}

void TGMExternal::ScriptDone(int sequence, const QString &error)
{
    enqueue([this, sequence, error] {
        if (fScriptDone)
            fScriptDone(sequence, error);
    });
}

void TGMExternal::Answer(int sequence, const QString &error, const QString &document)
{
    enqueue([this, sequence, error, document] {
        if (fAnswered)
            fAnswered(sequence, error, document);
    });
}

void TGMExternal::Hello(const QString &document)
{
    enqueue({}, document.isEmpty() ? QStringLiteral("?") : document);
}

void TGMExternal::enqueue(std::function<void()> call, const QString &document)
{
    fQueue.push_back({std::move(call), document});
    QMetaObject::invokeMethod(this, &TGMExternal::handleNext, Qt::QueuedConnection);
}

void TGMExternal::handleNext()
{
    if (fQueue.empty())
        return;
    Message message = std::move(fQueue.front());
    fQueue.pop_front();
    // Counted before it is handled: a statement that the handler itself runs waits for
    // the messages the page sent before it, this one included, and this one cannot end
    // before its handler returns.
    fReceived(message.document);
    if (message.call)
        message.call();
}

QVariant TGMExternal::Invoke(const QString &name, const QVariantList &args)
{
    // Answered at once (the page waits for its value); counted in turn with the others.
    enqueue({});
    QList<int> ids;
    if (fDispatch->GetIDsOfNames({name}, ids) != TAutoObjectDispatch::S_OK)
        return QVariantMap{{QStringLiteral("error"), QStringLiteral("Unknown name: %1").arg(name)}};
    const auto result = fDispatch->Invoke(ids.first(), args);
    if (result.Code != TAutoObjectDispatch::S_OK)
        return QVariantMap{{QStringLiteral("error"), result.Description}};
    if (result.IsObject)
        return QVariantMap{{QStringLiteral("value"),
                            result.Object ? QVariant(result.Object->Instance()->ClassName())
                                          : QVariant::fromValue(nullptr)}};
    return QVariantMap{{QStringLiteral("value"), result.Value}};
}

#include "moc_TGMExternal.cpp"
