// The fields and checks every overlay item shares: its script name, whether it is shown,
// its deletion mark inside a batch, its position, and the way to its owning component.
#pragma once

#include "map/overlays/TOverlayOwner.h"

#include <QString>
#include <memory>

class TOverlayCollection;

class TOverlayItem
{
public:
    explicit TOverlayItem(TOverlayCollection *collection);
    virtual ~TOverlayItem();
    TOverlayItem(const TOverlayItem &) = delete;
    TOverlayItem &operator=(const TOverlayItem &) = delete;

    // The page variable name and the identity under which the page reports events.
    QString Name() const { return fName; }
    void SetName(const QString &name);
    bool Show() const { return fShow; }
    bool DeleteMe() const { return fDeleteMe; }
    // Position in the collection (0-based), or -1 once removed.
    int Index() const;
    TOverlayCollection *Collection() const { return fCollection; }
    // Expires when the item is destroyed (used across nested message loops).
    std::weak_ptr<void> LifeToken() const { return fLife; }

protected:
    friend class TOverlayCollection;

    TOverlayOwner *Owner() const;
    bool MapReady() const;
    // The collection's batch is open.
    bool InBatch() const;
    // Records a change for the open batch.
    void MarkBatchChanged();
    void Exec(const QString &script) const;
    void Raise(TOverlayEvent event);

    QString fName;
    bool fShow = false;
    bool fDeleteMe = false;
    TOverlayCollection *fCollection = nullptr;

private:
    std::shared_ptr<char> fLife = std::make_shared<char>(0);
};
