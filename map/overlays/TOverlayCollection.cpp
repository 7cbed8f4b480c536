// Shared behaviour of the overlay collections and items.
#include "map/overlays/TOverlayCollection.h"

#include <stdexcept>

// The name is drawn here when an owner exists; AddItem may replace it on a ready map.
TOverlayItem::TOverlayItem(TOverlayCollection *collection)
    : fCollection(collection)
{
    if (collection && collection->Owner())
        fName = collection->Owner()->NewItemName(collection->Prefix());
}

TOverlayItem::~TOverlayItem() = default;

// The lookup is told before fName changes, so Renamed still sees the old name.
void TOverlayItem::SetName(const QString &name)
{
    if (name == fName)
        return;
    if (fCollection)
        fCollection->Renamed(this, fName, name);
    fName = name;
}

int TOverlayItem::Index() const
{
    return fCollection ? fCollection->IndexOf(this) : -1;
}

TOverlayOwner *TOverlayItem::Owner() const
{
    return fCollection ? fCollection->Owner() : nullptr;
}

bool TOverlayItem::MapReady() const
{
    return fCollection && fCollection->MapReady();
}

bool TOverlayItem::InBatch() const
{
    return fCollection && fCollection->InUpdate();
}

void TOverlayItem::MarkBatchChanged()
{
    if (fCollection)
        fCollection->SetUpdateItems();
}

void TOverlayItem::Exec(const QString &script) const
{
    if (TOverlayOwner *owner = Owner())
        owner->ExecJScript(script);
}

// Sender and Index are filled in at raising time, so the position is the item's current one.
void TOverlayItem::Raise(TOverlayEvent event)
{
    if (TOverlayOwner *owner = Owner()) {
        event.Sender = this;
        event.Index = Index();
        owner->RaiseOverlayEvent(event);
    }
}

TOverlayCollection::TOverlayCollection(TOverlayOwner *owner, const QString &prefix)
    : fOwner(owner)
    , fPrefix(prefix)
{}

TOverlayCollection::~TOverlayCollection()
{
    Clear();
}

TOverlayItem *TOverlayCollection::ItemAt(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return fItems[size_t(index)].get();
}

int TOverlayCollection::IndexOf(const TOverlayItem *item) const
{
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].get() == item)
            return int(i);
    return -1;
}

// Several items may share a name; of them the one with the lowest list position wins, e.g. matches
// at positions 4 and 2 give the item at 2.
TOverlayItem *TOverlayCollection::FindByName(const QString &name) const
{
    auto [it, end] = fByName.equal_range(name);
    if (it == end)
        return nullptr;
    TOverlayItem *found = *it;
    if (++it == end)
        return found;
    // Several items bear the name: the first of them in the list.
    int at = IndexOf(found);
    for (; it != end; ++it) {
        const int other = IndexOf(*it);
        if (other >= 0 && (at < 0 || other < at)) {
            at = other;
            found = *it;
        }
    }
    return found;
}

void TOverlayCollection::Renamed(TOverlayItem *item, const QString &from, const QString &to)
{
    // An item still being made is not in the list (nor in the lookup) yet.
    if (fByName.remove(from, item) > 0)
        fByName.insert(to, item);
}

bool TOverlayCollection::MapReady() const
{
    return fOwner && fOwner->MapReady();
}

bool TOverlayCollection::FreshNameOnAdd(bool) const
{
    return true;
}

// The item enters the lookup under its constructed name before SetName, so Renamed finds and moves
// it; inside a batch fUpdateItems is set so EndUpdate rebuilds.
TOverlayItem *TOverlayCollection::AddItem()
{
    fItems.push_back(NewItem());
    TOverlayItem *item = fItems.back().get();
    fByName.insert(item->fName, item);
    if (MapReady()) {
        if (FreshNameOnAdd(fUpdate))
            item->SetName(fOwner->NewItemName(fPrefix));
        AddToPage(item, fUpdate);
        if (fUpdate)
            fUpdateItems = true;
    }
    return item;
}

// An index equal to Count appends; unlike AddItem no name is redrawn and no statements are sent.
TOverlayItem *TOverlayCollection::InsertItem(int index)
{
    if (index < 0 || index > Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    auto it = fItems.insert(fItems.begin() + index, NewItem());
    fByName.insert((*it)->fName, it->get());
    return it->get();
}

// Detach runs while the item is still listed; the item is freed when owned leaves scope, after it
// has left both the list and the lookup.
void TOverlayCollection::RemoveAt(int index)
{
    TOverlayItem *item = ItemAt(index);
    Detach(item);
    std::unique_ptr<TOverlayItem> owned = std::move(fItems[size_t(index)]);
    fItems.erase(fItems.begin() + index);
    fByName.remove(owned->fName, owned.get());
    owned->fCollection = nullptr;
}

// Three paths: without a ready map the item just goes; inside a batch it is only marked and
// EndUpdate removes it; otherwise its removal statements precede freeing it.
void TOverlayCollection::Delete(int index)
{
    TOverlayItem *item = ItemAt(index);
    if (!MapReady()) {
        RemoveAt(index);
        return;
    }
    if (fUpdate) {
        item->fDeleteMe = true;
        fUpdateItems = true;
        return;
    }
    RemoveFromPage(item);
    RemoveAt(index);
}

// Removing from the end avoids shifting the remaining items.
void TOverlayCollection::Clear()
{
    while (!fItems.empty())
        RemoveAt(Count() - 1);
}

void TOverlayCollection::BeginUpdate()
{
    fUpdate = true;
}

void TOverlayCollection::EndUpdate()
{
    // Without a ready map, an open batch or a recorded change, only the flags are reset.
    if (MapReady() && fUpdate && fUpdateItems) {
        // fUpdate is cleared first, so items see no open batch while being rebuilt.
        fUpdate = false;
        // Thousands of statements: sent in one go, not one wait for the page each.
        fOwner->BeginStatementBatch();
        try {
            // Walking backwards keeps RemoveAt from shifting items not yet visited; the bounds
            // check skips positions the list no longer reaches if handling an item shrank it.
            for (int i = Count() - 1; i >= 0; --i) {
                if (i >= Count())
                    continue;
                TOverlayItem *item = fItems[size_t(i)].get();
                BeforeEndUpdateItem(item);
                if (item->fDeleteMe) {
                    RemoveFromPage(item);
                    RemoveAt(i);
                } else {
                    Rebuild(item);
                }
            }
        } catch (...) {
            fUpdateItems = false;
            EndBatchAfterFailure();
            throw;
        }
        fUpdateItems = false;
        fOwner->EndStatementBatch();
    }
    fUpdate = false;
    fUpdateItems = false;
}

void TOverlayCollection::EndBatchAfterFailure() const
{
    // The failure already on its way is the one to report.
    try {
        fOwner->EndStatementBatch();
    } catch (...) {
    }
}

QStringList TOverlayCollection::CreationStatements()
{
    return {};
}

void TOverlayCollection::RouteMessage(const QString &, const QString &, const QString &,
                                      const QString &, const QString &, const QString &)
{}

void TOverlayCollection::Exec(const QString &script) const
{
    if (fOwner)
        fOwner->ExecJScript(script);
}
