// The application's subclass of the map component.
#include "map/THarita.h"

#include "platform/mapservice/TMapService.h"
#include "platform/mapservice/TMapSources.h"
#include "platform/ui/TaskDialog.h"

#include <QApplication>
#include <QUrl>

// Points the settings' page address at the embedded service's gateway page, then opens the page's
// outside access only to the online tile services named in the settings.
THarita::THarita(QWidget *parent, TScriptHost *host, TCreateMode mode)
    : TGoMaps(parent, host, mode)
{
    // A component made for design time gets neither a page address nor any allowed origin.
    if (!IsRunTime)
        return;
    MapSettings()->HTMLGatewayFile = GatewayAddress();
    // The page may fetch the tiles of the online services of the settings (the browser
    // engine does, through the map's proxy); every other outside address stays closed.
    const auto sources = MapService::TMapSources::fromSettings();
    // Each source type key is checked on its own, so one online source cannot open the origin of
    // another type's address.
    for (const QString &key : MapService::TMapSources::typeKeys()) {
        const MapService::TMapSource source = sources.source(key);
        const QUrl address(source.address);
        const QString scheme = address.scheme().toLower();
        if (source.usesOnline()
            && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
            AllowOrigin(address);
    }
}

QString THarita::Copyright() const
{
    return QStringLiteral("Kolvetra Harita Bazlı Rapor Sistemi - Dunel Software");
}

bool THarita::AcceptMapType(TMapType type)
{
    // Only satellite and hybrid need an imagery source; every other type is accepted without
    // reading the settings.
    if (type != mtSatellite && type != mtHybrid)
        return true;
    const QString key
        = type == mtSatellite ? QStringLiteral("satellite") : QStringLiteral("hybrid");
    const QString name = MapService::TMapSources::settingsName(key);
    // A source set in the settings accepts the type, and no dialog is shown.
    if (MapService::TMapSources::fromSettings().source(key).isSet())
        return true;
    const QString title = type == mtSatellite ? QStringLiteral("Uydu") : QStringLiteral("Karma");
    Kolvetra::Ui::TaskDialog::showError(
        QApplication::activeWindow(), QStringLiteral("Kolvetra Harita"),
        QStringLiteral("\"%1\" haritası için bir görüntü kaynağı ayarlanmamış.").arg(title),
        QStringLiteral("Uydu görüntüsü bilgisayarda hazır gelmez. Bir kaynak ayarlamak için "
                       "ayarlar deposunda \"Harita/Kaynaklar/%1\" altında:\n"
                       "• \"Paket\" değerine görüntü karolarından oluşan yerel bir MBTiles "
                       "dosyasının ya da z/x/y karo klasörünün yolunu yazın, ya da\n"
                       "• \"Adres\" değerine bir karo servisinin adresini "
                       "(https://…/{z}/{x}/{y}.jpg), \"Atif\" değerine kaynağın atıf yazısını "
                       "yazıp \"Cevrimici\" değerini true yapın.\n"
                       "Ayarlar ~/.config/Dunel Software/Kolvetra.conf dosyasındadır; değişiklik "
                       "program yeniden başlatıldığında geçerli olur. Harita şimdilik önceki "
                       "türünde kalıyor.")
            .arg(name),
        Kolvetra::Ui::TaskDialogIcon::Information);
    // Refusing leaves the map in its previous type, as the dialog text tells the user.
    return false;
}

QString THarita::MapTypeHint(TMapType type)
{
    // The four types with fixed captions return at once; only physical falls through to the
    // settings check below.
    switch (type) {
    case mtNormal:
        return QStringLiteral("Çizgisel");
    case mtSatellite:
        return QStringLiteral("Uydu");
    case mtHybrid:
        return QStringLiteral("Karma");
    case mtSatellite3D:
        return QStringLiteral("3 Boyut");
    case mtPhysical:
        break;
    }
    const auto sources = MapService::TMapSources::fromSettings();
    // The physical hint says it falls back to the normal picture only when it has neither a source
    // of its own nor elevation data.
    if (!sources.source(QStringLiteral("physical")).isSet() && !sources.hasElevationData())
        return QStringLiteral("Arsa: yükseklik verisi yok, Çizgisel harita gösteriliyor");
    return QStringLiteral("Arsa");
}

QString THarita::GatewayAddress()
{
    // The constructor stores this text as the page address.
    return MapService::TMapService::instance()->gatewayUrl().toString();
}

#include "moc_THarita.cpp"
