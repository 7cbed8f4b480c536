// The statements that create each overlay item's page object, and the small pieces they
// share. Pure text builders: no engine, no widget, so tests compare them with the
// expected text. Add modes: 0 never add to the map, 1 always, 2 when the item is shown.
#pragma once

#include <QString>

class TMarker;
class TPolygon;
class TPolyline;
class TCircle;
class TTextLabel;
class TVertexs;

QString MarkerScript(const TMarker &marker, bool declare, int addMode);
QString PolygonScript(const TPolygon &polygon, bool declare, int addMode);
QString PolylineScript(const TPolyline &polyline, bool declare, int addMode);
QString CircleScript(const TCircle &circle, bool declare, int addMode);
QString TextLabelScript(const TTextLabel &label, bool declare, int addMode);

// "[new GLatLng(a,b),…]"; a ring with more than two points is closed when asked.
QString PointListScript(const TVertexs &vertexs, bool closeRing);
// The circle's ring: N + 1 points on the WGS 84 ellipsoid, the last equal to the first.
QString CirclePointsScript(double latitude, double longitude, double radiusKm, int sides);
// "\"#RRGGBB\"", or null for no colour.
QString ScriptColor(int color);
// Text for inside a '…' literal: apostrophes and line breaks (also U+2028, U+2029)
// become blanks, and a backslash stays a backslash instead of escaping what follows.
QString SingleQuotedText(const QString &text);
// The label's border style text for its stroke setting and anchor point.
QString LabelBorderStyle(const TTextLabel &label);
// Opacity 0..1 as a rounded percentage.
int PercentOpacity(double opacity);
// "var NAMEstrokeStyle ={ color: …, opacity: …, weight: … };\r\n".
QString StrokeStyleScript(const QString &name, int color, double opacity, int weight);

QString PolygonChangeReport(const QString &name);
QString PolylineChangeReport(const QString &name, bool afterAdd);
QString CircleChangeReport(const QString &name);
// "var VAR = NAME.getBounds(); external.DecodeJScript('NAME', 'getbounds', …);".
QString BoundsQuery(const QString &name, const QString &variable);
