// Route line style setters.
#include "map/directions/TDirectionPolyline.h"

#include "map/directions/TDirection.h"

// Each setter returns early on an unchanged value, so Changed, and with it the owner's restyle,
// runs only on a real change.
void TDirectionPolyline::SetStrokeColor(int value)
{
    if (value == fStrokeColor)
        return;
    fStrokeColor = value;
    Changed();
}

void TDirectionPolyline::SetStrokeOpacity(double value)
{
    if (value == fStrokeOpacity)
        return;
    // The early return compares the raw value with the stored one: setting 1.5 stores 0, and
    // setting 1.5 again finds 1.5 != 0 and calls Changed once more.
    fStrokeOpacity = (value < 0 || value > 1) ? 0.0 : value;
    Changed();
}

void TDirectionPolyline::SetStrokeWeight(int value)
{
    if (value == fStrokeWeight)
        return;
    fStrokeWeight = value;
    Changed();
}

void TDirectionPolyline::Assign(const TDirectionPolyline &source)
{
    // Assign writes the fields directly and keeps this object's fOwner, so a copied style never
    // triggers Changed.
    fStrokeColor = source.fStrokeColor;
    fStrokeOpacity = source.fStrokeOpacity;
    fStrokeWeight = source.fStrokeWeight;
}

void TDirectionPolyline::Changed()
{
    // A polyline built without an owner (the default nullptr) only stores its values.
    if (fOwner)
        fOwner->StyleChanged();
}
