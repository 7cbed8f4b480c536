// The style of a direction's route line. Owned by one direction; a change restyles the
// drawn line when the direction is shown on a ready map.
#pragma once

class TDirection;

class TDirectionPolyline
{
public:
    explicit TDirectionPolyline(TDirection *owner = nullptr)
        : fOwner(owner)
    {}

    int StrokeColor() const { return fStrokeColor; }
    double StrokeOpacity() const { return fStrokeOpacity; }
    int StrokeWeight() const { return fStrokeWeight; }

    void SetStrokeColor(int value);
    // Out of 0..1 stored as 0.
    void SetStrokeOpacity(double value);
    void SetStrokeWeight(int value);
    // Copies the style values (no statements).
    void Assign(const TDirectionPolyline &source);

private:
    void Changed();

    TDirection *fOwner;
    int fStrokeColor = 16711680;
    double fStrokeOpacity = 0.5;
    int fStrokeWeight = 4;
};
