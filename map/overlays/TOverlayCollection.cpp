// Shared behaviour of the overlay collections and items.
#include "map/overlays/TOverlayCollection.h"

#include <stdexcept>

TOverlayItem::TOverlayItem(TOverlayCollection *collection)
    : fCollection(collection)
{
    if (collection && collection->Owner())
        fName = collection->Owner()->NewItemName(collection->Prefix());
}

TOverlayItem::~TOverlayItem() = default;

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

TOverlayItem *TOverlayCollection::FindByName(const QString &name) const
{
    for (const auto &item : fItems)
        if (item->fName == name)
            return item.get();
    return nullptr;
}

bool TOverlayCollection::MapReady() const
{
    return fOwner && fOwner->MapReady();
}

bool TOverlayCollection::FreshNameOnAdd(bool) const
{
    return true;
}

TOverlayItem *TOverlayCollection::AddItem()
{
    fItems.push_back(NewItem());
    TOverlayItem *item = fItems.back().get();
    if (MapReady()) {
        if (FreshNameOnAdd(fUpdate))
            item->fName = fOwner->NewItemName(fPrefix);
        AddToPage(item, fUpdate);
        if (fUpdate)
            fUpdateItems = true;
    }
    return item;
}

TOverlayItem *TOverlayCollection::InsertItem(int index)
{
    if (index < 0 || index > Count())
        throw std::out_of_range(
            QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    auto it = fItems.insert(fItems.begin() + index, NewItem());
    return it->get();
}

void TOverlayCollection::RemoveAt(int index)
{
    TOverlayItem *item = ItemAt(index);
    Detach(item);
    std::unique_ptr<TOverlayItem> owned = std::move(fItems[size_t(index)]);
    fItems.erase(fItems.begin() + index);
    owned->fCollection = nullptr;
}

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
    if (MapReady() && fUpdate && fUpdateItems) {
        fUpdate = false;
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
    }
    fUpdate = false;
    fUpdateItems = false;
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
