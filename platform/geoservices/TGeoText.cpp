// Folding and formatting helpers of the map services.
#include "platform/geoservices/TGeoText.h"

#include <QLocale>
#include <cmath>

namespace GeoServices {

namespace {

// Folded forms of the Latin letters up to U+024F, worked out once: most names of the
// data use them, and decomposing each letter on its own would dominate the loading time.
struct FoldTable
{
    QString forms[0x250];
    FoldTable()
    {
        // Entries below 0x80 stay empty: foldName lowercases ASCII itself and never reads them.
        for (char16_t u = 0x80; u < 0x250; ++u) {
            const QString decomposed = QString(QChar(u)).normalized(QString::NormalizationForm_D);
            for (const QChar d : decomposed) {
                const auto cat = d.category();
                // Combining marks are dropped after decomposition, so é (e plus U+0301) becomes
                // "e".
                if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing
                    || cat == QChar::Mark_SpacingCombining)
                    continue;
                forms[u] += d.toLower();
            }
        }
        // ı has no decomposition and would stay "ı" without this entry. İ decomposes to "I" plus a
        // dot, so both are set explicitly to "i".
        forms[0x0130] = forms[0x0131] = QStringLiteral("i");
    }
};

const FoldTable &foldTable()
{
    // Built once, on the first call; C++ makes this static initialisation safe under concurrent
    // first calls.
    static const FoldTable table;
    return table;
}

bool isSeparator(QChar c)
{
    return c.isSpace() || c == u',' || c == u'-' || c == u';' || c == u'\'' || c == u'.';
}

} // namespace

// Separators only mark a pending space. That space is written just before the next kept character
// and never at the start, so runs collapse and leading or trailing separators vanish. For example,
// " Ereğli,-İst." becomes "eregli ist".
QString foldName(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    auto append = [&](QChar c) {
        if (pendingSpace && !out.isEmpty())
            out += u' ';
        pendingSpace = false;
        out += c;
    };
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (isSeparator(c))
                pendingSpace = true;
            else
                append(QChar(u >= 'A' && u <= 'Z' ? u + 32 : u));
            continue;
        }
        // Non-ASCII blanks also only mark a pending space; other non-ASCII punctuation is kept.
        if (c.isSpace()) {
            pendingSpace = true;
            continue;
        }
        if (u < 0x250) {
            for (const QChar d : foldTable().forms[u])
                append(d);
            continue;
        }
        // Decompose and keep the base letters: ç -> c, ğ -> g, ö -> o, ş -> s, ü -> u, é -> e.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        for (const QChar d : decomposed) {
            if (d.category() == QChar::Mark_NonSpacing || d.category() == QChar::Mark_Enclosing
                || d.category() == QChar::Mark_SpacingCombining)
                continue;
            append(d.toLower());
        }
    }
    return out;
}

QString formatDistance(double metres)
{
    if (!std::isfinite(metres) || metres < 0)
        metres = 0;
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    if (metres < 1000) {
        // The rounding can reach 1000. For example, 999.6 rounds to 1000, falls through, and
        // prints "1,0 km".
        const long rounded = std::lround(metres);
        if (rounded < 1000)
            return QString::number(rounded) + QStringLiteral(" m");
    }
    // 12345 m becomes round(123.45) = 123, then 12.3, formatted with the Turkish decimal comma as
    // "12,3 km". Negative, NaN or infinite input is shown as "0 m".
    return turkish.toString(std::round(metres / 100.0) / 10.0, 'f', 1) + QStringLiteral(" km");
}

QString formatDuration(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    if (seconds < 60)
        return QString::number(std::lround(seconds)) + QStringLiteral(" sn");
    // Minutes are rounded before splitting. 3570 s is 59.5 minutes, rounds to 60 and prints "1
    // sa"; 3900 s gives 65 minutes, "1 sa 5 dk".
    const long minutes = std::lround(seconds / 60.0);
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" dk");
    const long hours = minutes / 60;
    const long restMinutes = minutes % 60;
    if (hours < 24) {
        QString text = QString::number(hours) + QStringLiteral(" sa");
        if (restMinutes)
            text += QStringLiteral(" %1 dk").arg(restMinutes);
        return text;
    }
    // Only days and whole hours are shown from 24 hours on. Leftover minutes are dropped, so 90000
    // s prints "1 gün 1 sa".
    QString text = QString::number(hours / 24) + QStringLiteral(" gün");
    if (hours % 24)
        text += QStringLiteral(" %1 sa").arg(hours % 24);
    return text;
}

double geodesicDistance(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double radius = 6371008.8;
    constexpr double rad = M_PI / 180.0;
    const double dLat = (lat2 - lat1) * rad;
    const double dLng = (lng2 - lng1) * rad;
    // Haversine formula on a sphere with the mean Earth radius in metres. The arguments are
    // degrees.
    const double a
        = std::sin(dLat / 2) * std::sin(dLat / 2)
          + std::cos(lat1 * rad) * std::cos(lat2 * rad) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push sqrt(a) a little above 1 for antipodal points. Clamping keeps asin
    // defined.
    return 2 * radius * std::asin(std::min(1.0, std::sqrt(a)));
}

} // namespace GeoServices
