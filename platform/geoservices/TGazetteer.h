// The in-memory gazetteer of the embedded map service: the GeoNames places (a tab-separated
// "cities" dump), searched by folded name with province and country qualifiers, ranked by
// match and population, and a k-d tree for the nearest place to a point.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

namespace GeoServices {

struct TPlace
{
    QString name;
    double lat = 0;
    double lng = 0;
    QString country; // ISO code, "TR"
    QString admin1;  // first-order division code of the data, "71"
    QString featureCode;
    qint64 population = 0;
};

// One answer of the geocoder. Accuracy: 1 country, 2 province, 4 town.
struct TGeocodeResult
{
    double lat = 0;
    double lng = 0;
    QString address;
    QString countryCode;
    int accuracy = 0;
};

class TGazetteer
{
public:
    // Reads a GeoNames dump; false with a message naming the file when it cannot be read.
    bool load(const QString &fileName, QString *error = nullptr);
    // Builds from places given directly (tests, other sources).
    void setPlaces(std::vector<TPlace> places);

    int size() const { return int(fPlaces.size()); }
    const TPlace &place(int index) const { return fPlaces[index]; }

    // Best matches first for "place[, district][, province][, country]" in any of these
    // forms, with or without commas; places of preferCountry rank higher.
    QVector<TGeocodeResult> search(QStringView query, QStringView preferCountry = {},
                                   int limit = 5) const;
    // The place nearest to the point (great circle), -1 when there are no places.
    int nearest(double lat, double lng) const;
    // "Ereğli, Konya, Türkiye": the place, its province when named otherwise, the country.
    QString addressOf(int index) const;
    // The province's name: the name of the seat of the place's first-order division.
    QString provinceOf(int index) const;

private:
    // The first four UTF-16 units packed in an integer order the keys as the strings do
    // and settle most comparisons of the sort without reading the strings.
    struct Key
    {
        quint64 head;
        QString key;
        int place;
        static quint64 headOf(const QString &key);
        bool operator<(const Key &o) const { return head != o.head ? head < o.head : key < o.key; }
    };
    struct Candidate
    {
        int place;
        double score;
    };

    void buildIndexes();
    void buildPositions();
    void buildTree(int begin, int end, int depth);
    void nearestIn(int begin, int end, int depth, const double p[3], int &best,
                   double &bestDistance) const;
    bool qualifiersMatch(const QStringList &words, int from, const TPlace &place) const;
    bool phraseMatches(const QString &phrase, const TPlace &place) const;
    void collect(const QString &name, const QStringList &words, int from, QStringView preferCountry,
                 bool prefix, std::vector<Candidate> &out) const;

    std::vector<TPlace> fPlaces;
    std::vector<Key> fNames;                     // folded names, sorted
    QHash<QString, QVector<QString>> fProvinces; // folded province name -> "TR.71"
    QHash<QString, int> fSeats;                  // "TR.71" -> seat place
    QHash<QString, int> fCapitals;               // "TR" -> capital place
    std::vector<int> fTree;                      // place indexes in k-d tree order
    std::vector<float> fXyz;                     // unit vectors of the places
};

} // namespace GeoServices
