// Clamping of the page-build options.
#include "map/TGMOptions.h"

void TMapSettings::SetLatitude(double value)
{
    Latitude = (value < -90 || value > 90) ? 0 : value;
}

void TMapSettings::SetLongitude(double value)
{
    Longitude = (value < -180 || value > 180) ? 0 : value;
}

void TMapSettings::SetZoom(int value)
{
    Zoom = (value < 0 || value > 19) ? 13 : value;
}

void TMapSettings::SetWidth(int value)
{
    Width = value < 100 ? 500 : value;
}

void TMapSettings::SetHeight(int value)
{
    Height = value < 100 ? 500 : value;
}

void TMapSettings::Assign(const TMapSettings &source)
{
    const bool dragging = EnableDragging;
    const bool continuous = ContinuousZoom;
    *this = source;
    EnableDragging = dragging;
    ContinuousZoom = continuous;
}

void TMapConnection::SetAttempts(int value)
{
    Attempts = value < 1 ? 1 : value;
}

void TMapConnection::SetTimeOut(int value)
{
    TimeOut = value < 3 ? 3 : value;
}
