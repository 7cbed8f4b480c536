// Vertex changes and their page statements.
#include "map/overlays/TVertexs.h"

#include "map/TGMFunctions.h"
#include "map/overlays/TPoly.h"

#include <stdexcept>

int TVertex::Index() const
{
    // Found by a linear search over the owning list; a vertex with no list reports -1.
    return fList ? fList->IndexOf(this) : -1;
}

void TVertex::SetLatitude(double value)
{
    if (value == fLatitude)
        return;
    // A value outside -90..90 is stored as 0, and Moved still runs because the early return
    // compared the raw value: setting 100 on a latitude of 0 re-sends the same position.
    fLatitude = (value < -90 || value > 90) ? 0 : value;
    Moved();
}

void TVertex::SetLongitude(double value)
{
    if (value == fLongitude)
        return;
    fLongitude = (value < -180 || value > 180) ? 0 : value;
    Moved();
}

void TVertex::Moved()
{
    // Returns without statements when there is no list or the map is not ready, or when an open
    // batch takes the change instead.
    if (!fList || !fList->MapReady() || fList->MarkOpenBatch())
        return;
    TPoly *owner = fList->Owner();
    if (!owner->Show())
        return;
    const int i = Index();
    const QString name = owner->Name();
    // The page vertex is replaced by inserting the new position at i, which pushes the old one to
    // i + 1, then deleting that; for vertex 2 this is insertVertex(2, ...) then deleteVertex(3).
    fList->Exec(QStringLiteral("%1.insertVertex(%2, new GLatLng(%3 ,%4)); %1.deleteVertex(%5);")
                    .arg(name)
                    .arg(i)
                    .arg(FloatToJS(fLatitude), FloatToJS(fLongitude))
                    .arg(i + 1));
    fList->Exec(owner->ChangeReport(false));
}

void TVertex::Assign(const TVertex &source)
{
    // Only the coordinates are copied; the list and the deletion mark stay this vertex's own.
    fLatitude = source.fLatitude;
    fLongitude = source.fLongitude;
}

TVertex *TVertexs::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return fItems[size_t(index)].get();
}

int TVertexs::IndexOf(const TVertex *vertex) const
{
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].get() == vertex)
            return int(i);
    return -1;
}

bool TVertexs::MapReady() const
{
    return fOwner && fOwner->MapIsReady();
}

void TVertexs::Exec(const QString &script) const
{
    if (fOwner)
        fOwner->Run(script);
}

bool TVertexs::MarkOpenBatch()
{
    // The collection's batch is checked first and marks the collection as changed; otherwise the
    // list's own update records that EndUpdate must rebuild.
    if (fOwner && fOwner->CollectionInBatch()) {
        fOwner->CollectionChanged();
        return true;
    }
    if (fUpdate) {
        fUpdateItems = true;
        return true;
    }
    return false;
}

TVertex *TVertexs::Add(double latitude, double longitude, int index)
{
    auto vertex = std::make_unique<TVertex>(this);
    vertex->fLatitude = latitude;
    vertex->fLongitude = longitude;
    TVertex *added = vertex.get();
    fItems.push_back(std::move(vertex));
    // Count() - 1 is the count before the push, so an index equal to it, or a negative one, leaves
    // the vertex appended; with 3 vertices, index 1 moves it from 3 to 1.
    if (index >= 0 && index < Count() - 1) {
        std::unique_ptr<TVertex> moved = std::move(fItems.back());
        fItems.pop_back();
        fItems.insert(fItems.begin() + index, std::move(moved));
    }
    if (!MapReady() || MarkOpenBatch())
        return added;
    // The whole page object is removed and re-created rather than one vertex inserted.
    if (fOwner->Show())
        Exec(QStringLiteral("map.removeOverlay(%1); ").arg(fOwner->Name())
             + fOwner->CreationScript(false, 2));
    Exec(fOwner->ChangeReport(true));
    return added;
}

TVertex *TVertexs::Insert(int index)
{
    if (index < 0 || index > Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    // Sends no statements and marks no batch, whatever the map state.
    return fItems.insert(fItems.begin() + index, std::make_unique<TVertex>(this))->get();
}

void TVertexs::Delete(int index)
{
    // A bad index throws here, before anything is changed.
    TVertex *vertex = Items(index);
    if (!MapReady()) {
        fItems.erase(fItems.begin() + index);
        return;
    }
    if (MarkOpenBatch()) {
        // Only marked; RemoveMarked erases it when the list's EndUpdate rebuilds.
        vertex->fDeleteMe = true;
        return;
    }
    if (fOwner->Show())
        Exec(QStringLiteral("%1.deleteVertex(%2);").arg(fOwner->Name()).arg(index));
    Exec(fOwner->ChangeReport(false));
    const int at = IndexOf(vertex);
    if (at >= 0)
        fItems.erase(fItems.begin() + at);
}

void TVertexs::RemoveMarked()
{
    // Walks backwards so an erase never shifts an index still to be checked.
    for (int i = Count() - 1; i >= 0; --i)
        if (fItems[size_t(i)]->fDeleteMe)
            fItems.erase(fItems.begin() + i);
}

void TVertexs::EndUpdate()
{
    // A rebuild happens only if a change arrived during the list's own update and no collection
    // batch is open; otherwise the flags are just cleared.
    if (MapReady() && fUpdate && fUpdateItems && !fOwner->CollectionInBatch()) {
        fUpdate = false;
        RemoveMarked();
        const QString name = fOwner->Name();
        if (fOwner->Show())
            Exec(QStringLiteral("map.removeOverlay(%1);").arg(name));
        // The creation script runs even for a hidden owner; only removal and the change report
        // depend on Show.
        Exec(fOwner->CreationScript(false, 2));
        if (fOwner->Show())
            Exec(fOwner->ChangeReport(false));
    }
    fUpdate = false;
    fUpdateItems = false;
}

void TVertexs::Assign(const TVertexs &source)
{
    fItems.clear();
    for (const auto &v : source.fItems) {
        auto copy = std::make_unique<TVertex>(this);
        copy->Assign(*v);
        fItems.push_back(std::move(copy));
    }
}
