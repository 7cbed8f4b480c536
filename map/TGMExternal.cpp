// The published object of the page's web channel. Every DecodeJScript takes the
// bridge's path (name lookup, conversion, wrapper), so the page sees one contract.
#include "map/TGMExternal.h"

#include "map/TGMComponentWrapper.h"
#include "map/TGoMaps.h"
#include "map/automation/TAutoObjectDispatch.h"

#include <QDebug>
#include <QVariantMap>

TGMExternal::TGMExternal(TGoMaps *component, std::function<void(int, const QString &)> scriptDone,
                         std::function<void(const QString &)> received, QObject *parent)
    : QObject(parent)
    , fDispatch(std::make_unique<TAutoObjectDispatch>(new TGMComponentWrapper(component), true))
    , fScriptDone(std::move(scriptDone))
    , fReceived(std::move(received))
{}

TGMExternal::~TGMExternal() = default;

QString TGMExternal::ArgumentText(const QVariant &value)
{
    return TAutoObjectDispatch::ValueText(value);
}

QString TGMExternal::DecodeJScript(const QVariant &item, const QVariant &action,
                                   const QVariant &param1, const QVariant &param2,
                                   const QVariant &param3, const QVariant &param4)
{
    fReceived({});
    QList<int> ids;
    if (fDispatch->GetIDsOfNames({QStringLiteral("DecodeJScript")}, ids)
        != TAutoObjectDispatch::S_OK)
        return QStringLiteral("DecodeJScript is unknown");
    const auto result = fDispatch->Invoke(
        ids.first(), {ArgumentText(item), ArgumentText(action), ArgumentText(param1),
                      ArgumentText(param2), ArgumentText(param3), ArgumentText(param4)});
    if (result.Code != TAutoObjectDispatch::S_OK) {
        qWarning().noquote() << "map page call DecodeJScript(" << ArgumentText(item)
                             << ArgumentText(action) << ") failed:" << result.Description;
        return result.Description;
    }
    return {};
}

void TGMExternal::ScriptDone(int sequence, const QString &error)
{
    fReceived({});
    if (fScriptDone)
        fScriptDone(sequence, error);
}

void TGMExternal::Hello(const QString &document)
{
    fReceived(document.isEmpty() ? QStringLiteral("?") : document);
}

QVariant TGMExternal::Invoke(const QString &name, const QVariantList &args)
{
    fReceived({});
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
