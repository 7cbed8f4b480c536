// Addresses of the map service's point and region images.
#include "features/NoktaAdresleri.h"

#include "platform/mapservice/TMapService.h"

namespace Kolvetra {

QString IkonSunucusu()
{
    // All trailing slashes are chopped, so a base ending in "//" loses both. Each address below
    // can then add its path with a leading "/".
    QString base = MapService::TMapService::instance()->baseUrl().toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString HazirIkonAdresi(int n)
{
    // n is padded to two digits with zeros: 7 gives "/07.png" and 12 gives "/12.png".
    return IkonSunucusu()
           + QStringLiteral("/kolvetra/haziriconlar/%1.png").arg(n, 2, 10, QLatin1Char('0'));
}

QString LogoAdresi()
{
    return IkonSunucusu() + QStringLiteral("/kolvetra/haziriconlar/logo.png");
}

QString AraBulAdresi()
{
    return IkonSunucusu() + QStringLiteral("/kolvetra/icon/arabul.png");
}

QString HaricAdresi()
{
    return IkonSunucusu() + QStringLiteral("/kolvetra/icon/bolge.png");
}

QString CubukAdresi()
{
    return IkonSunucusu() + QStringLiteral("/kolvetra/bolgeler/cubuk.png");
}

} // namespace Kolvetra
