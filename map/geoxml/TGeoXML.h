// A KML or GeoRSS layer: a remote document loaded by the page's GGeoXml in the 2-D map,
// or a local file handed to the Earth view while the map shows the Earth type.
#pragma once

#include "map/geoxml/TGeoXMLsHost.h"
#include "map/overlays/TOverlayCollection.h"

enum TXMLType { xtRemote, xtLocal };

class TGeoXML : public TOverlayItem
{
public:
    explicit TGeoXML(TOverlayCollection *collection)
        : TOverlayItem(collection)
    {}

    QString URL() const { return fURL; }
    TXMLType XMLType() const { return fXMLType; }
    // The page reported a correct load of the remote document.
    bool Loaded() const { return fLoaded; }

    void SetShow(bool value);
    void SetURL(const QString &value);
    void SetXMLType(TXMLType value);
    // Fits the map to a shown, loaded remote layer.
    void ZoomGeoXML();
    // Copies Show and URL (no statements).
    void Assign(const TGeoXML &source);

    // Puts the layer on the map (remote: a new page object; local: into the Earth view
    // when it is shown and the file exists).
    void AddToMap();
    void RemoveFromMap();
    // The page's "returngeoxmlstatus".
    void PageLoaded(const QString &status);

private:
    TGeoXMLsHost *Host() const;

    QString fURL;
    TXMLType fXMLType = xtRemote;
    bool fLoaded = false;
};

// The creation script of a layer: for a remote one the GGeoXml object, its load listener
// and (add mode 1, or 2 when shown) the add; for a local one the parse of the file's lines
// (empty when the file cannot be read or has no lines).
QString GeoXMLScript(const TGeoXML &layer, bool declare, int addMode);
