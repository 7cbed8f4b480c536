// The map-state file: the whole state of a map component (settings, controls, Earth
// options and every overlay item) written to an XML file of version 1.1 and read back from
// files of version 1.0 and 1.1. Reading replaces the collections and option values; a map
// that was showing is rebuilt afterwards, whether the file could be read or not.
#pragma once

#include <QString>

class TGoMaps;
class TGMXml;

class TGMMapStatus
{
public:
    // The version this writer stores.
    static constexpr double Version = 1.1;

    // The component's settings and collections, its directions and GeoXML layers included.
    explicit TGMMapStatus(TGoMaps &map);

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
    QString fLastError;
};
