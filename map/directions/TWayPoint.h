// One delivered route point and the turn-by-turn steps of the leg that starts there.
// The host only reads them; the page's delivery fills them.
#pragma once

#include <QString>
#include <memory>
#include <vector>

struct TStep
{
    double Latitude = 0;
    double Longitude = 0;
    QString DescriptionHTML;
    QString DistanceHTML;
    // 1, 2, 3, … in delivery order over the whole route.
    int UniqueStepID = 0;
};

class TWayPoint
{
public:
    double Latitude = 0;
    double Longitude = 0;
    QString Address;
    // Texts of the leg that starts here; empty for the last point.
    QString RouteDistanceHTML;
    QString RouteDurationHTML;

    int Count() const { return int(fSteps.size()); }
    // Throws std::out_of_range "List index out of bounds (N)" for a bad index.
    const TStep &Steps(int index) const;
    void Add(const TStep &step) { fSteps.push_back(step); }
    void Clear() { fSteps.clear(); }

private:
    std::vector<TStep> fSteps;
};
