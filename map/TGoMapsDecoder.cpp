// What the page reports through DecodeJScript about the map itself and the answers of
// waiting operations. Numbers arrive in the host's number format; texts the page
// composed itself ("lat|lng" corners) are localised before conversion. A value that
// does not convert throws, and the page's call fails.
#include "map/TGMFunctions.h"
#include "map/TGoMaps.h"
#include "map/TGoMapsOverlayHook.h"

#include <QCursor>
#include <QMenu>

namespace {

// "lat|lng" → (lat, lng), split at the first separator.
std::pair<double, double> pairOf(const QString &text, QChar separator)
{
    const int at = text.indexOf(separator);
    const QString local = LocalizeDecimalSeparator(text);
    if (at < 0)
        return {HostTextToFloat(local), 0};
    return {HostTextToFloat(local.left(at)), HostTextToFloat(local.mid(at + 1))};
}

TMapType mapTypeOf(const QString &name)
{
    if (name == QLatin1String("satellite"))
        return mtSatellite;
    if (name == QLatin1String("hybrid"))
        return mtHybrid;
    if (name == QLatin1String("physical"))
        return mtPhysical;
    if (name == QLatin1String("satellite_3d"))
        return mtSatellite3D;
    return mtNormal;
}

} // namespace

void TGoMaps::DecodeJScript(const QString &item, const QString &action, const QString &param1,
                            const QString &param2, const QString &param3, const QString &param4)
{
    // Answers of waiting operations, whatever the item.
    if (action == QLatin1String("returnstatus")) {
        ReturnStatus = HostTextToInt(param1);
        return;
    }
    if (action == QLatin1String("mapfilestatus")) {
        MapFileStatus = HostTextToInt(param1);
        return;
    }
    if (action == QLatin1String("getpoint")) {
        ReturnPoint.Latitude = HostTextToFloat(param1);
        ReturnPoint.Longitude = HostTextToFloat(param2);
        ReturnPoint.Error = false;
        ReturnStatus = 1;
        return;
    }
    if (action == QLatin1String("getbounds")) {
        const auto ne = pairOf(param1, QLatin1Char('|'));
        const auto sw = pairOf(param2, QLatin1Char('|'));
        ReturnBounds = {ne.first, ne.second, sw.first, sw.second, false};
        ReturnStatus = 1;
        return;
    }
    if (action == QLatin1String("getarea")) {
        ReturnArea = HostTextToFloat(LocalizeDecimalSeparator(param1));
        ReturnStatus = 1;
        return;
    }
    if (item == QLatin1String("javascript") && action == QLatin1String("error")) {
        emit OnJavascriptError(this, param1, param3, param2);
        return;
    }
    if (item == QLatin1String("map")) {
        decodeMap(action, param1, param2, param3, param4);
        return;
    }
    static const QStringList ownWords{QStringLiteral("dragzoom"), QStringLiteral("streetview"),
                                      QStringLiteral("javascript"), QStringLiteral("tsp")};
    if (fOverlayHook && !ownWords.contains(item))
        fOverlayHook->Route(item, action, param1, param2, param3, param4);
}

void TGoMaps::decodeMap(const QString &action, const QString &p1, const QString &p2,
                        const QString &p3, const QString &p4)
{
    const bool aerial = fMapSettings->AerialPerspectiveImagery;
    if (action == QLatin1String("status")) {
        if (p1 == QLatin1String("tilesloaded")) {
            if (!MapReady)
                emit OnMapInizializeStatus(this, AttemptCount, 5);
            emit OnMapTilesLoaded(this);
        }
    } else if (action == QLatin1String("click")) {
        emit OnMapClick(this, HostTextToFloat(p1), HostTextToFloat(p2));
    } else if (action == QLatin1String("dblclick")) {
        emit OnMapDblClick(this, HostTextToFloat(p1), HostTextToFloat(p2));
    } else if (action == QLatin1String("movestart") || action == QLatin1String("moveend")) {
        if (aerial)
            return;
        const double lat = HostTextToFloat(p1);
        const double lng = HostTextToFloat(p2);
        const auto ne = pairOf(p3, QLatin1Char('|'));
        const auto sw = pairOf(p4, QLatin1Char('|'));
        if (action == QLatin1String("movestart")) {
            emit OnMapMoveStart(this, lat, lng, ne.first, ne.second, sw.first, sw.second);
        } else {
            emit OnMapMoveEnd(this, lat, lng, ne.first, ne.second, sw.first, sw.second);
            fMapSettings->Latitude = lat;
            fMapSettings->Longitude = lng;
        }
    } else if (action == QLatin1String("zoomend")) {
        const int now = HostTextToInt(p1);
        const int old = HostTextToInt(p2);
        emit OnMapZoomChange(this, now, old);
        fMapSettings->Zoom = now;
    } else if (action == QLatin1String("maptypechanged")) {
        const TMapType type = mapTypeOf(p1);
        emit OnMapTypeChange(this, type);
        fMapSettings->MapType = type;
    } else if (action == QLatin1String("mousemove") || action == QLatin1String("mouseover")
               || action == QLatin1String("mouseout")) {
        if (aerial)
            return;
        const double lat = HostTextToFloat(p1);
        const double lng = HostTextToFloat(p2);
        const int x = int(HostTextToFloat(p3));
        const int y = int(HostTextToFloat(p4));
        if (action == QLatin1String("mousemove")) {
            emit OnMapMouseMove(this, lat, lng, x, y);
        } else if (action == QLatin1String("mouseover")) {
            HoveredItem = QStringLiteral("map");
            emit OnMapMouseOver(this, lat, lng, x, y);
        } else {
            HoveredItem.clear();
            emit OnMapMouseOut(this, lat, lng, x, y);
        }
    } else if (action == QLatin1String("singlerightclick")) {
        const int x = int(HostTextToFloat(p1));
        const int y = int(HostTextToFloat(p2));
        if (HoveredItem == QLatin1String("map"))
            emit OnMapRightClick(this, x, y);
        else if (!HoveredItem.isEmpty() && fOverlayHook)
            fOverlayHook->RouteRightClick(x, y);
        if ((HoveredItem == QLatin1String("map") || fMapSettings->AllAlwaysPopupMenu)
            && PopupMenu) {
            emit OnPopupMenuOpen(this, x, y);
            PopupMenu->popup(QCursor::pos());
        }
    }
}
