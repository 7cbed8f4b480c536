// How one marker's icon is drawn: the default pin, an image, or one of the three drawn
// icon kinds, with their sizes, anchors, colours and label. Every change re-creates the
// owning marker in the page.
#pragma once

#include "map/TGMTypes.h"

#include <QString>

class TMarker;

enum TIconFlatType { iftCircle, iftRectangle };

class TMarkerIcon
{
public:
    explicit TMarkerIcon(TMarker *owner)
        : fOwner(owner)
    {}

    TIconType IconType() const { return fIconType; }
    QString ImageURL() const { return fImageURL; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    int CustomAnchorX() const { return fCustomAnchorX; }
    int CustomAnchorY() const { return fCustomAnchorY; }
    int CustomInfoWindowAnchorX() const { return fCustomInfoWindowAnchorX; }
    int CustomInfoWindowAnchorY() const { return fCustomInfoWindowAnchorY; }
    int Color() const { return fColor; }
    int ColorCorner() const { return fColorCorner; }
    int ColorStroke() const { return fColorStroke; }
    int ColorShadow() const { return fColorShadow; }
    int ColorLabel() const { return fColorLabel; }
    QString Caption() const { return fCaption; }
    int LabelSize() const { return fLabelSize; }
    TIconFlatType FlatShape() const { return fFlatShape; }
    bool ShowStar() const { return fShowStar; }
    int ColorStar() const { return fColorStar; }
    int ColorStarStroke() const { return fColorStarStroke; }

    void SetIconType(TIconType value);
    void SetImageURL(const QString &value);
    void SetWidth(int value);
    void SetHeight(int value);
    // The four anchor settings store values below 1 as 1.
    void SetCustomAnchorX(int value);
    void SetCustomAnchorY(int value);
    void SetCustomInfoWindowAnchorX(int value);
    void SetCustomInfoWindowAnchorY(int value);
    void SetColor(int value);
    void SetColorCorner(int value);
    void SetColorStroke(int value);
    void SetColorShadow(int value);
    void SetColorLabel(int value);
    void SetCaption(const QString &value);
    // Negative sizes are stored as 0.
    void SetLabelSize(int value);
    void SetFlatShape(TIconFlatType value);
    void SetShowStar(bool value);
    void SetColorStar(int value);
    void SetColorStarStroke(int value);

    // Copies every setting (no statements).
    void Assign(const TMarkerIcon &source);

private:
    template <class V> void Change(V &field, const V &value);

    TMarker *fOwner;
    TIconType fIconType = itDefault;
    QString fImageURL;
    int fWidth = 20;
    int fHeight = 32;
    int fCustomAnchorX = 0;
    int fCustomAnchorY = 0;
    int fCustomInfoWindowAnchorX = 0;
    int fCustomInfoWindowAnchorY = 0;
    int fColor = 255;
    int fColorCorner = 16777215;
    int fColorStroke = 0;
    int fColorShadow = 0;
    int fColorLabel = 16777215;
    QString fCaption;
    int fLabelSize = 0;
    TIconFlatType fFlatShape = iftCircle;
    bool fShowStar = false;
    int fColorStar = 65535;
    int fColorStarStroke = 0;
};
