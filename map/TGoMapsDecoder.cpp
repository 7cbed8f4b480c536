// What the page reports through DecodeJScript about the map itself and the answers of
// waiting operations. Numbers arrive in the host's number format; texts the page
// composed itself ("lat|lng" corners) are localised before conversion. A value that
// does not convert throws, and the page's call fails.
#include "map/TGMFunctions.h"
#include "map/TGoMaps.h"
#include "map/TGoMapsOverlayHook.h"
#include "map/overlays/TMapOverlays.h"

#include <QCursor>
#include <QMenu>
#include <stdexcept>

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

// A pixel position of the map's container. The page sends what its numbers hold, and a
// number that is not finite or has no int ("nan", "inf", 1e300, 3e10) fails the call.
int pixelOf(const QString &text)
{
    const double v = HostTextToFloat(text);
    if (!(v > -2147483649.0 && v < 2147483648.0))
        throw std::invalid_argument(
            QStringLiteral("'%1' is not a valid pixel position").arg(text).toStdString());
    return int(v);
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
        ReturnPoint.Latitude = HostTextToFloat(LocalizeDecimalSeparator(param1));
        ReturnPoint.Longitude = HostTextToFloat(LocalizeDecimalSeparator(param2));
        ReturnPoint.Error = false;
        ReturnStatus = 1;
        return;
    }
    if (action == QLatin1String("getaddress")) {
        ReturnAddress.Address = param1;
        ReturnAddress.CountryCode = param3;
        try {
            ReturnAddress.Accuracy = HostTextToInt(param2);
        } catch (const std::invalid_argument &) {
            ReturnAddress.Accuracy = 0;
        }
        ReturnAddress.Error = false;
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
    // The directions' status answers: the slot is written whether or not a direction
    // bears the name (the status query sends them with item "map"); the direction itself
    // hears of it through the overlay routing below.
    if (action == QLatin1String("returndirectionstatus")
        || action == QLatin1String("upgradingdirection")) {
        ReturnDirectionStatus = HostTextToInt(param1);
        if (fOverlayHook && item != QLatin1String("map"))
            fOverlayHook->Route(item, action, param1, param2, param3, param4);
        return;
    }
    // Overlay items are known by the kind word in their script name; the component's own
    // words ("map", "dragzoom", "streetview", "tsp", "javascript") contain none.
    if (fOverlayHook && TMapOverlays::KindOf(item) != okNone
        && fOverlayHook->Route(item, action, param1, param2, param3, param4))
        return;
    if (item == QLatin1String("javascript") && action == QLatin1String("error")) {
        emit OnJavascriptError(this, param1, param3, param2);
        return;
    }
    if (item == QLatin1String("map")) {
        decodeMap(action, param1, param2, param3, param4);
        return;
    }
    if (item == QLatin1String("dragzoom")) {
        decodeDragZoom(action, param1, param2, param3, param4);
        return;
    }
    if (item == QLatin1String("streetview")) {
        decodeStreetView(action, param1, param2);
        return;
    }
    if (item == QLatin1String("tsp")) {
        decodeTSP(action, param1, param2, param3, param4);
        return;
    }
    if (fOverlayHook && item != QLatin1String("javascript"))
        fOverlayHook->Route(item, action, param1, param2, param3, param4);
}

void TGoMaps::decodeDragZoom(const QString &action, const QString &p1, const QString &p2,
                             const QString &p3, const QString &p4)
{
    if (action == QLatin1String("click")) {
        if (p1 == QLatin1String("zoom"))
            emit OnDragZoomButtonClick(this);
        else if (p1 == QLatin1String("zoomback"))
            emit OnDragZoomBackButtonClick(this);
    } else if (action == QLatin1String("dragstart")) {
        emit OnDragZoomStart(this);
    } else if (action == QLatin1String("dragend")) {
        emit OnDragZoomEnd(this);
    } else if (action == QLatin1String("dragging")) {
        emit OnDragZoomDragging(this, HostTextToFloat(p1), HostTextToFloat(p2), HostTextToFloat(p3),
                                HostTextToFloat(p4));
    }
}

void TGoMaps::decodeStreetView(const QString &action, const QString &p1, const QString &p2)
{
    if (action == QLatin1String("dragend")) {
        emit OnStreetViewManDragEnd(this, HostTextToFloat(p1), HostTextToFloat(p2));
    } else if (action == QLatin1String("error")) {
        emit OnStreetViewError(this, HostTextToInt(p1));
    } else if (action == QLatin1String("manposition")) {
        const double lat = HostTextToFloat(p1);
        const double lng = HostTextToFloat(p2);
        ReturnPoint = {lat, lng, false};
        ReturnStatus = 1;
    } else if (action == QLatin1String("yawchanged")) {
        emit OnStreetViewNewYaw(this, HostTextToFloat(p1));
    } else if (action == QLatin1String("pitchchanged")) {
        emit OnStreetViewNewPitch(this, HostTextToFloat(p1));
    } else if (action == QLatin1String("zoomchanged")) {
        emit OnStreetViewNewZoom(this, HostTextToInt(p1));
    }
}

namespace {
// Stores a matrix entry. The route optimiser sizes the matrix for its stops before it asks
// the page; an index the page reports outside it (negative or too large) is ignored, so a
// wrong or hostile index can neither write out of bounds nor make the matrix huge.
void storeEntry(QVector<QVector<int>> &matrix, int row, int column, int value)
{
    if (row < 0 || row >= matrix.size() || column < 0 || column >= matrix[row].size())
        return;
    matrix[row][column] = value;
}
} // namespace

void TGoMaps::decodeTSP(const QString &action, const QString &p1, const QString &p2,
                        const QString &p3, const QString &p4)
{
    if (action == QLatin1String("error")) {
        const int code = HostTextToInt(p1);
        ReturnTSPStatus = 0;
        emit OnTSPError(this, code);
    } else if (action == QLatin1String("latlng")) {
        if (p1 == QLatin1String("0")) {
            ReturnTSPStatus = 0;
        } else if (p1 == QLatin1String("1")) {
            const double lat = HostTextToFloat(p3);
            const double lng = HostTextToFloat(p4);
            ReturnTSPLatLon = {lat, lng};
            ReturnTSPStatus = 1;
        }
    } else if (action == QLatin1String("load")) {
        if (p1 == QLatin1String("finishgoogle") || p1 == QLatin1String("finishwb")) {
            ReturnTSPStatus = 1;
        } else if (p1 == QLatin1String("distance") || p1 == QLatin1String("duration")) {
            const int value = HostTextToInt(p2);
            const int row = HostTextToInt(p3);
            const int column = HostTextToInt(p4);
            storeEntry(p1 == QLatin1String("distance") ? TSPDistances : TSPDurations, row, column,
                       value);
        }
    }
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
    } else if (action == QLatin1String("maptyperefused")) {
        // The page's map-type control holds back a type it has no picture for and leaves
        // the choice to the component: refused, the map keeps its type; taken, the setter
        // switches the page.
        fMapSettings->SetMapType(mapTypeOf(p1));
    } else if (action == QLatin1String("mousemove") || action == QLatin1String("mouseover")
               || action == QLatin1String("mouseout")) {
        if (aerial)
            return;
        const double lat = HostTextToFloat(p1);
        const double lng = HostTextToFloat(p2);
        const int x = pixelOf(p3);
        const int y = pixelOf(p4);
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
        const int x = pixelOf(p1);
        const int y = pixelOf(p2);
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
