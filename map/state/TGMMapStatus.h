// The map-state file: the whole state of a map component (settings, controls, Earth
// options and every overlay item) written to an XML file of version 1.1 and read back from
// files of version 1.0 and 1.1. Reading replaces the collections and option values; a map
// that was showing is rebuilt afterwards, whether the file could be read or not.
#pragma once

#include <QString>
#include <functional>

class TGoMaps;
class TMapOverlays;
class TGMXml;
class TGMXmlNode;
class TGMXmlNodeList;

class TGMMapStatus
{
public:
    // The items of a kind whose collection lives outside TMapOverlays (directions, GeoXML
    // layers). Write adds one element per item under the open section; Read replaces the
    // collection from the section element and throws TGMStatusError when it cannot.
    // Unset, the section is written empty and its elements are not read.
    struct TItemSection
    {
        std::function<void(TGMXmlNodeList &)> Write;
        std::function<void(const TGMXmlNode &)> Read;
    };

    // The version this writer stores.
    static constexpr double Version = 1.1;

    TGMMapStatus(TGoMaps &map, TMapOverlays &overlays);

    TItemSection Directions;
    TItemSection GeoXMLs;

    // True when the file was written.
    bool Save(const QString &fileName);
    // True when the file was read. On failure what was read before it stays.
    bool Load(const QString &fileName);
    // Why the last Save or Load failed (empty after a success).
    QString LastError() const { return fLastError; }

    // The document of the current state.
    void Write(TGMXml &xml) const;
    // Reads a document into the component; throws TGMStatusError (or the XML model's
    // errors) at the first thing that cannot be read.
    void Read(const TGMXml &xml);

private:
    TGoMaps &fMap;
    TMapOverlays &fOverlays;
    QString fLastError;
};
