// The component wrapper of the page's external object.
#include "map/TGMComponentWrapper.h"

#include "map/TGoMaps.h"

TGMComponentWrapper::TGMComponentWrapper(QObject *object)
    : TObjectWrapper(object)
{}

// The page's call and its four parameters are passed to TGoMaps::DecodeJScript only when the
// wrapped object is a TGoMaps; for any other object, or null, nothing happens.
void TGMComponentWrapper::DecodeJScript(const QString &item, const QString &action,
                                        const QString &param1, const QString &param2,
                                        const QString &param3, const QString &param4)
{
    if (auto *maps = qobject_cast<TGoMaps *>(FObject))
        maps->DecodeJScript(item, action, param1, param2, param3, param4);
}

#include "moc_TGMComponentWrapper.cpp"
