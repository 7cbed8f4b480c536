// Text labels: setters, re-creation, offsets beside a linked marker, and the labels'
// collection statements.
#include "map/overlays/TTextLabel.h"

#include "map/TGMFunctions.h"
#include "map/overlays/TMarker.h"
#include "map/overlays/TOverlayScripts.h"

#include <cmath>

// Unlinks from the marker so that the marker does not keep a link to a destroyed label.
TTextLabel::~TTextLabel()
{
    if (fMarkerLinked)
        fMarkerLinked->UnLinkTextLabel();
}

// An equal value does nothing. Any other value is stored and the whole label is re-created through
// UpdateLabel.
template <class V> void TTextLabel::Change(V &field, const V &value)
{
    if (field == value)
        return;
    field = value;
    UpdateLabel();
}

// Inside a batch this only marks the collection changed. Showing adds the label and then calls
// UpdateLabel, because UpdateLabel sends nothing while the label is hidden. That call is how
// settings changed while hidden reach the page.
void TTextLabel::SetShow(bool value)
{
    if (value == fShow)
        return;
    fShow = value;
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    if (value) {
        Exec(QStringLiteral("map.addTLabel(%1);").arg(fName));
        UpdateLabel();
    } else {
        Exec(QStringLiteral("map.removeTLabel(%1);").arg(fName));
    }
}

// While fBlock is set, latitude changes are ignored entirely. Out-of-range values are stored as 0,
// for example 95 becomes 0.
void TTextLabel::SetLatitude(double value)
{
    if (fBlock || value == fLatitude)
        return;
    fLatitude = (value < -90 || value > 90) ? 0 : value;
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    Exec(QStringLiteral("%1.setPosition(new GLatLng(%2 ,%3));")
             .arg(fName, FloatToJS(fLatitude), FloatToJS(fLongitude)));
}

void TTextLabel::SetLongitude(double value)
{
    if (fBlock || value == fLongitude)
        return;
    fLongitude = (value < -180 || value > 180) ? 0 : value;
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    Exec(QStringLiteral("%1.setPosition(new GLatLng(%2 ,%3));")
             .arg(fName, FloatToJS(fLatitude), FloatToJS(fLongitude)));
}

// The page takes a percentage, for example 0.456 is sent as 46.
void TTextLabel::SetOpacity(double value)
{
    if (value == fOpacity)
        return;
    fOpacity = (value < 0 || value > 1) ? 0 : value;
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    Exec(QStringLiteral("%1.setOpacity(%2);").arg(fName).arg(PercentOpacity(fOpacity)));
}

void TTextLabel::SetAnchorPoint(TLabelAnchor value)
{
    Change(fAnchorPoint, value);
}

void TTextLabel::SetText(const QString &value)
{
    Change(fText, value);
}

void TTextLabel::SetFillColor(int value)
{
    Change(fFillColor, value);
}

void TTextLabel::SetStrokeColor(int value)
{
    Change(fStrokeColor, value);
}

void TTextLabel::SetStroke(TLabelBorder value)
{
    Change(fStroke, value);
}

void TTextLabel::SetStrokeWeight(int value)
{
    Change(fStrokeWeight, value);
}

void TTextLabel::SetFontSize(double value)
{
    // A negative size is stored as 0.0.
    if (value != fFontSize)
        Change(fFontSize, value < 0 ? 0.0 : value);
}

void TTextLabel::SetWidth(int value)
{
    if (value != fWidth)
        Change(fWidth, value < 0 ? 0 : value);
}

void TTextLabel::SetHeight(int value)
{
    if (value != fHeight)
        Change(fHeight, value < 0 ? 0 : value);
}

// No single style is patched here. A shown label is removed and created again with declare true
// and add mode 2. A hidden label is left alone until SetShow(true).
void TTextLabel::UpdateLabel()
{
    if (!MapReady())
        return;
    if (InBatch()) {
        MarkBatchChanged();
        return;
    }
    if (fShow)
        Exec(QStringLiteral("map.removeTLabel(%1); ").arg(fName) + CreationScript(true, 2));
}

void TTextLabel::SetMarkerOffset(int x, int y)
{
    // When the map is not ready or a batch is open, the offset is not even stored.
    if (!MapReady() || InBatch())
        return;
    fMarkerOffsetX = x;
    fMarkerOffsetY = y;
    Exec(QStringLiteral("%1.setMarkerOffset(%2, %3);").arg(fName).arg(x).arg(y));
}

// Without a linked marker, the last stored offset is returned. With an icon of 20×34,
// laBottomCenter gives (0, 39), laMiddleRight gives (25, 0), and laMiddleLeft gives (-15, 0).
QPoint TTextLabel::LinkedOffset() const
{
    if (!fMarkerLinked)
        return {fMarkerOffsetX, fMarkerOffsetY};
    const int w = fMarkerLinked->Icon().Width();
    const int h = fMarkerLinked->Icon().Height();
    switch (fAnchorPoint) {
    case laTopLeft:
    case laTopRight:
        return {5, -5};
    case laTopCenter:
        return {0, -5};
    case laMiddleRight:
        return {w + 5, 0};
    case laBottomRight:
        return {5, h + 5};
    case laBottomCenter:
        return {0, h + 5};
    case laBottomLeft:
        return {-5, h + 5};
    case laMiddleLeft:
        return {-(w / 2 + 5), 0};
    case laCenter:
        return {0, 0};
    }
    return {0, 0};
}

// Offsets are recomputed from the linked marker only when the map is ready and no batch is open.
// Otherwise the stored offsets go into the text, which is why this method is not const.
QString TTextLabel::CreationScript(bool declare, int addMode)
{
    if (fMarkerLinked && MapReady() && !InBatch()) {
        const QPoint offset = LinkedOffset();
        fMarkerOffsetX = offset.x();
        fMarkerOffsetY = offset.y();
    }
    return TextLabelScript(*this, declare, addMode);
}

// Copies neither the name, the marker link nor the offsets.
void TTextLabel::Assign(const TTextLabel &source)
{
    fShow = source.fShow;
    fLatitude = source.fLatitude;
    fLongitude = source.fLongitude;
    fAnchorPoint = source.fAnchorPoint;
    fOpacity = source.fOpacity;
    fText = source.fText;
    fFillColor = source.fFillColor;
    fStrokeColor = source.fStrokeColor;
    fStroke = source.fStroke;
    fStrokeWeight = source.fStrokeWeight;
    fFontSize = source.fFontSize;
    fWidth = source.fWidth;
    fHeight = source.fHeight;
}

void TTextLabels::Assign(const TTextLabels &source)
{
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Insert(Count())->Assign(*source.Items(i));
}

QStringList TTextLabels::CreationStatements()
{
    QStringList out;
    for (int i = 0; i < Count(); ++i) {
        TTextLabel *l = Items(i);
        if (l->Name().isEmpty())
            l->SetName(Owner()->NewItemName(Prefix()));
        // Each label contributes a statement constructing a TLabel, a declaration of NAMEcontent,
        // and then its creation text with declare false and add mode 2.
        out << QStringLiteral("var %1 = new TLabel();").arg(l->Name())
            << QStringLiteral("var %1content;").arg(l->Name()) << l->CreationScript(false, 2);
    }
    return out;
}

void TTextLabels::AddToPage(TOverlayItem *item, bool batchOpen)
{
    // While a batch is open nothing runs at add time.
    if (!batchOpen)
        Exec(static_cast<TTextLabel *>(item)->CreationScript(true, 2));
}

void TTextLabels::RemoveFromPage(TOverlayItem *item)
{
    // The marker link is dropped before the page removal.
    Detach(item);
    if (item->Show())
        Exec(QStringLiteral("map.removeTLabel(%1);").arg(item->Name()));
}

void TTextLabels::Rebuild(TOverlayItem *item)
{
    auto *l = static_cast<TTextLabel *>(item);
    // The remove runs unconditionally. A shown label is then created and passed through
    // UpdateLabel, which re-creates it once more when no batch is open.
    Exec(QStringLiteral("map.removeTLabel(%1);").arg(l->Name()));
    if (l->Show()) {
        Exec(l->CreationScript(true, 2));
        l->UpdateLabel();
    }
}

void TTextLabels::Detach(TOverlayItem *item)
{
    if (TMarker *m = static_cast<TTextLabel *>(item)->LinkedMarker())
        m->UnLinkTextLabel();
}
