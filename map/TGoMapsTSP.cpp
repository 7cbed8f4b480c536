// The map component's route optimiser: the stops are resolved to coordinates through the
// page (from the last to the first), the page collects the road distance and travel time
// between every ordered pair of them, and the solver orders them by the chosen cost.
#include "map/TGoMaps.h"

#include "map/TGMFunctions.h"
#include "map/TGMWaits.h"
#include "map/routing/TTSPSolver.h"
#include "map/routing/TWayPointsList.h"

#include <QLocale>

namespace {

// Coordinates of a "C" stop, "latitude, longitude" with "." decimals, rewritten by the
// page number format; empty when the text is not two numbers, so that no stop text can
// reach the page as script.
QString CoordinateEntry(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return {};
    bool okLat = false;
    bool okLng = false;
    const double latitude = QLocale::c().toDouble(parts.at(0).trimmed(), &okLat);
    const double longitude = QLocale::c().toDouble(parts.at(1).trimmed(), &okLng);
    if (!okLat || !okLng)
        return {};
    return FloatToJS(latitude) + QLatin1Char(',') + FloatToJS(longitude);
}

// The top-left n x n of a matrix the page reported; entries it did not report are 0.
TTSPDataArray Square(const QVector<QVector<int>> &matrix, int n)
{
    TTSPDataArray out(size_t(n), std::vector<qint32>(size_t(n), 0));
    for (int i = 0; i < n && i < matrix.size(); ++i)
        for (int j = 0; j < n && j < matrix.at(i).size(); ++j)
            out[size_t(i)][size_t(j)] = matrix.at(i).at(j);
    return out;
}

int Entry(const QVector<QVector<int>> &matrix, int row, int column)
{
    return row < matrix.size() && column < matrix.at(row).size() ? matrix.at(row).at(column) : 0;
}

} // namespace

TTSP TGoMaps::TSPSolver(TWayPointsList &WayPoints, TTravelMode TravelMode, bool AvoidHighways,
                        TTSPMode Mode, bool RoundTrip)
{
    TTSP result;
    if (!IsRunTime)
        return result;
    emit OnTSPProgressLoad(this, 1);
    if (WayPoints.GetCount() < 3) {
        emit OnTSPError(this, 0);
        return result;
    }
    // Nothing can answer without a page; no statement is written.
    if (!IsMapReady())
        return result;

    const int count = WayPoints.GetCount();
    TSPDistances = QVector<QVector<int>>(count, QVector<int>(count, 0));
    TSPDurations = TSPDistances;
    // The page's answer: 1 answered, 0 failed, -1 no answer within the wait's bound.
    auto answer = [this] {
        TGMWaits::WaitUntil([this] { return ReturnTSPStatus >= 0; });
        return ReturnTSPStatus;
    };
    // The matrices exist only during the call, also when a statement throws.
    struct TRelease
    {
        TGoMaps *map;
        void operator()() const
        {
            map->TSPDistances.clear();
            map->TSPDurations.clear();
        }
        ~TRelease() { (*this)(); }
    } release{this};

    // From the last stop to the first, so that deleting one keeps the others' positions.
    QStringList work;
    for (int i = count - 1; i >= 0; --i) {
        const QString point = WayPoints.GetWayPoint(i);
        QString entry;
        if (WayPoints.GetWayPointType(i) == QLatin1String("A")) {
            ReturnTSPStatus = -1;
            ExecJScript(QStringLiteral("TPSGetLatLon(\"") + QuotedTextToJS(point)
                        + QStringLiteral("\");"));
            const int status = answer();
            if (status < 0) // no answer: the caller's stops are not dropped for that
                return result;
            if (status == 1)
                entry = FloatToJS(ReturnTSPLatLon.Latitude) + QLatin1Char(',')
                        + FloatToJS(ReturnTSPLatLon.Longitude);
        } else {
            entry = CoordinateEntry(point);
        }
        if (entry.isEmpty())
            WayPoints.Delete(i);
        else
            work.prepend(entry);
    }

    ExecJScript(QStringLiteral("resetTSPWayPoints();"));
    ExecJScript(QStringLiteral("resetTSPArray();"));
    ExecJScript(QStringLiteral("resetTSPVar()"));
    ExecJScript(TravelMode == tmWalking ? QStringLiteral("travelMode = G_TRAVEL_MODE_WALKING;")
                                        : QStringLiteral("travelMode = G_TRAVEL_MODE_DRIVING;"));
    ExecJScript(AvoidHighways ? QStringLiteral("avoidHighways = true;")
                              : QStringLiteral("avoidHighways = false;"));
    for (const QString &entry : std::as_const(work))
        ExecJScript(QStringLiteral("TSPAddWayPoint(") + entry + QStringLiteral(");"));
    ExecJScript(QStringLiteral("TSPUpdateMatrix();"));
    ExecJScript(QStringLiteral("TSPPrepareDirections();"));

    if (!work.isEmpty()) {
        ReturnTSPStatus = -1;
        ExecJScript(QStringLiteral("TPSGetDataFromGoogle();"));
        if (answer() != 1)
            return result;
    }
    ReturnTSPStatus = -1;
    ExecJScript(QStringLiteral("TPSGetDataFromWB();"));
    if (answer() != 1)
        return result;

    emit OnTSPMatrices(this);
    const int n = WayPoints.GetCount();
    TTSPSolver solver;
    solver.SetRoundTrip(RoundTrip);
    solver.SetDataArray(Square(Mode == tsDuration ? TSPDurations : TSPDistances, n));
    solver.SetLocations(n);
    solver.SetAlgorithm(TTSPSolver::AlgorithmFor(n));
    solver.Solve();
    const TTSPResultArray path = solver.GetResult();
    if (!path.empty()) {
        for (const qint32 index : path)
            result.WayPoints << WayPoints.GetWayPoint(index);
        for (size_t k = 1; k < path.size(); ++k) {
            result.Distance += Entry(TSPDistances, path[k - 1], path[k]);
            result.Duration += Entry(TSPDurations, path[k - 1], path[k]);
        }
        result.Error = false;
    }
    release();
    emit OnTSPProgressLoad(this, 100);
    return result;
}
