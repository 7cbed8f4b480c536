// Enumerations and answer records of the map component, shared by the host, the page
// builder, the decoder and the overlays. Ordinals are stored in the map-state file.
#pragma once

#include <QString>
#include <QStringList>

enum TMapType { mtNormal, mtSatellite, mtHybrid, mtPhysical, mtSatellite3D };
enum TWorkMode { wmOnFly, wmGatewayFile };
enum TTravelMode { tmDriving, tmWalking };
enum TIconType { itDefault, itCustom, itFlat, itLabeled, itColorful };
enum TMapCursor {
    mcDefault,
    mcAuto,
    mcCrossHair,
    mcHelp,
    mcMove,
    mcPointer,
    mcText,
    mcWait,
    mcHand,
    mcProgress,
    mcNotAllowed,
    mcNoDrop,
    mcVerticalText,
    mcAllScroll
};
enum TControlAnchor { caTopLeft, caTopRight, caBottomLeft, caBottomRight };
enum TMapTypeStyle { mmSingleButtons, mmHierarchical, mmMenu };
enum TGEShowType { stTrue, stFalse, stAuto };

// The colour value that means "no colour".
constexpr int clNoColor = 0x1FFFFFFF;

struct TPointCoordinates
{
    double Latitude = 0;
    double Longitude = 0;
    bool Error = true;
};

struct TPointAddress
{
    QString Address;
    QString CountryCode;
    int Accuracy = 0;
    bool Error = true;
};

struct TBounds
{
    double North = 0;
    double East = 0;
    double South = 0;
    double West = 0;
    bool Error = true;
};

struct TLatLon
{
    double Latitude = 0;
    double Longitude = 0;
};

struct TTSP
{
    QStringList WayPoints;
    int Distance = 0;
    int Duration = 0;
    bool Error = true;
};
