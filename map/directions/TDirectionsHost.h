// What directions need from the map component beyond the overlay owner: the base
// country for the route locale, the direction status slot with its bounded wait, the
// direction events and the route optimiser.
#pragma once

#include "map/TGMTypes.h"
#include "map/routing/TWayPointsList.h"

#include <QString>

class TDirection;

// What the route optimiser minimises.
enum TTSPMode { tsDistance, tsDuration };

enum TDirectionEventType {
    deDirectionLoad,
    deDirectionError,
    deDirectionAddWayPoint,
    deDirectionAddStep,
    deDirectionMapBlowup
};

// One host event of a direction; the fields the event does not carry keep their defaults.
struct TDirectionEvent
{
    TDirectionEventType Type = deDirectionLoad;
    TDirection *Sender = nullptr;
    int Index = -1;
    int WayPointIndex = -1;
    int StepIndex = -1;
    QString Error;
};

class TDirectionsHost
{
public:
    virtual ~TDirectionsHost() = default;

    // The map settings' base country code (empty for none).
    virtual QString BaseCountryCode() const = 0;
    // The map component's direction status (-1 while a request or query is pending).
    virtual void SetDirectionStatus(int status) = 0;
    virtual int DirectionStatus() const = 0;
    // Dispatches messages until the status is no longer -1 or `limitMs` has passed.
    virtual void WaitForDirectionStatus(int limitMs) = 0;
    virtual void RaiseDirectionEvent(const TDirectionEvent &event) = 0;
    // The component's route optimiser over `waypoints`.
    virtual TTSP RouteOptimiser(const TWayPointsList &waypoints, TTravelMode travelMode,
                                bool avoidHighways, TTSPMode mode, bool roundTrip)
        = 0;
};
