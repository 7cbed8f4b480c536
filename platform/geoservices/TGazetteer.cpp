// Gazetteer search and nearest-place lookup. Names are matched on their folded form
// (see foldName) through one sorted array; the nearest place is found in a k-d tree over
// unit vectors, so that distances need no special case at the date line or the poles.
#include "platform/geoservices/TGazetteer.h"

#include "platform/geoservices/TCountryNames.h"
#include "platform/geoservices/TGeoText.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <future>

namespace GeoServices {

namespace {

// Loads GeoNames places from a tab-separated dump, indexes them and answers name searches and
// nearest-place queries. load() maps the file, parses its two halves on two threads and hands the
// places to setPlaces(). buildIndexes() then builds the sorted name keys and the capital and seat
// tables while buildPositions() builds the k-d tree alongside, and queries rely on all of these.
// search() splits the folded query into words, collect() binary-searches names, and
// qualifiersMatch() requires the remaining words to name the place's country, province or a
// sibling place.
constexpr double degToRad = M_PI / 180.0;

// Maps a point onto the unit sphere. The chord between two such vectors grows with great-circle
// distance, so the place nearest by squared chord is also nearest on the globe.
void unitVector(double lat, double lng, double out[3])
{
    const double phi = lat * degToRad, lambda = lng * degToRad;
    out[0] = std::cos(phi) * std::cos(lambda);
    out[1] = std::cos(phi) * std::sin(lambda);
    out[2] = std::sin(phi);
}

QString adminKey(const TPlace &p)
{
    // Country "TR" and admin1 "71" give "TR.71", the key of fSeats and the form stored in
    // fProvinces.
    return p.country + u'.' + p.admin1;
}

// Splits one line of the dump at tabs without copying.
int splitTabs(const char *begin, const char *end, const char *fields[], int lengths[], int max)
{
    // Returns the number of fields filled, at most max. memchr looks for tabs across newlines too,
    // so on a short line the last fields run into the next line, which parseLines checks for.
    int n = 0;
    const char *start = begin;
    while (n < max) {
        const char *tab = static_cast<const char *>(std::memchr(start, '\t', end - start));
        const char *stop = tab ? tab : end;
        fields[n] = start;
        lengths[n] = int(stop - start);
        ++n;
        if (!tab)
            break;
        start = tab + 1;
    }
    return n;
}

} // namespace

// Packs four 16-bit units, the first in the highest bits, and pads short keys with 0. For example,
// "ab" gives 0x0061006200000000, so numeric order agrees with the strings' order over those units.
quint64 TGazetteer::Key::headOf(const QString &key)
{
    quint64 head = 0;
    for (int i = 0; i < 4; ++i)
        head = head << 16 | (i < key.size() ? key.at(i).unicode() : 0);
    return head;
}

namespace {

// Parses the lines of [p, end) into places. Numbers are read without the C locale, so a
// Turkish LC_NUMERIC cannot turn "37.87" into 37.
void parseLines(const char *p, const char *end, std::vector<TPlace> &places)
{
    // Codes repeat across the whole file: one shared string per distinct code.
    QHash<QByteArray, QString> codes;
    // fromRawData wraps the bytes without copying for the lookup; only a code not yet seen is
    // copied into the hash.
    auto code = [&codes](const char *data, int length) {
        const QByteArray key = QByteArray::fromRawData(data, length);
        auto it = codes.find(key);
        if (it == codes.end())
            it = codes.insert(QByteArray(data, length), QString::fromLatin1(data, length));
        return *it;
    };
    // ok is set only when the whole field was read and was not empty, so "37.87x" or an empty
    // field fails.
    auto number = [](const char *data, const char *stop, bool *ok) {
        double value = 0;
        const auto [at, ec] = std::from_chars(data, stop, value);
        if (ok)
            *ok = ec == std::errc() && at == stop && stop > data;
        return value;
    };
    const char *fields[15];
    int lengths[15];
    while (p < end) {
        // The fields up to the population; the rest of the line is skipped.
        const int n = splitTabs(p, end, fields, lengths, 15);
        const char *last = fields[n - 1];
        // A short line: its tabs ran on into the next line.
        const char *early = static_cast<const char *>(std::memchr(p, '\n', last - p));
        // A line is parsed only when it has all 15 fields and none of them crosses a newline;
        // other lines are skipped up to their end.
        const bool complete = n == 15 && !early;
        const char *lineEnd
            = early ? early : static_cast<const char *>(std::memchr(last, '\n', end - last));
        if (!lineEnd)
            lineEnd = end;
        if (complete) {
            TPlace place;
            place.name = QString::fromUtf8(fields[1], lengths[1]);
            bool okLat = false, okLng = false;
            place.lat = number(fields[4], fields[4] + lengths[4], &okLat);
            place.lng = number(fields[5], fields[5] + lengths[5], &okLng);
            place.featureCode = code(fields[7], lengths[7]);
            place.country = code(fields[8], lengths[8]);
            place.admin1 = code(fields[10], lengths[10]);
            // More fields may follow the population, so it ends at the next tab or else at the
            // line end.
            const char *popEnd
                = static_cast<const char *>(std::memchr(fields[14], '\t', lineEnd - fields[14]));
            qint64 population = 0;
            // A population that does not parse stays 0, and the place is still kept.
            std::from_chars(fields[14], popEnd ? popEnd : lineEnd, population);
            place.population = population;
            // Places whose coordinates fail to parse or whose name is empty are dropped.
            if (okLat && okLng && !place.name.isEmpty())
                places.push_back(std::move(place));
        }
        // When the last line has no newline, lineEnd is end and p goes one past it, which ends the
        // loop.
        p = lineEnd + 1;
    }
}

} // namespace

bool TGazetteer::load(const QString &fileName, QString *error)
{
    QFile file(fileName);
    // An empty file is refused before mapping. The mapping belongs to file, so all parsing
    // finishes before this function returns, and the places hold their own copies of the text.
    const uchar *mapped
        = file.open(QIODevice::ReadOnly) && file.size() > 0 ? file.map(0, file.size()) : nullptr;
    if (!mapped) {
        if (error)
            *error = QStringLiteral("Yer adları dosyası açılamadı: %1").arg(fileName);
        return false;
    }
    const char *begin = reinterpret_cast<const char *>(mapped);
    const char *end = begin + file.size();
    // Two halves, split at a line end, parsed side by side.
    const char *middle = static_cast<const char *>(
        std::memchr(begin + file.size() / 2, '\n', size_t(end - begin - file.size() / 2)));
    middle = middle ? middle + 1 : end;
    std::vector<TPlace> places, second;
    // Estimated capacities: about one place per 140 bytes overall, and half that for the second
    // half alone.
    places.reserve(size_t(file.size() / 140));
    second.reserve(size_t(file.size() / 280));
    // The lambda captures by reference; other.get() waits for it before second is read and passes
    // on anything it threw.
    auto other = std::async(std::launch::async, [&] { parseLines(middle, end, second); });
    parseLines(begin, middle, places);
    other.get();
    // The second half's places are appended after the first half's, so place indexes follow file
    // order.
    places.insert(places.end(), std::make_move_iterator(second.begin()),
                  std::make_move_iterator(second.end()));
    if (places.empty()) {
        if (error)
            *error = QStringLiteral("Yer adları dosyasında yer yok: %1").arg(fileName);
        return false;
    }
    setPlaces(std::move(places));
    return true;
}

void TGazetteer::setPlaces(std::vector<TPlace> places)
{
    fPlaces = std::move(places);
    buildIndexes();
}

void TGazetteer::buildIndexes()
{
    // The k-d tree needs only the positions: it is built beside the name index.
    auto tree = std::async(std::launch::async, [this] { buildPositions(); });
    fNames.clear();
    fProvinces.clear();
    fSeats.clear();
    fCapitals.clear();
    fNames.reserve(fPlaces.size());
    for (int i = 0; i < int(fPlaces.size()); ++i) {
        const TPlace &pl = fPlaces[size_t(i)];
        QString key = foldName(pl.name);
        const quint64 head = Key::headOf(key);
        fNames.push_back({head, std::move(key), i});
        // For a country with several PPLC places, the last one read is kept.
        if (pl.featureCode == QLatin1String("PPLC"))
            fCapitals.insert(pl.country, i);
        // The seat of a first-order division names the province (Turkish provinces are
        // named after their seats); a capital stands in where no seat is marked.
        const bool seat = pl.featureCode == QLatin1String("PPLA");
        if (!pl.admin1.isEmpty() && (seat || pl.featureCode == QLatin1String("PPLC"))) {
            const QString key = adminKey(pl);
            // A PPLA always takes the slot, while a capital only fills an empty one, so the seat
            // wins whichever of the two is read first.
            if (seat || !fSeats.contains(key))
                fSeats.insert(key, i);
        }
    }
    // Several divisions can have seats with the same folded name, so each name maps to a list of
    // division keys.
    for (auto it = fSeats.cbegin(); it != fSeats.cend(); ++it)
        fProvinces[foldName(fPlaces[size_t(it.value())].name)].append(it.key());
    // Sorted after all keys are in; lower_bound and equal_range in searches depend on this order.
    std::sort(fNames.begin(), fNames.end());
    // Waits for the tree, so no query can run against a half-built tree once this method returns.
    tree.get();
}

void TGazetteer::buildPositions()
{
    fXyz.resize(fPlaces.size() * 3);
    for (size_t i = 0; i < fPlaces.size(); ++i) {
        double v[3];
        unitVector(fPlaces[i].lat, fPlaces[i].lng, v);
        for (int k = 0; k < 3; ++k)
            fXyz[i * 3 + size_t(k)] = float(v[k]);
    }
    fTree.resize(fPlaces.size());
    for (size_t i = 0; i < fTree.size(); ++i)
        fTree[i] = int(i);
    // The tree is implicit in the order of fTree: the middle element of each range is the node,
    // the left part its lower subtree and the right part its upper one.
    buildTree(0, int(fTree.size()), 0);
}

void TGazetteer::buildTree(int begin, int end, int depth)
{
    if (end - begin <= 1)
        return;
    const int axis = depth % 3;
    // nth_element places the median along the current axis at mid, with nothing greater to its
    // left and nothing smaller to its right; the axis cycles x, y, z with depth.
    const int mid = begin + (end - begin) / 2;
    std::nth_element(
        fTree.begin() + begin, fTree.begin() + mid, fTree.begin() + end, [&](int a, int b) {
            return fXyz[size_t(a) * 3 + size_t(axis)] < fXyz[size_t(b) * 3 + size_t(axis)];
        });
    buildTree(begin, mid, depth + 1);
    buildTree(mid + 1, end, depth + 1);
}

void TGazetteer::nearestIn(int begin, int end, int depth, const double p[3], int &best,
                           double &bestDistance) const
{
    if (begin >= end)
        return;
    const int mid = begin + (end - begin) / 2;
    const int index = fTree[size_t(mid)];
    const float *q = &fXyz[size_t(index) * 3];
    const double dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
    const double d = dx * dx + dy * dy + dz * dz;
    // Squared chord distance is compared directly, so no square root is needed.
    if (d < bestDistance) {
        bestDistance = d;
        best = index;
    }
    const int axis = depth % 3;
    const double diff = p[axis] - q[axis];
    const bool leftFirst = diff < 0;
    nearestIn(leftFirst ? begin : mid + 1, leftFirst ? mid : end, depth + 1, p, best, bestDistance);
    // The far side can hold a closer place only when the splitting plane is nearer than the best
    // distance so far.
    if (diff * diff < bestDistance)
        nearestIn(leftFirst ? mid + 1 : begin, leftFirst ? end : mid, depth + 1, p, best,
                  bestDistance);
}

int TGazetteer::nearest(double lat, double lng) const
{
    if (fPlaces.empty())
        return -1;
    double p[3];
    unitVector(lat, lng, p);
    int best = -1;
    // Squared chords between unit vectors are at most 4, so the first node visited always becomes
    // the best.
    double bestDistance = 1e9;
    nearestIn(0, int(fTree.size()), 0, p, best, bestDistance);
    return best;
}

QString TGazetteer::provinceOf(int index) const
{
    // A division without a seat gives -1 and so an empty province.
    const int seat = fSeats.value(adminKey(fPlaces[size_t(index)]), -1);
    return seat < 0 ? QString() : fPlaces[size_t(seat)].name;
}

QString TGazetteer::addressOf(int index) const
{
    const TPlace &pl = fPlaces[size_t(index)];
    QStringList parts{pl.name};
    const QString province = provinceOf(index);
    // Left out when the place is its province's namesake, so a seat gives "Konya, Türkiye" rather
    // than "Konya, Konya, Türkiye".
    if (!province.isEmpty() && foldName(province) != foldName(pl.name))
        parts << province;
    parts << countryNameTurkish(pl.country);
    return parts.join(QStringLiteral(", "));
}

bool TGazetteer::phraseMatches(const QString &phrase, const TPlace &place) const
{
    // A phrase naming the place's country, in either language or as a code, is the first check.
    if (countryCodeForName(phrase) == place.country)
        return true;
    const auto provinces = fProvinces.constFind(phrase);
    if (provinces != fProvinces.cend() && provinces->contains(adminKey(place)))
        return true;
    // A district or quarter: another place of that name in the same province.
    auto range
        = std::equal_range(fNames.begin(), fNames.end(), Key{Key::headOf(phrase), phrase, 0});
    for (auto it = range.first; it != range.second; ++it) {
        const TPlace &other = fPlaces[size_t(it->place)];
        if (other.country == place.country && other.admin1 == place.admin1)
            return true;
    }
    return false;
}

bool TGazetteer::qualifiersMatch(const QStringList &words, int from, const TPlace &place) const
{
    if (from >= words.size())
        return true;
    // Tries the longest phrase first, up to four words, then recurses on what is left, so every
    // remaining word must be covered. With words ["eregli", "konya"] and from 1, "konya" must
    // match the place.
    for (int to = std::min<int>(int(words.size()), from + 4); to > from; --to) {
        const QString phrase = words.mid(from, to - from).join(u' ');
        if (phraseMatches(phrase, place) && qualifiersMatch(words, to, place))
            return true;
    }
    return false;
}

void TGazetteer::collect(const QString &name, const QStringList &words, int from,
                         QStringView preferCountry, bool prefix, std::vector<Candidate> &out) const
{
    // lower_bound lands on the first key not below name, so exact matches come first. In prefix
    // mode, keys that start with name follow in one run, and the loop stops at the first key that
    // is neither.
    auto it = std::lower_bound(fNames.begin(), fNames.end(), Key{Key::headOf(name), name, 0});
    for (; it != fNames.end(); ++it) {
        const bool exact = it->key == name;
        if (!exact && (!prefix || !it->key.startsWith(name)))
            break;
        const TPlace &pl = fPlaces[size_t(it->place)];
        if (!qualifiersMatch(words, from, pl))
            continue;
        // A worked score: an exact match with population 1,000,000, two words and name length 1
        // gives 6 + 100 + 20 + 1 = 127, before the country and seat bonuses.
        double score = std::log10(double(pl.population) + 1.0);
        score += exact ? 100 : 0;
        score += 20.0 * (words.size() - from); // every qualifier that held
        score += from * 1.0;                   // longer names before shorter ones
        if (!preferCountry.isEmpty() && pl.country.compare(preferCountry, Qt::CaseInsensitive) == 0)
            score += 5;
        if (pl.featureCode == QLatin1String("PPLC") || pl.featureCode == QLatin1String("PPLA"))
            score += 1;
        out.push_back({it->place, score});
    }
}

QVector<TGeocodeResult> TGazetteer::search(QStringView query, QStringView preferCountry,
                                           int limit) const
{
    QVector<TGeocodeResult> results;
    const QString folded = foldName(query);
    if (folded.isEmpty() || fPlaces.empty())
        return results;
    const QStringList words = folded.split(u' ', Qt::SkipEmptyParts);
    std::vector<Candidate> candidates;
    // With a comma, the text before it is the name and every word after it must act as a
    // qualifier. Without one, each leading run of words is tried as the name, longest first.
    const qsizetype comma = query.indexOf(u',');
    if (comma >= 0) {
        const QString name = foldName(query.left(comma));
        const int from = int(name.split(u' ', Qt::SkipEmptyParts).size());
        collect(name, words, from, preferCountry, false, candidates);
    } else {
        for (int k = int(words.size()); k >= 1; --k)
            collect(words.mid(0, k).join(u' '), words, k, preferCountry, false, candidates);
    }
    // The prefix search runs only when nothing else matched and there is no comma; it takes all
    // the words together as the name.
    if (candidates.empty() && comma < 0)
        collect(folded, words, int(words.size()), preferCountry, true, candidates);

    // stable_sort keeps the order of collection between equal scores.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.score > b.score; });
    QVector<int> seen;
    for (const Candidate &c : candidates) {
        // A place reached through several ways of splitting the name is listed once, at its
        // highest score.
        if (seen.contains(c.place))
            continue;
        seen.append(c.place);
        const TPlace &pl = fPlaces[size_t(c.place)];
        results.append({pl.lat, pl.lng, addressOf(c.place), pl.country, 4});
        if (results.size() >= limit)
            break;
    }
    if (results.isEmpty()) {
        // A country on its own: its capital's position at country accuracy.
        const QString code = countryCodeForName(query.trimmed());
        const int capital = fCapitals.value(code, -1);
        if (capital >= 0) {
            const TPlace &pl = fPlaces[size_t(capital)];
            results.append({pl.lat, pl.lng, countryNameTurkish(code), code, 1});
        }
    }
    return results;
}

} // namespace GeoServices
