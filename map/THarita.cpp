// The application's subclass of the map component.
#include "map/THarita.h"

#include "platform/mapservice/TMapService.h"

THarita::THarita(QWidget *parent, TScriptHost *host, TCreateMode mode)
    : TGoMaps(parent, host, mode)
{
    if (IsRunTime)
        MapSettings()->HTMLGatewayFile = GatewayAddress();
}

QString THarita::Copyright() const
{
    return QStringLiteral("Kolvetra Harita Bazlı Rapor Sistemi - Dunel Software");
}

QString THarita::GatewayAddress()
{
    return MapService::TMapService::instance()->gatewayUrl().toString();
}

#include "moc_THarita.cpp"
