// A point overlay: an icon at a position, optionally draggable, with a hint, an info
// window, a stacking importance, a marker-manager setting and an optional linked text
// label that follows it. Setters write their statements when the map is ready.
#pragma once

#include "map/overlays/TMarkerIcon.h"
#include "map/overlays/TMarkerManager.h"
#include "map/overlays/TOverlayItem.h"

class TTextLabel;
class TMarkers;

class TMarker : public TOverlayItem
{
public:
    explicit TMarker(TOverlayCollection *collection);
    ~TMarker() override;

    double Latitude() const { return fLatitude; }
    double Longitude() const { return fLongitude; }
    bool Draggable() const { return fDraggable; }
    QString Hint() const { return fHint; }
    QString InfoWindowText() const { return fInfoWindowText; }
    int zIndex() const { return fzIndex; }
    bool OpenInfoWindowStatus() const { return fOpenInfoWindowStatus; }
    TMarkerIcon &Icon() { return fIcon; }
    const TMarkerIcon &Icon() const { return fIcon; }
    TMarkerManager &MarkerManager() { return fMarkerManager; }
    const TMarkerManager &MarkerManager() const { return fMarkerManager; }

    void SetShow(bool value);
    // Out of −90..90 / −180..180 stored as 0.
    void SetLatitude(double value);
    void SetLongitude(double value);
    void SetDraggable(bool value);
    void SetHint(const QString &value);
    void SetInfoWindowText(const QString &value) { fInfoWindowText = value; }
    void SetzIndex(int value);

    // Re-creates the marker in the page (shown or not) and raises the style change.
    void UpdateIcon();
    void OpenInfoWindow();
    void CloseInfoWindow();
    // Centres and zooms the map on the marker.
    void ZoomMarker();

    void LinkTextLabel(TTextLabel *label, bool autoSetOffset);
    void UnLinkTextLabel();
    bool IsLink() const { return fLinkTextLabel != nullptr; }
    TTextLabel *GetTextLabel() const { return fLinkTextLabel; }

    // Copies Show, position, Draggable, InfoWindowText, Hint, zIndex and the icon.
    void Assign(const TMarker &source);

    // Page callbacks (routed by name).
    void PageClick();
    void PageDblClick();
    void PageDragStart(double latitude, double longitude);
    void PageDragEnd(double latitude, double longitude);
    void PageInfoWindow(bool open);
    // "addoverlay"/"removeoverlay": the page says whether the marker is on the map.
    void PageShown(bool shown) { fShow = shown; }
    bool ClickPending() const { return fClick; }

    // The icon's and manager's setters come back here.
    bool CanEmit() const { return MapReady() && !InBatch(); }
    bool MapIsReady() const { return MapReady(); }
    void BatchChanged() { MarkBatchChanged(); }
    void Run(const QString &script) const { Exec(script); }

private:
    friend class TMarkers;
    friend class TTextLabel;

    void PositionChanged();
    void FollowLabel();

    double fLatitude = 0;
    double fLongitude = 0;
    bool fDraggable = false;
    QString fHint;
    QString fInfoWindowText;
    int fzIndex = 1;
    bool fOpenInfoWindowStatus = false;
    bool fClick = false;
    // The statements that create the marker's page object, which then has the marker's
    // position and dragging state.
    QString CreationScript(bool declare, int addMode);

    // The position changed while the marker was hidden on a ready map: its page object
    // keeps the old one until it is shown. The dragging state its page object was last
    // given, set again when it is shown if the marker's differs.
    bool fPagePositionStale = false;
    bool fPageDraggable = false;
    TMarkerIcon fIcon{this};
    TMarkerManager fMarkerManager{this};
    TTextLabel *fLinkTextLabel = nullptr;
};
