// A recording host for the direction tests: the base country, the status slot, the
// events in order, a hook that answers inside the status wait and a scripted optimiser.
#pragma once

#include "map/directions/TDirectionsHost.h"

#include <functional>
#include <vector>

class FakeDirectionsHost : public TDirectionsHost
{
public:
    QString Country;
    int Status = 0;
    int Waits = 0;
    std::vector<TDirectionEvent> Events;
    std::function<void()> OnWait;
    // The optimiser's answer and what it was asked.
    TTSP OptimiserResult;
    QStringList OptimiserStops;
    TTravelMode OptimiserTravelMode = tmDriving;
    bool OptimiserAvoidHighways = false;
    TTSPMode OptimiserMode = tsDistance;
    bool OptimiserRoundTrip = false;

    QString BaseCountryCode() const override { return Country; }
    void SetDirectionStatus(int status) override { Status = status; }
    int DirectionStatus() const override { return Status; }
    void WaitForDirectionStatus(int) override
    {
        ++Waits;
        if (OnWait)
            OnWait();
    }
    void RaiseDirectionEvent(const TDirectionEvent &event) override { Events.push_back(event); }
    TTSP RouteOptimiser(const TWayPointsList &waypoints, TTravelMode travelMode, bool avoidHighways,
                        TTSPMode mode, bool roundTrip) override
    {
        OptimiserStops.clear();
        for (int i = 0; i < waypoints.GetCount(); ++i)
            OptimiserStops << waypoints.GetWayPointType(i) + QLatin1Char(':')
                                  + waypoints.GetWayPoint(i);
        OptimiserTravelMode = travelMode;
        OptimiserAvoidHighways = avoidHighways;
        OptimiserMode = mode;
        OptimiserRoundTrip = roundTrip;
        return OptimiserResult;
    }

    std::vector<TDirectionEvent> EventsOf(TDirectionEventType type) const
    {
        std::vector<TDirectionEvent> out;
        for (const auto &e : Events)
            if (e.Type == type)
                out.push_back(e);
        return out;
    }
};
