// Nominatim client over the service thread's blocking HTTP GET.
#include "platform/geoservices/TNominatim.h"

#include "platform/geoservices/THttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace GeoServices {

namespace {

// Maps Nominatim's place kind to an accuracy from 1 (country) to 9 (building). Unknown or empty
// kinds get 4, the town level.
int accuracyOf(const QString &kind)
{
    static const QHash<QString, int> levels = {
        {QStringLiteral("country"), 1},  {QStringLiteral("state"), 2},
        {QStringLiteral("province"), 2}, {QStringLiteral("region"), 2},
        {QStringLiteral("county"), 3},   {QStringLiteral("city"), 4},
        {QStringLiteral("town"), 4},     {QStringLiteral("village"), 4},
        {QStringLiteral("suburb"), 4},   {QStringLiteral("postcode"), 5},
        {QStringLiteral("road"), 6},     {QStringLiteral("house"), 8},
        {QStringLiteral("building"), 9},
    };
    return levels.value(kind, 4);
}

} // namespace

TNominatim::TNominatim(QUrl server, int timeoutMs)
    : fServer(std::move(server))
    , fTimeoutMs(timeoutMs)
{}

// Appends the name to the server's path, adding a slash when needed. "/nominatim" and
// "/nominatim/" both give "/nominatim/search", and an empty path gives "/search".
QUrl TNominatim::endpoint(const QString &name) const
{
    QUrl url = fServer;
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    url.setPath(path + name);
    return url;
}

bool TNominatim::readPlace(const QJsonObject &place, TGeocodeResult &out)
{
    bool okLat = false, okLng = false;
    out.lat = place.value(QLatin1String("lat")).toString().toDouble(&okLat);
    out.lng = place.value(QLatin1String("lon")).toString().toDouble(&okLng);
    if (!okLat || !okLng)
        return false;
    out.address = place.value(QLatin1String("display_name")).toString();
    out.countryCode = place.value(QLatin1String("address"))
                          .toObject()
                          .value(QLatin1String("country_code"))
                          .toString()
                          .toUpper();
    // addresstype is preferred. type is used only when addresstype is absent or empty.
    QString kind = place.value(QLatin1String("addresstype")).toString();
    if (kind.isEmpty())
        kind = place.value(QLatin1String("type")).toString();
    out.accuracy = accuracyOf(kind);
    return true;
}

QVector<TGeocodeResult> TNominatim::search(const QString &query, const QString &country,
                                           QString *error) const
{
    QUrl url = endpoint(QStringLiteral("search"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("q"), query);
    q.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    q.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    q.addQueryItem(QStringLiteral("limit"), QStringLiteral("5"));
    q.addQueryItem(QStringLiteral("accept-language"), QStringLiteral("tr"));
    if (!country.isEmpty())
        q.addQueryItem(QStringLiteral("countrycodes"), country.toLower());
    url.setQuery(q);
    QVector<TGeocodeResult> results;
    const THttpAnswer answer = httpGet(url, fTimeoutMs);
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    // error is set only on a transport failure, a non-200 status or a body that is not a JSON
    // array. An empty list with no error means the geocoder found nothing.
    if (answer.outcome != THttpAnswer::Answered || answer.status != 200 || !document.isArray()) {
        if (error)
            *error = answer.error.isEmpty()
                         ? QStringLiteral("geocoder answered status %1 without a list")
                               .arg(answer.status)
                         : answer.error;
        return results;
    }
    // Entries without readable coordinates are skipped silently rather than reported.
    for (const QJsonValue &v : document.array()) {
        TGeocodeResult r;
        if (readPlace(v.toObject(), r))
            results.append(r);
    }
    return results;
}

QVector<TGeocodeResult> TNominatim::reverse(double lat, double lng, QString *error) const
{
    QUrl url = endpoint(QStringLiteral("reverse"));
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("lat"), QString::number(lat, 'f', 7));
    q.addQueryItem(QStringLiteral("lon"), QString::number(lng, 'f', 7));
    q.addQueryItem(QStringLiteral("format"), QStringLiteral("jsonv2"));
    q.addQueryItem(QStringLiteral("addressdetails"), QStringLiteral("1"));
    q.addQueryItem(QStringLiteral("accept-language"), QStringLiteral("tr"));
    url.setQuery(q);
    QVector<TGeocodeResult> results;
    const THttpAnswer answer = httpGet(url, fTimeoutMs);
    const QJsonDocument document = QJsonDocument::fromJson(answer.body);
    TGeocodeResult r;
    // An object readPlace rejects also counts as a failure. It sets error, so callers report a
    // server error rather than an unknown place.
    if (answer.outcome != THttpAnswer::Answered || answer.status != 200 || !document.isObject()
        || !readPlace(document.object(), r)) {
        if (error)
            *error = answer.error.isEmpty()
                         ? QStringLiteral("geocoder answered status %1 without a place")
                               .arg(answer.status)
                         : answer.error;
        return results;
    }
    // Reverse lookup yields at most one result.
    results.append(r);
    return results;
}

} // namespace GeoServices
