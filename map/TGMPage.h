// The texts the map component writes to build its page: the on-the-fly page skeleton
// and the statements of the first initialisation steps. Pure functions of their
// arguments, so that tests compare them with the expected texts.
#pragma once

#include "map/TGMTypes.h"

#include <QString>
#include <QStringList>

class TLayers;
class TMapControls;
class TMapStreetView;

namespace TGMPage {

inline const QString CRLF = QStringLiteral("\r\n");

// The page skeleton written in work mode wmOnFly. `loaderUrl` is the map API loader
// ("…/jsapi"); width and height are pixels; `autoSize` adds the resize handler;
// `noMargin` the margin-free style block.
QString OnFlyPageText(const QString &loaderUrl, int width, int height, bool autoSize,
                      bool noMargin);

// The check of a loaded gateway page: reports 'mapfilestatus' 0 or 1.
QString GatewayCheckScript();

// A statement addressed to the Earth plug-in.
QString EarthScript(const QString &script);

// "NORMAL", "SATELLITE", "HYBRID", "PHYSICAL", "SATELLITE_3D".
QString MapTypeName(TMapType type);

// The margin statement shared by the size step and the NoMargin setter.
QString NoMarginScript();

// Size statements: with autoSize the control's size and the resize handler; without
// it the stored size and, with noMargin, the margin statement.
QStringList MapSizeScripts(bool autoSize, int controlWidth, int controlHeight, int settingsWidth,
                           int settingsHeight, bool noMargin);

// The page's script-error handler, reporting to the host.
QStringList ErrorHandlerScripts();

// Draggable and dragging cursors.
QStringList MapCursorScripts(TMapCursor draggable, TMapCursor dragging);

// Double-click zoom, scroll-wheel zoom and dragging switches.
QStringList MapBehaviourScripts(bool doubleClickZoom, bool scrollWheelZoom, bool dragging);

// "map.setCenter(new GLatLng(lat,lng),zoom,G_TYPE_MAP);"
QString MapCenterScript(double latitude, double longitude, int zoom, TMapType type);

// The centre geocoding of an address: answers 'getpoint' or 'returnstatus' 0.
QString GeocodeCenterScript(const QString &address, const QString &baseCountryCode);

// One listener per map event, in the order the page build installs them.
QStringList MapEventScripts();

// The map controls, created but not added; the overview control only outside the Earth
// compatibility mode.
QString ControlObjectsScript(bool useEarthCompatibilityMode);

// The controls and map types the page build adds, each statement followed by CR LF
// (empty when there is nothing to add).
QString MapViewControlsScript(const TMapControls &controls, bool useEarthCompatibilityMode);

// Hides the controls and shows them only while the mouse is over the map.
QString HideControlsOnMouseOutScript();

// The street view coverage overlay, added when shown.
QStringList StreetViewLayerScripts(bool show);

// The page's script libraries, the text of each in the order they are defined.
QStringList ScriptLibraryScripts();

// The direction helpers: the travel element and the four direction functions.
QString DirectionScripts();

// The street view marker, client and panorama bubble with the sizes and texts of `sv`.
QString StreetViewScript(const TMapStreetView &sv);

// The route optimiser's data collection (distances and times between its points).
QString TSPScript();

// The stacking order of the markers and the marker manager.
QString MarkerOrderScript();
QString MarkerManagerScript();

// The content layers, then those shown added to the map.
QStringList LayerScripts(const TLayers &layers);

} // namespace TGMPage
