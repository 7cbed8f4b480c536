// A box of HTML text pinned to a map position by one of nine anchor points, optionally
// linked to a marker that it then follows, beside the marker's icon.
#pragma once

#include "map/overlays/TOverlayCollection.h"

#include <QPoint>

class TMarker;

enum TLabelAnchor {
    laTopLeft,
    laTopCenter,
    laTopRight,
    laMiddleRight,
    laBottomRight,
    laBottomCenter,
    laBottomLeft,
    laMiddleLeft,
    laCenter
};
enum TLabelBorder { lbAll, lbNone, lbOnlySelected };

class TTextLabel : public TOverlayItem
{
public:
    explicit TTextLabel(TOverlayCollection *collection)
        : TOverlayItem(collection)
    {}
    ~TTextLabel() override;

    double Latitude() const { return fLatitude; }
    double Longitude() const { return fLongitude; }
    TLabelAnchor AnchorPoint() const { return fAnchorPoint; }
    double Opacity() const { return fOpacity; }
    QString Text() const { return fText; }
    int FillColor() const { return fFillColor; }
    int StrokeColor() const { return fStrokeColor; }
    TLabelBorder Stroke() const { return fStroke; }
    int StrokeWeight() const { return fStrokeWeight; }
    double FontSize() const { return fFontSize; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    int MarkerOffsetX() const { return fMarkerOffsetX; }
    int MarkerOffsetY() const { return fMarkerOffsetY; }
    TMarker *LinkedMarker() const { return fMarkerLinked; }

    void SetShow(bool value);
    // Ignored while linked to a marker; out of range stored as 0.
    void SetLatitude(double value);
    void SetLongitude(double value);
    void SetAnchorPoint(TLabelAnchor value);
    void SetOpacity(double value);
    void SetText(const QString &value);
    void SetFillColor(int value);
    void SetStrokeColor(int value);
    void SetStroke(TLabelBorder value);
    void SetStrokeWeight(int value);
    void SetFontSize(double value);
    void SetWidth(int value);
    void SetHeight(int value);

    // Re-creates the label in the page when it is shown.
    void UpdateLabel();
    // Only on a ready map with no open batch; otherwise no effect at all.
    void SetMarkerOffset(int x, int y);
    // The offset beside the linked marker's icon for the current anchor point.
    QPoint LinkedOffset() const;
    // The creation statements; a linked label on a ready map recomputes its offset.
    QString CreationScript(bool declare, int addMode);

    void Assign(const TTextLabel &source);

private:
    friend class TMarker;
    template <class V> void Change(V &field, const V &value);

    double fLatitude = 0;
    double fLongitude = 0;
    TLabelAnchor fAnchorPoint = laTopLeft;
    double fOpacity = 0.8;
    QString fText;
    int fFillColor = 16777215;
    int fStrokeColor = 0;
    TLabelBorder fStroke = lbOnlySelected;
    int fStrokeWeight = 2;
    double fFontSize = 0.7;
    int fWidth = 0;
    int fHeight = 0;
    bool fBlock = false;
    TMarker *fMarkerLinked = nullptr;
    int fMarkerOffsetX = 0;
    int fMarkerOffsetY = 0;
};

class TTextLabels : public TOverlayList<TTextLabel>
{
public:
    explicit TTextLabels(TOverlayOwner *owner)
        : TOverlayList(owner, QStringLiteral("label"))
    {}

    void Assign(const TTextLabels &source);
    QStringList CreationStatements() override;

protected:
    void AddToPage(TOverlayItem *item, bool batchOpen) override;
    void RemoveFromPage(TOverlayItem *item) override;
    void Rebuild(TOverlayItem *item) override;
    void Detach(TOverlayItem *item) override;
};
