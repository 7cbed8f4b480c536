// The map component's own wrapper, the instance behind the page's `external`: its one
// method DecodeJScript passes the page's six texts unchanged to the component.
#pragma once

#include "map/automation/TObjectWrapper.h"

class TGMComponentWrapper : public TObjectWrapper
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGMComponentWrapper(QObject *object);

    Q_INVOKABLE void DecodeJScript(const QString &item, const QString &action,
                                   const QString &param1, const QString &param2,
                                   const QString &param3, const QString &param4);
};
