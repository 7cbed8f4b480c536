// The option objects of the map component that the page build reads: map settings,
// connection (page loading) and browser behaviour. Setters clamp as the component
// requires; the statements a setter writes into a ready map belong to the component.
#pragma once

#include "map/TGMTypes.h"

#include <QString>

class TMapSettings
{
public:
    TMapType MapType = mtNormal;
    double Latitude = 0;
    double Longitude = 0;
    int Zoom = 13;
    int Width = 500;
    int Height = 500;
    bool AutoSize = true;
    QString HTMLGatewayFile;
    bool DoubleClickZoom = true;
    bool ScrollWheelZoom = true;
    QString BaseCountryCode;
    bool EnableDragging = true;
    TMapCursor DefaultMapCursor = mcDefault;
    TMapCursor DragMapCursor = mcDefault;
    bool ContinuousZoom = false;
    TWorkMode WorkMode = wmGatewayFile;
    bool AllAlwaysPopupMenu = false;
    bool UseEarthCompatibilyMode = true;
    bool AerialPerspectiveImagery = false;

    // Out of −90..90 stored as 0.
    void SetLatitude(double value);
    // Out of −180..180 stored as 0.
    void SetLongitude(double value);
    // Below 0 or above 19 stored as 13.
    void SetZoom(int value);
    // Below 100 stored as 500.
    void SetWidth(int value);
    void SetHeight(int value);

    // Copies every setting except EnableDragging and ContinuousZoom.
    void Assign(const TMapSettings &source);
};

class TMapConnection
{
public:
    int Attempts = 3;
    int TimeOut = 3;
    bool UseProxy = false;
    QString ProxyAddress;
    int ProxyPort = 80;
    QString ProxyUsername;
    QString ProxyPassword;
    QString ProxyAgent;

    // Below 1 stored as 1.
    void SetAttempts(int value);
    // Seconds; below 3 stored as 3.
    void SetTimeOut(int value);
    void Assign(const TMapConnection &source) { *this = source; }
};

class TCustomBrowser
{
public:
    bool UseCustomCtxMenu = false;
    bool Show3DBorder = false;
    bool ShowScrollBars = false;
    bool AllowTextSelection = false;
    QString CSS;
    bool NoMargin = true;

    void Assign(const TCustomBrowser &source) { *this = source; }
};
