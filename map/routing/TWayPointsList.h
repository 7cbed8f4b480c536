// The stops handed to the route optimiser: each stop is a text with a type code, "A" for an
// address in the caller's words and "C" for coordinates written as "latitude, longitude".
#pragma once

#include <QString>
#include <QStringList>

class TWayPointsList
{
public:
    TWayPointsList() = default;
    virtual ~TWayPointsList() = default;

    int GetCount() const { return int(fPointList.size()); }
    void Clear();

    void AddAddress(const QString &address);
    // Appends "latitude, longitude", each number in the page script's number form.
    void AddCoordinates(double latitude, double longitude);
    // Inserts before position idx (0 .. count); throws std::out_of_range otherwise.
    void InsertAddress(int idx, const QString &address);
    void InsertCoordinates(int idx, double latitude, double longitude);
    // Removes the stop at idx; throws std::out_of_range when there is none.
    void Delete(int idx);

    // The stop text and its type code ("A" or "C"); throw std::out_of_range for a bad idx.
    virtual QString GetWayPoint(int idx) const;
    virtual QString GetWayPointType(int idx) const;

    // The coordinate text of a stop: "latitude, longitude".
    static QString CoordinatesText(double latitude, double longitude);

private:
    void insert(int idx, const QString &point, const QString &type);
    void check(int idx, int count) const;

    QStringList fPointList;
    QStringList fTypeList;
};
