// The owning, ordered collection every overlay kind shares: add, insert, delete with the
// batch rules (plain flags, deletion marks), lookup by script name and the list-index
// error. Each kind supplies its creation and removal statements.
#pragma once

#include "map/overlays/TOverlayItem.h"

#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TOverlayCollection
{
public:
    TOverlayCollection(TOverlayOwner *owner, const QString &prefix);
    virtual ~TOverlayCollection();
    TOverlayCollection(const TOverlayCollection &) = delete;
    TOverlayCollection &operator=(const TOverlayCollection &) = delete;

    int Count() const { return int(fItems.size()); }
    // Throws std::out_of_range "List index out of bounds (N)" for a bad index.
    TOverlayItem *ItemAt(int index) const;
    int IndexOf(const TOverlayItem *item) const;
    // The first item whose script name equals `name`, or nullptr. Looked up by name, not
    // by a walk through the list: every new item's name is checked against all items.
    TOverlayItem *FindByName(const QString &name) const;

    // Removes the item at `index`, or marks it while a batch is open on a ready map.
    void Delete(int index);
    // Frees every item; emits no script.
    void Clear();
    void BeginUpdate();
    void EndUpdate();

    // The name under which a designer shows the collection (empty when it has none).
    virtual QString NamePath() const { return {}; }
    QString Prefix() const { return fPrefix; }
    TOverlayOwner *Owner() const { return fOwner; }
    bool MapReady() const;
    bool InUpdate() const { return fUpdate; }
    bool UpdateItems() const { return fUpdateItems; }
    void SetUpdateItems() { fUpdateItems = true; }

    // Statements that create every item in a new page (names drawn where missing).
    virtual QStringList CreationStatements();
    // A page message addressed to an item of this collection by its script name (the
    // collections without routing of their own in TMapOverlays: directions, GeoXML
    // layers). A name no item bears is for the collection to ignore.
    virtual void RouteMessage(const QString &name, const QString &action, const QString &p1,
                              const QString &p2, const QString &p3, const QString &p4);

protected:
    virtual std::unique_ptr<TOverlayItem> NewItem() = 0;
    // Whether Add draws a fresh name on a ready map (batch open or not).
    virtual bool FreshNameOnAdd(bool batchOpen) const;
    // Statements of Add on a ready map.
    virtual void AddToPage(TOverlayItem *item, bool batchOpen) = 0;
    // The removal statements of a delete (the item is still in the list).
    virtual void RemoveFromPage(TOverlayItem *item) = 0;
    // EndUpdate for an item that stays: remove its page object and create it again.
    virtual void Rebuild(TOverlayItem *item) = 0;
    // EndUpdate, before an item is handled (vertex lists).
    virtual void BeforeEndUpdateItem(TOverlayItem *) {}
    // Links to other items are dissolved before an item goes.
    virtual void Detach(TOverlayItem *) {}

    TOverlayItem *AddItem();
    TOverlayItem *InsertItem(int index);
    // Removes and frees the item at `index` (no statements).
    void RemoveAt(int index);
    void Exec(const QString &script) const;

private:
    friend class TOverlayItem;

    void EndBatchAfterFailure() const;
    // Keeps the lookup by name when an item in the list changes its name.
    void Renamed(TOverlayItem *item, const QString &from, const QString &to);

    TOverlayOwner *fOwner;
    QString fPrefix;
    std::vector<std::unique_ptr<TOverlayItem>> fItems;
    // The items in the list by script name (several when names repeat).
    QMultiHash<QString, TOverlayItem *> fByName;
    bool fUpdate = false;
    bool fUpdateItems = false;
};

// The typed face of a collection.
template <class T> class TOverlayList : public TOverlayCollection
{
public:
    using TOverlayCollection::TOverlayCollection;

    T *Items(int index) const { return static_cast<T *>(ItemAt(index)); }
    T *Add() { return static_cast<T *>(AddItem()); }
    T *Insert(int index) { return static_cast<T *>(InsertItem(index)); }
    T *Find(const QString &name) const { return static_cast<T *>(FindByName(name)); }

protected:
    std::unique_ptr<TOverlayItem> NewItem() override { return std::make_unique<T>(this); }
};
