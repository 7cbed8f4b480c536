// A marker's marker-manager setting: when active the page's marker manager shows the
// marker only between its minimum and maximum zoom levels.
#pragma once

class TMarker;

class TMarkerManager
{
public:
    explicit TMarkerManager(TMarker *owner)
        : fOwner(owner)
    {}

    bool Active() const { return fActive; }
    int MaxZoom() const { return fMaxZoom; }
    int MinZoom() const { return fMinZoom; }

    void SetActive(bool value);
    // Below 0, above 19 or below MinZoom is stored as 19.
    void SetMaxZoom(int value);
    // Below 0, above 19 or above MaxZoom is stored as 0.
    void SetMinZoom(int value);

    void Assign(const TMarkerManager &source);

private:
    void ReAdd();

    TMarker *fOwner;
    bool fActive = false;
    int fMaxZoom = 19;
    int fMinZoom = 0;
};
