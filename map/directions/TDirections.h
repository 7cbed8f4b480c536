// The map component's directions: a collection without batches whose items are created in
// the page with their listeners, removed with their draggable markers, and which receives
// the page's route deliveries and status reports by script name.
#pragma once

#include "map/directions/TDirection.h"

class TDirections : public TOverlayList<TDirection>
{
public:
    TDirections(TOverlayOwner *owner, TDirectionsHost *host)
        : TOverlayList(owner, QStringLiteral("direct"))
        , fHost(host)
    {}

    TDirectionsHost *Host() const { return fHost; }
    QString NamePath() const override { return QStringLiteral("Directions"); }
    void Assign(const TDirections &source);
    // Declarations of every direction and the creation script of the shown ones.
    QStringList CreationStatements() override;

    // Handles a page message about a direction ("upgradingdirection", "addwaypoint",
    // "addstep", "returndirectionstatus"). Returns false when the name is not a
    // direction's; the status slot is written also when no direction bears the name.
    bool Route(const QString &name, const QString &action, const QString &p1, const QString &p2,
               const QString &p3, const QString &p4);
    void RouteMessage(const QString &name, const QString &action, const QString &p1,
                      const QString &p2, const QString &p3, const QString &p4) override
    {
        Route(name, action, p1, p2, p3, p4);
    }

protected:
    void AddToPage(TOverlayItem *item, bool batchOpen) override;
    void RemoveFromPage(TOverlayItem *item) override;
    void Rebuild(TOverlayItem *) override {}

private:
    TDirectionsHost *fHost;
};
