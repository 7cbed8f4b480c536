// libcurl GET used by the router and geocoder clients.
#include "platform/geoservices/THttpClient.h"

#include <curl/curl.h>

namespace GeoServices {

namespace {

// Appends every chunk to the QByteArray given as CURLOPT_WRITEDATA. Returning the full byte count
// tells libcurl to go on; any smaller value would abort the transfer.
size_t collect(char *data, size_t size, size_t count, void *target)
{
    static_cast<QByteArray *>(target)->append(data, qsizetype(size * count));
    return size * count;
}

} // namespace

THttpAnswer httpGet(const QUrl &url, int timeoutMs)
{
    THttpAnswer answer;
    CURL *curl = curl_easy_init();
    if (!curl) {
        answer.error = QStringLiteral("curl could not start for %1").arg(url.toString());
        return answer;
    }
    const QByteArray address = url.toEncoded();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    // The same limit bounds connecting and the whole transfer.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    // Keeps libcurl's time-outs from using signals, which is required when it runs on threads
    // other than the main one.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kolvetra");
    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        answer.outcome = THttpAnswer::Answered;
        // HTTP error statuses still end with CURLE_OK, so callers must check status as well as
        // outcome.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    } else {
        answer.error = QStringLiteral("%1: %2").arg(url.toString(),
                                                    QString::fromUtf8(curl_easy_strerror(code)));
        // Resolve and connect failures count as Unreachable and time-outs as TimedOut. Every other
        // libcurl error is Failed.
        switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            answer.outcome = THttpAnswer::Unreachable;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            answer.outcome = THttpAnswer::TimedOut;
            break;
        default:
            answer.outcome = THttpAnswer::Failed;
        }
    }
    curl_easy_cleanup(curl);
    return answer;
}

} // namespace GeoServices
