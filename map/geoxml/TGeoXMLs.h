// The map component's GeoXML layers: a collection without batches; remote layers take part
// in the page build, local ones follow the map into and out of the Earth view.
#pragma once

#include "map/geoxml/TGeoXML.h"

class TGeoXMLs : public TOverlayList<TGeoXML>
{
public:
    TGeoXMLs(TOverlayOwner *owner, TGeoXMLsHost *host)
        : TOverlayList(owner, QStringLiteral("geoxml"))
        , fHost(host)
    {}

    TGeoXMLsHost *Host() const { return fHost; }
    QString NamePath() const override { return QStringLiteral("GeoXMLs"); }
    void Assign(const TGeoXMLs &source);
    QStringList CreationStatements() override;
    // The map entered the Earth type: every shown local layer is added to it.
    void EnterEarthView();
    // The map leaves the Earth type: every shown local layer is removed from it.
    void LeaveEarthView();
    // Handles "returngeoxmlstatus"; false when the name is not a GeoXML layer's.
    bool Route(const QString &name, const QString &action, const QString &p1);
    void RouteMessage(const QString &name, const QString &action, const QString &p1,
                      const QString &, const QString &, const QString &) override
    {
        Route(name, action, p1);
    }

protected:
    void AddToPage(TOverlayItem *item, bool batchOpen) override;
    void RemoveFromPage(TOverlayItem *item) override;
    void Rebuild(TOverlayItem *) override {}

private:
    TGeoXMLsHost *fHost;
};
