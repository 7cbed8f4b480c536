// The map component's route optimiser on the recording host, with a fake page that geocodes
// from a table and reports matrices: stops resolved from the last to the first, unresolvable
// stops dropped from the caller's list, the statement sequence, the algorithm chosen by the
// number of stops, the totals, the progress and error callbacks, and page failures.
#include "map/TGMFunctions.h"
#include "map/TGMWaits.h"
#include "map/TGoMaps.h"
#include "map/routing/TWayPointsList.h"
#include "tests/support/FakeScriptHost.h"
#include "tests/support/QtPrinters.h"

#include <QLocale>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using Matrix = std::vector<std::vector<int>>;

class RouteOptimiser : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLatin1String(GetParam())));
        TGMWaits::SetMaxWaitMs(100);
        host = new FakeScriptHost;
        maps = std::make_unique<TGoMaps>(nullptr, host);
        TGoMaps::MapReady = true;
        QObject::connect(maps.get(), &TGoMaps::OnTSPProgressLoad, maps.get(),
                         [this](QObject *, int p) { progress.push_back(p); });
        QObject::connect(maps.get(), &TGoMaps::OnTSPError, maps.get(),
                         [this](QObject *, int e) { errors.push_back(e); });
        host->onStatement = [this](const QString &s) { page(s); };
    }
    void TearDown() override
    {
        TGoMaps::MapReady = false;
        TGMWaits::SetMaxWaitMs(30000);
        QLocale::setDefault(QLocale::c());
    }

    // The page: geocodes from `places`, counts the added points and reports the matrices.
    void page(const QString &s)
    {
        const auto report = [this](const char *a, const QString &p1, const QString &p2 = {},
                                   const QString &p3 = {}, const QString &p4 = {}) {
            maps->DecodeJScript("tsp", a, p1, p2, p3, p4);
        };
        if (silent)
            return;
        if (s.startsWith(QLatin1String("TPSGetLatLon(\""))) {
            geocoded << s.mid(14, s.size() - 17);
            QString address = geocoded.last();
            address.replace(QLatin1String("\\\""), QLatin1String("\"")); // written as \"
            if (places.contains(address))
                report("latlng", "1", address, HostNumberText(places[address].first),
                       HostNumberText(places[address].second));
            else
                report("latlng", "0", address);
        } else if (s == QLatin1String("resetTSPWayPoints();")) {
            added = 0;
        } else if (s.startsWith(QLatin1String("TSPAddWayPoint("))) {
            ++added;
        } else if (s == QLatin1String("TPSGetDataFromGoogle();")) {
            if (googleError)
                report("error", QString::number(googleError));
            else
                report("load", "finishgoogle");
        } else if (s == QLatin1String("TPSGetDataFromWB();")) {
            if (added == 0) {
                report("error", "1000");
                return;
            }
            for (int i = 0; i < added; ++i)
                for (int j = 0; j < added; ++j) {
                    report("load", "duration", QString::number(durations[i][j]), QString::number(i),
                           QString::number(j));
                    report("load", "distance", QString::number(distances[i][j]), QString::number(i),
                           QString::number(j));
                }
            report("load", "finishwb");
        }
    }

    // Stops "S0", "S1", … as coordinates (latitude = index), with both matrices.
    TWayPointsList CoordinateStops(int n)
    {
        TWayPointsList stops;
        for (int i = 0; i < n; ++i)
            stops.AddCoordinates(i, 30.5);
        return stops;
    }
    static QStringList Texts(const std::vector<int> &path)
    {
        QStringList out;
        for (int i : path)
            out << TWayPointsList::CoordinatesText(i, 30.5);
        return out;
    }

    FakeScriptHost *host = nullptr;
    std::unique_ptr<TGoMaps> maps;
    QMap<QString, QPair<double, double>> places{{"Konya", {37.8715, 32.4846}},
                                                {"Kayseri", {38.7205, 35.4826}},
                                                {"Niğde \"Merkez\"", {37.9667, 34.6833}}};
    Matrix distances, durations;
    QStringList geocoded;
    int added = 0;
    int googleError = 0;
    bool silent = false;
    std::vector<int> progress, errors;
};

TEST_P(RouteOptimiser, StopsAreResolvedFromTheLastAndSentInTheirOrder)
{
    distances = durations = Matrix(3, std::vector<int>(3, 1));
    TWayPointsList stops;
    stops.AddAddress("Konya");
    stops.AddCoordinates(38.5, 35.25);
    stops.AddAddress("Niğde \"Merkez\"");
    const TTSP r = maps->TSPSolver(stops, tmWalking, true, tsDistance, false);
    EXPECT_FALSE(r.Error);
    EXPECT_EQ(geocoded, (QStringList{"Niğde \\\"Merkez\\\"", "Konya"}));
    EXPECT_EQ(
        host->statements,
        (QStringList{"TPSGetLatLon(\"Niğde \\\"Merkez\\\"\");", "TPSGetLatLon(\"Konya\");",
                     "resetTSPWayPoints();", "resetTSPArray();", "resetTSPVar()",
                     "travelMode = G_TRAVEL_MODE_WALKING;", "avoidHighways = true;",
                     "TSPAddWayPoint(37.8715,32.4846);", "TSPAddWayPoint(38.5,35.25);",
                     "TSPAddWayPoint(37.9667,34.6833);", "TSPUpdateMatrix();",
                     "TSPPrepareDirections();", "TPSGetDataFromGoogle();", "TPSGetDataFromWB();"}));
    EXPECT_EQ(progress, (std::vector<int>{1, 100}));
    EXPECT_TRUE(errors.empty());
}

TEST_P(RouteOptimiser, DrivingWithoutAvoidingHighways)
{
    distances = durations = Matrix(3, std::vector<int>(3, 1));
    TWayPointsList stops = CoordinateStops(3);
    maps->TSPSolver(stops, tmDriving, false, tsDistance, true);
    EXPECT_TRUE(host->statements.contains("travelMode = G_TRAVEL_MODE_DRIVING;"));
    EXPECT_TRUE(host->statements.contains("avoidHighways = false;"));
}

// A hand-checked four-stop round trip whose best order differs by distance and by time.
TEST_P(RouteOptimiser, OrdersByTheChosenCostAndSumsBothAlongTheTrip)
{
    distances = {{0, 10, 16, 20}, {10, 0, 35, 25}, {15, 35, 0, 30}, {20, 25, 30, 0}};
    durations = distances;
    durations[0][2] = 14;
    const struct
    {
        TTSPMode mode;
        std::vector<int> order;
        int distance, duration;
    } rows[] = {{tsDistance, {0, 1, 3, 2, 0}, 80, 80}, {tsDuration, {0, 2, 3, 1, 0}, 81, 79}};
    for (const auto &row : rows) {
        SCOPED_TRACE(int(row.mode));
        TWayPointsList stops = CoordinateStops(4);
        const TTSP r = maps->TSPSolver(stops, tmDriving, false, row.mode, true);
        ASSERT_FALSE(r.Error);
        EXPECT_EQ(r.WayPoints, Texts(row.order));
        EXPECT_EQ(r.Distance, row.distance);
        EXPECT_EQ(r.Duration, row.duration);
        EXPECT_EQ(stops.GetCount(), 4);
    }
}

// Up to five stops the exhaustive search runs, from six the exact method: both find the
// cheapest trip on matrices that break the triangle inequality.
TEST_P(RouteOptimiser, AlgorithmFollowsTheNumberOfStops)
{
    const struct
    {
        Matrix matrix;
        std::vector<int> order;
        int cost;
    } rows[] = {
        {{{0, 2, 3, 1, 3},
          {50, 0, 2, 3, 3},
          {50, 50, 0, 1, 50},
          {2, 50, 50, 0, 2},
          {3, 3, 1, 50, 0}},
         {0, 1, 4, 2, 3, 0},
         9}, // pruning as if the triangle inequality held gave 0 1 2 3 4 0 at 10
        {{{0, 1, 2, 50, 3, 50},
          {1, 0, 50, 1, 3, 50},
          {2, 2, 0, 2, 1, 2},
          {2, 50, 3, 0, 3, 50},
          {3, 1, 50, 2, 0, 2},
          {50, 1, 50, 3, 2, 0}},
         {0, 2, 4, 5, 1, 3, 0},
         9}, // the exhaustive search would give 12
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.matrix.size());
        distances = durations = row.matrix;
        TWayPointsList stops = CoordinateStops(int(row.matrix.size()));
        const TTSP r = maps->TSPSolver(stops, tmDriving, false, tsDistance, true);
        ASSERT_FALSE(r.Error);
        EXPECT_EQ(r.WayPoints, Texts(row.order));
        EXPECT_EQ(r.Distance, row.cost);
    }
}

// 15 stops (exact method) and 16 (ant colony) one-way along a line, stops given out of
// order: the trip runs from the first stop to the last in order of position.
TEST_P(RouteOptimiser, LongerTripsFromFirstToLastStop)
{
    for (int n : {15, 16}) {
        SCOPED_TRACE(n);
        // Stop i stands at x[i]; the first is leftmost and the last rightmost.
        std::vector<int> x(n);
        for (int i = 0; i < n; ++i)
            x[i] = i == 0 ? 0 : i == n - 1 ? 1000 : 1 + (i * 3) % (n - 2) * 10;
        distances = Matrix(n, std::vector<int>(n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                distances[i][j] = std::abs(x[i] - x[j]);
        durations = distances;
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return x[a] < x[b]; });
        TWayPointsList stops = CoordinateStops(n);
        const TTSP r = maps->TSPSolver(stops, tmDriving, false, tsDistance, false);
        ASSERT_FALSE(r.Error);
        EXPECT_EQ(r.WayPoints, Texts(order));
        EXPECT_EQ(r.Distance, 1000);
    }
}

TEST_P(RouteOptimiser, UnresolvableAddressesLeaveTheCallersList)
{
    distances = durations = {{0, 5, 9}, {5, 0, 4}, {9, 4, 0}};
    TWayPointsList stops;
    stops.AddAddress("Konya");
    stops.AddAddress("Yokyer");
    stops.AddAddress("Kayseri");
    stops.AddCoordinates(38, 34);
    const TTSP r = maps->TSPSolver(stops, tmDriving, false, tsDistance, false);
    ASSERT_FALSE(r.Error);
    ASSERT_EQ(stops.GetCount(), 3);
    EXPECT_EQ(stops.GetWayPoint(1), QStringLiteral("Kayseri"));
    EXPECT_EQ(r.WayPoints,
              (QStringList{"Konya", "Kayseri", TWayPointsList::CoordinatesText(38, 34)}));
    EXPECT_EQ(r.Distance, 9);
    EXPECT_EQ(added, 3);
}

TEST_P(RouteOptimiser, FewerThanThreeStops)
{
    // Fewer than three given: error 0, nothing reaches the page.
    TWayPointsList two = CoordinateStops(2);
    TTSP r = maps->TSPSolver(two, tmDriving, false, tsDistance, true);
    EXPECT_TRUE(r.Error);
    EXPECT_TRUE(r.WayPoints.isEmpty());
    EXPECT_EQ(errors, (std::vector<int>{0}));
    EXPECT_EQ(progress, (std::vector<int>{1}));
    EXPECT_TRUE(host->statements.isEmpty());

    // Fewer than three left after resolving: no order, but the call completes.
    errors.clear();
    progress.clear();
    distances = durations = {{0, 1}, {1, 0}};
    TWayPointsList three;
    three.AddAddress("Konya");
    three.AddAddress("Yokyer");
    three.AddAddress("Kayseri");
    r = maps->TSPSolver(three, tmDriving, false, tsDistance, true);
    EXPECT_TRUE(r.Error);
    EXPECT_TRUE(r.WayPoints.isEmpty());
    EXPECT_EQ(three.GetCount(), 2);
    EXPECT_EQ(progress, (std::vector<int>{1, 100}));
    EXPECT_TRUE(errors.empty());
}

TEST_P(RouteOptimiser, PageFailuresEndTheCallWithAnError)
{
    // The directions service fails while the matrices are collected.
    googleError = 604;
    distances = durations = Matrix(3, std::vector<int>(3, 1));
    TWayPointsList stops = CoordinateStops(3);
    TTSP r = maps->TSPSolver(stops, tmDriving, false, tsDistance, true);
    EXPECT_TRUE(r.Error);
    EXPECT_EQ(errors, (std::vector<int>{604}));
    EXPECT_EQ(progress, (std::vector<int>{1}));
    EXPECT_FALSE(host->statements.contains("TPSGetDataFromWB();"));
    EXPECT_TRUE(maps->TSPDistances.isEmpty());

    // No stop could be resolved: the page reports that it has no points.
    googleError = 0;
    errors.clear();
    host->statements.clear();
    TWayPointsList unknown;
    for (const char *a : {"Yokyer", "Hiçyer", "Bilinmez"})
        unknown.AddAddress(a);
    r = maps->TSPSolver(unknown, tmDriving, false, tsDistance, true);
    EXPECT_TRUE(r.Error);
    EXPECT_EQ(errors, (std::vector<int>{1000}));
    EXPECT_FALSE(host->statements.contains("TPSGetDataFromGoogle();"));
}

TEST_P(RouteOptimiser, SilentPageEndsTheCallWithinTheWaitBound)
{
    silent = true;
    TWayPointsList stops;
    stops.AddAddress("Konya");
    stops.AddAddress("Kayseri");
    stops.AddAddress("Niğde");
    const TTSP r = maps->TSPSolver(stops, tmDriving, false, tsDistance, true);
    EXPECT_TRUE(r.Error);
    // A stop the page never answered for is not treated as unresolvable.
    EXPECT_EQ(stops.GetCount(), 3);
    EXPECT_EQ(host->statements, QStringList{"TPSGetLatLon(\"Niğde\");"});
}

TEST_P(RouteOptimiser, MapNotReadyRunsNoStatement)
{
    TGoMaps::MapReady = false;
    TWayPointsList stops = CoordinateStops(3);
    EXPECT_TRUE(maps->TSPSolver(stops, tmDriving, false, tsDistance, true).Error);
    EXPECT_TRUE(host->statements.isEmpty());
}

// Stop texts never reach the page as script: addresses are quoted literals, and a
// coordinate stop whose text is not two numbers is dropped like an unknown address.
class HostileStops : public TWayPointsList
{
public:
    QString GetWayPoint(int idx) const override
    {
        return idx == 1 ? QStringLiteral("1);alert(1);(2, 3") : TWayPointsList::GetWayPoint(idx);
    }
};

TEST_P(RouteOptimiser, StopTextsCannotBreakOutOfTheirStatements)
{
    distances = durations = Matrix(3, std::vector<int>(3, 1));
    HostileStops stops;
    stops.AddCoordinates(1, 2);
    stops.AddCoordinates(3, 4);
    stops.AddAddress("a\\\");alert(1);//\r\nb");
    stops.AddCoordinates(5, 6);
    maps->TSPSolver(stops, tmDriving, false, tsDistance, false);
    EXPECT_EQ(host->statements.first(),
              QStringLiteral("TPSGetLatLon(\"a\\\\\\\");alert(1);//\\r\\nb\");"));
    for (const QString &s : std::as_const(host->statements))
        EXPECT_FALSE(s.contains(QLatin1String("alert")) && !s.startsWith("TPSGetLatLon(\""))
            << s.toStdString();
    EXPECT_EQ(stops.GetCount(), 2); // the hostile coordinate stop and the unknown address
}

INSTANTIATE_TEST_SUITE_P(Separators, RouteOptimiser, ::testing::Values("C", "tr_TR"));

} // namespace
