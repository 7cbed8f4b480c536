// The statement texts the option setters write into a ready map page. Pure functions:
// the setters decide when a statement runs, these decide what it says.
#pragma once

#include "map/TGMTypes.h"

#include <QString>

class TDragZoomOptions;

namespace TGMStatements {

// Script names of the enumerations.
QString MapTypeName(TMapType type);
QString AnchorName(TControlAnchor anchor);
QString ShowTypeName(TGEShowType show);
// The page's control variable of a map-type control style.
QString MapTypeControlName(TMapTypeStyle style);

QString PanTo(double latitude, double longitude);
QString SetZoom(int zoom);
QString MapWidth(int width);
QString MapHeight(int height);
// Keeps the map at the size of the window whenever it is resized.
QString FollowWindowSize();
// "map.enable<what>();" or "map.disable<what>();".
QString EnableOrDisable(const QString &what, bool enable);
QString DraggableCursor(TMapCursor cursor);
QString DraggingCursor(TMapCursor cursor);
QString AerialPerspective(bool on);
QString SetMapType(TMapType type);

QString AddControl(const QString &control);
QString AddControlAt(const QString &control, TControlAnchor anchor, int x, int y);
QString RemoveControl(const QString &control);
QString AddOrRemoveControl(const QString &control, bool add);
QString AddOrRemoveOverlay(const QString &overlay, bool add);
QString AddOrRemoveMapType(TMapType type, bool add);
QString HideControlMouseOut(bool hide);
// Removes the two other map-type controls and adds the one of `style`.
QString SwitchMapTypeStyle(TMapTypeStyle style);
QString NoMargin();

// The drag-zoom control's options, callbacks, box and object in one statement.
QString DragZoomControl(const TDragZoomOptions &options, bool backButtonEnabled, bool declare);

// Statements run inside the Earth instance.
QString EarthLayer(const QString &layerId, bool show);
QString EarthSun(bool show);
QString EarthOption(const QString &option, bool show);
QString EarthNavigationControl(TGEShowType show);

} // namespace TGMStatements
