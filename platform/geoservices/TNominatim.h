// A Nominatim-protocol geocoder client ("search" and "reverse", JSON answers with address
// details), used instead of the gazetteer when a server address is configured.
#pragma once

#include "platform/geoservices/TGazetteer.h"

#include <QJsonObject>
#include <QUrl>

namespace GeoServices {

class TNominatim
{
public:
    TNominatim(QUrl server, int timeoutMs);

    // Places for an address; empty when none or when the server failed (error set).
    QVector<TGeocodeResult> search(const QString &query, const QString &country,
                                   QString *error = nullptr) const;
    QVector<TGeocodeResult> reverse(double lat, double lng, QString *error = nullptr) const;

    // Reads one place object of an answer; false when it has no position.
    static bool readPlace(const QJsonObject &place, TGeocodeResult &out);

private:
    QUrl endpoint(const QString &name) const;
    QUrl fServer;
    int fTimeoutMs;
};

} // namespace GeoServices
