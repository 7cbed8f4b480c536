// The route optimiser: the exact methods against each other and against trying every order,
// the ant colony against the optimum on random and TSPLIB instances, and the solve protocol
// (callbacks, the empty result, settings during a solve).
#include "map/routing/TTSPSolver.h"
#include "tests/map/routing/TspInstances.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

using namespace TspInstances;

namespace {

// Holds the result path and the BestTrip cost of one solve.
struct Outcome
{
    TTSPResultArray path;
    double cost;
};

// Runs one solve on a fresh solver, so no earlier solve can affect the outcome. The data array,
// stop count, algorithm, trip kind and seed are set, and only then is Solve called. The seed
// defaults to 1.
Outcome solve(const TTSPDataArray &costs, TTSPAlgorithm algorithm, bool roundTrip, quint32 seed = 1)
{
    TTSPSolver solver;
    solver.SetDataArray(costs);
    solver.SetLocations(int(costs.size()));
    solver.SetAlgorithm(algorithm);
    solver.SetRoundTrip(roundTrip);
    solver.SetRandomSeed(seed);
    solver.Solve();
    return {solver.GetResult(), solver.BestTrip()};
}

// Gives a readable name for SCOPED_TRACE. The return after the switch covers any value outside the
// three listed.
const char *algorithmName(TTSPAlgorithm algorithm)
{
    switch (algorithm) {
    case tsBruteForce:
        return "brute force";
    case tsDynamic:
        return "dynamic";
    case tsAntColonyK2:
        return "ant colony";
    }
    return "?";
}

// Every algorithm under test, for loops that must hold for all three.
const TTSPAlgorithm kAll[] = {tsBruteForce, tsDynamic, tsAntColonyK2};

} // namespace

// A round trip lists stop 0 at both ends, and a one-way trip ends at the last stop, n - 1. Round
// trip by the cheap direction: 1 + 1 + 1, plus costs[3][0] = 1, gives 4. The other direction costs
// 3 + 3 + 3 + 3 = 12.
TEST(TTSPSolver, HandCheckedAsymmetricFourStops)
{
    // Going round 0 -> 1 -> 2 -> 3 costs 1 a leg, the other way round 3 a leg, diagonals 2.
    const TTSPDataArray costs = {
        {0, 1, 2, 3},
        {3, 0, 1, 2},
        {2, 3, 0, 1},
        {1, 2, 3, 0},
    };
    for (const TTSPAlgorithm algorithm : kAll) {
        SCOPED_TRACE(algorithmName(algorithm));
        const Outcome round = solve(costs, algorithm, true);
        EXPECT_EQ(round.path, (TTSPResultArray{0, 1, 2, 3, 0}));
        EXPECT_EQ(round.cost, 4);
        // One-way to stop 3: 0 -> 1 -> 2 -> 3 (3) beats 0 -> 2 -> 1 -> 3 (7).
        const Outcome oneWay = solve(costs, algorithm, false);
        EXPECT_EQ(oneWay.path, (TTSPResultArray{0, 1, 2, 3}));
        EXPECT_EQ(oneWay.cost, 3);
    }
}

// Fixed seeds make the random matrices the same on every run. n stays at 9 or below, so trying
// every order is at most 8! = 40320 paths.
TEST(TTSPSolver, ExactMethodsMatchEveryOrderOnMetricMatrices)
{
    std::mt19937 random(20261215);
    for (int n = 3; n <= 9; ++n) {
        for (const bool asymmetric : {false, true}) {
            for (int sample = 0; sample < 3; ++sample) {
                const TTSPDataArray costs
                    = asymmetric ? randomAsymmetric(n, random) : randomEuclidean(n, random);
                for (const bool roundTrip : {true, false}) {
                    SCOPED_TRACE(testing::Message() << "n=" << n << " asymmetric=" << asymmetric
                                                    << " roundTrip=" << roundTrip);
                    const qint64 optimum = exhaustiveOptimum(costs, roundTrip);
                    for (const TTSPAlgorithm algorithm : {tsBruteForce, tsDynamic}) {
                        const Outcome outcome = solve(costs, algorithm, roundTrip);
                        SCOPED_TRACE(algorithmName(algorithm));
                        ASSERT_TRUE(isValidTrip(outcome.path, n, roundTrip));
                        EXPECT_EQ(outcome.cost, optimum);
                        // The path is costed again apart from the solver, so the reported cost and
                        // the returned order must agree.
                        EXPECT_EQ(pathCost(costs, outcome.path), optimum);
                    }
                }
            }
        }
    }
}

// Round trip 0-2-3-1-0 costs 1 + 1 + 2 + 2 = 6. One-way 0-2-1-3 costs 1 + 2 + 1 = 4.
TEST(TTSPSolver, ExactMethodsFindTheOptimumWithoutTheTriangleInequality)
{
    // One-way streets and penalties: going back from 3 to 0 directly costs more than via 1.
    const TTSPDataArray detour = {
        {0, 3, 1, 5},
        {2, 0, 2, 1},
        {1, 2, 0, 1},
        {5, 2, 2, 0},
    };
    // A leg the directions service could not measure, where a finite trip still exists.
    constexpr qint32 kUnmeasured = std::numeric_limits<qint32>::max();
    // With kUnmeasured as qint32 max, pathCost adds in 64 bits, so the references do not overflow
    // on it. One-way 0-2-1-3 costs 2 + 3 + 5 = 10. The round trip 0-1-3-2-0 costs 4 + 5 + 6 + 2 =
    // 17.
    const TTSPDataArray unmeasured = {
        {0, 4, 2, kUnmeasured},
        {5, 0, 3, 5},
        {2, 3, 0, 6},
        {kUnmeasured, 5, 6, 0},
    };
    struct Case
    {
        const char *name;
        TTSPDataArray costs;
        bool roundTrip;
        TTSPResultArray path;
        double cost;
    };
    const Case cases[] = {
        {"detour, round trip", detour, true, {0, 2, 3, 1, 0}, 6},
        {"detour, one-way", detour, false, {0, 2, 1, 3}, 4},
        {"unmeasured leg, one-way", unmeasured, false, {0, 2, 1, 3}, 10},
        {"unmeasured leg, round trip", unmeasured, true, {0, 1, 3, 2, 0}, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected cost is first checked against every order, so a wrong table entry fails
        // here, apart from any solver fault.
        ASSERT_EQ(exhaustiveOptimum(c.costs, c.roundTrip), qint64(c.cost));
        for (const TTSPAlgorithm algorithm : {tsBruteForce, tsDynamic}) {
            SCOPED_TRACE(algorithmName(algorithm));
            const Outcome outcome = solve(c.costs, algorithm, c.roundTrip);
            EXPECT_EQ(outcome.path, c.path);
            EXPECT_EQ(outcome.cost, c.cost);
        }
    }

    // Random legs with no order among them, some free and some unmeasured; the subset
    // reference is checked against every order here as well.
    std::mt19937 random(2026);
    // Legs may be zero and follow no triangle inequality, and about one in ten is unmeasured.
    std::uniform_int_distribution<qint32> leg(0, 1000);
    std::bernoulli_distribution unmeasuredLeg(0.1);
    for (int n = 3; n <= 8; ++n) {
        for (int sample = 0; sample < 4; ++sample) {
            TTSPDataArray costs(size_t(n), std::vector<qint32>(size_t(n), 0));
            for (size_t i = 0; i < size_t(n); ++i)
                for (size_t j = 0; j < size_t(n); ++j)
                    if (i != j)
                        costs[i][j] = unmeasuredLeg(random) ? kUnmeasured : leg(random);
            for (const bool roundTrip : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "n=" << n << " sample=" << sample << " roundTrip=" << roundTrip);
                const qint64 optimum = exhaustiveOptimum(costs, roundTrip);
                // heldKarpOptimum is the reference used for larger instances, so it is checked
                // here against every order.
                EXPECT_EQ(heldKarpOptimum(costs, roundTrip), optimum);
                for (const TTSPAlgorithm algorithm : {tsBruteForce, tsDynamic}) {
                    SCOPED_TRACE(algorithmName(algorithm));
                    const Outcome outcome = solve(costs, algorithm, roundTrip);
                    // When every trip costs at least kNoTrip, the solver must return an empty
                    // path. Only that is checked for those cases.
                    if (double(optimum) >= TTSPSolver::kNoTrip) {
                        EXPECT_TRUE(outcome.path.empty());
                        continue;
                    }
                    ASSERT_TRUE(isValidTrip(outcome.path, n, roundTrip));
                    EXPECT_EQ(outcome.cost, double(optimum));
                    EXPECT_EQ(pathCost(costs, outcome.path), optimum);
                }
            }
        }
    }
}

// Above nine stops no exhaustive reference is run; brute force and the dynamic method are checked
// against each other.
TEST(TTSPSolver, ExactMethodsAgreeUpToFifteenStops)
{
    std::mt19937 random(7);
    for (const int n : {10, 12, 15}) {
        const TTSPDataArray costs = randomAsymmetric(n, random);
        for (const bool roundTrip : {true, false}) {
            SCOPED_TRACE(testing::Message() << "n=" << n << " roundTrip=" << roundTrip);
            const Outcome brute = solve(costs, tsBruteForce, roundTrip);
            const Outcome dynamic = solve(costs, tsDynamic, roundTrip);
            ASSERT_TRUE(isValidTrip(dynamic.path, n, roundTrip));
            EXPECT_EQ(dynamic.cost, brute.cost);
            EXPECT_EQ(pathCost(costs, dynamic.path), qint64(dynamic.cost));
        }
    }
}

// The seed equals n, so each size gets its own seed yet stays reproducible. The colony must match
// the exact optimum, not just come close.
TEST(TTSPSolver, AntColonyFindsTheOptimumOfSmallInstances)
{
    std::mt19937 random(99);
    for (int n = 3; n <= 10; ++n) {
        for (const bool asymmetric : {false, true}) {
            const TTSPDataArray costs
                = asymmetric ? randomAsymmetric(n, random) : randomEuclidean(n, random);
            for (const bool roundTrip : {true, false}) {
                SCOPED_TRACE(testing::Message() << "n=" << n << " asymmetric=" << asymmetric
                                                << " roundTrip=" << roundTrip);
                const Outcome ant = solve(costs, tsAntColonyK2, roundTrip, quint32(n));
                ASSERT_TRUE(isValidTrip(ant.path, n, roundTrip));
                EXPECT_EQ(pathCost(costs, ant.path), qint64(ant.cost));
                EXPECT_EQ(ant.cost, solve(costs, tsDynamic, roundTrip).cost);
            }
        }
    }
}

// The run collects 2 sizes × 10 seeds × 2 trip kinds = 40 gaps. The median is the mean of sorted
// entries 19 and 20, and it must stay under 2 per cent. The worst gap must stay under 8 per cent.
TEST(TTSPSolver, AntColonyComesCloseToTheOptimumOfOneWayCosts)
{
    // Asymmetric road-like matrices of 16 to 18 stops, where reversing stretches alone leaves
    // tours several per cent dearer than the optimum.
    std::vector<double> gaps;
    for (const int n : {16, 18}) {
        for (quint32 seed = 1; seed <= 10; ++seed) {
            // The seed mix gives each (seed, n) pair its own matrix.
            std::mt19937 random(seed * 104729u + quint32(n));
            const TTSPDataArray costs = randomAsymmetric(n, random);
            for (const bool roundTrip : {true, false}) {
                SCOPED_TRACE(testing::Message()
                             << "n=" << n << " seed=" << seed << " roundTrip=" << roundTrip);
                const qint64 optimum = heldKarpOptimum(costs, roundTrip);
                const Outcome ant = solve(costs, tsAntColonyK2, roundTrip, seed);
                ASSERT_TRUE(isValidTrip(ant.path, n, roundTrip));
                const qint64 length = pathCost(costs, ant.path);
                EXPECT_EQ(length, qint64(ant.cost));
                EXPECT_GE(length, optimum);
                gaps.push_back(100.0 * double(length - optimum) / double(optimum));
            }
        }
    }
    std::sort(gaps.begin(), gaps.end());
    const double median = (gaps[gaps.size() / 2 - 1] + gaps[gaps.size() / 2]) / 2;
    EXPECT_LT(median, 2.0);
    EXPECT_LT(gaps.back(), 8.0);
}

// Two solves with the same seed 42 on the same 40 stops must return the same path and cost.
TEST(TTSPSolver, AntColonyIsReproducibleWithAFixedSeed)
{
    std::mt19937 random(3);
    const TTSPDataArray costs = randomEuclidean(40, random);
    const Outcome first = solve(costs, tsAntColonyK2, true, 42);
    const Outcome second = solve(costs, tsAntColonyK2, true, 42);
    EXPECT_EQ(first.path, second.path);
    EXPECT_EQ(first.cost, second.cost);
}

// A missing fixture, or one without an "optimal tour length" comment, keeps optimum at -1, so the
// ASSERT stops that case.
TEST(TTSPSolver, AntColonyStaysCloseToKnownOptimaOfTsplibInstances)
{
    for (const QString name : {"berlin52", "st70", "eil76", "kroB100"}) {
        const Instance instance = readTsplib(TestPaths::fixture("routing/" + name + ".tsp"));
        SCOPED_TRACE(name.toStdString());
        ASSERT_GT(instance.optimum, 0);
        const int n = int(instance.costs.size());
        const Outcome ant = solve(instance.costs, tsAntColonyK2, true, 2026);
        ASSERT_TRUE(isValidTrip(ant.path, n, true));
        const qint64 length = pathCost(instance.costs, ant.path);
        EXPECT_EQ(length, qint64(ant.cost));
        // No tour beats the optimum; 2-opt on every ant lands within a few per cent of it.
        EXPECT_GE(length, instance.optimum);
        EXPECT_LE(double(length), 1.05 * double(instance.optimum));
    }
}

// Copying rows and columns makes stop 2 match stop 1, and stop 5 match stop 4. Zeroing the legs
// between them then gives zero-cost legs, which the colony must handle while still matching the
// exhaustive optimum.
TEST(TTSPSolver, ZeroCostsBetweenStopsKeepTheColonyFinite)
{
    // Stops 1 and 2 are at the same place, and so are 4 and 5.
    std::mt19937 random(11);
    TTSPDataArray costs = randomEuclidean(7, random);
    for (size_t j = 0; j < 7; ++j) {
        costs[2][j] = costs[1][j];
        costs[j][2] = costs[j][1];
        costs[5][j] = costs[4][j];
        costs[j][5] = costs[j][4];
    }
    costs[1][2] = costs[2][1] = costs[4][5] = costs[5][4] = 0;
    costs[2][2] = costs[5][5] = 0;
    for (const bool roundTrip : {true, false}) {
        const Outcome ant = solve(costs, tsAntColonyK2, roundTrip);
        ASSERT_TRUE(isValidTrip(ant.path, 7, roundTrip));
        EXPECT_EQ(ant.cost, exhaustiveOptimum(costs, roundTrip));
    }

    // Every stop at one place: any order is best, and it costs nothing.
    const TTSPDataArray zeros(6, std::vector<qint32>(6, 0));
    for (const TTSPAlgorithm algorithm : kAll) {
        const Outcome outcome = solve(zeros, algorithm, true);
        SCOPED_TRACE(algorithmName(algorithm));
        EXPECT_TRUE(isValidTrip(outcome.path, 6, true));
        EXPECT_EQ(outcome.cost, 0);
    }
}

// Every leg between two stops is qint32 max. Each algorithm and trip kind must return an empty
// path, and BestTrip must report kNoTrip.
TEST(TTSPSolver, NoTripCheaperThanTheLimitGivesAnEmptyResult)
{
    // Legs the directions service could not measure, reported as the largest cost.
    const int n = 5;
    TTSPDataArray costs(n, std::vector<qint32>(n, std::numeric_limits<qint32>::max()));
    for (int i = 0; i < n; ++i)
        costs[size_t(i)][size_t(i)] = 0;
    for (const TTSPAlgorithm algorithm : kAll) {
        for (const bool roundTrip : {true, false}) {
            SCOPED_TRACE(algorithmName(algorithm));
            const Outcome outcome = solve(costs, algorithm, roundTrip);
            EXPECT_TRUE(outcome.path.empty());
            EXPECT_EQ(outcome.cost, TTSPSolver::kNoTrip);
        }
    }
}

// Each case stops before a result: fewer than three stops, no matrix, fewer rows than stops, a
// short row, or more stops than the dynamic method allows. OnStart fires once in every case, and
// OnFinish fires only for the dynamic method's refusal.
TEST(TTSPSolver, NothingIsSolvedWithoutThreeStopsOrAFullMatrix)
{
    std::mt19937 random(5);
    const TTSPDataArray costs = randomEuclidean(4, random);
    struct Case
    {
        const char *name;
        int locations;
        TTSPDataArray data;
    };
    const Case cases[] = {
        {"two stops", 2, costs},
        {"no stops", 0, costs},
        {"no matrix", 4, {}},
        {"fewer rows than stops", 5, costs},
        {"a short row", 4, {costs[0], costs[1], costs[2], {0, 1}}},
        {"too many for the exact method", TTSPSolver::kDynamicMaxLocations + 1,
         randomEuclidean(TTSPSolver::kDynamicMaxLocations + 1, random)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TTSPSolver solver;
        int started = 0;
        int finished = 0;
        solver.OnStart = [&](TTSPSolver *) { ++started; };
        solver.OnFinish = [&](TTSPSolver *) { ++finished; };
        // In the no-matrix case SetDataArray is never called.
        if (!c.data.empty())
            solver.SetDataArray(c.data);
        solver.SetLocations(c.locations);
        // Only the last case, with more than five stops, uses the dynamic method. The five-stop
        // case with too few rows uses brute force.
        solver.SetAlgorithm(c.locations > 5 ? tsDynamic : tsBruteForce);
        solver.Solve();
        EXPECT_TRUE(solver.GetResult().empty());
        EXPECT_EQ(started, 1);
        // The exact method's refusal still ends the solve; the others stop before it.
        EXPECT_EQ(finished, c.locations > TTSPSolver::kDynamicMaxLocations ? 1 : 0);
        EXPECT_FALSE(solver.IsCalculating());
        // Settings still work after a refused solve.
        solver.SetRoundTrip(true);
        EXPECT_TRUE(solver.RoundTrip());
    }
}

// OnStart runs before IsCalculating turns true. Its changes apply to this solve: 7 entries means 6
// stops plus the return to 0, so the round trip took effect. IsCalculating is already false inside
// OnFinish.
TEST(TTSPSolver, SettingsChangedAtStartApplyToThatSolve)
{
    std::mt19937 random(8);
    TTSPSolver solver;
    solver.SetDataArray(randomEuclidean(6, random));
    solver.SetLocations(6);
    solver.SetAlgorithm(tsBruteForce);
    bool calculatingAtFinish = true;
    solver.OnStart = [](TTSPSolver *sender) {
        EXPECT_FALSE(sender->IsCalculating());
        sender->SetRoundTrip(true);
        sender->SetAlgorithm(tsDynamic);
    };
    solver.OnFinish = [&](TTSPSolver *sender) { calculatingAtFinish = sender->IsCalculating(); };
    solver.Solve();
    EXPECT_EQ(solver.GetResult().size(), 7u);
    EXPECT_EQ(solver.Algorithm(), tsDynamic);
    EXPECT_FALSE(calculatingAtFinish);
}

// The caller changes legs 0-2 and 2-0 to 1 after SetDataArray but before Solve, and the solve uses
// the changed value. With no trip kind set, the result is the one-way 0-2-1-3, costing 1 + 5 + 5 =
// 11. The caller's matrix keeps the change afterwards.
TEST(TTSPSolver, SolverReadsTheCallersMatrixWithoutCopyingIt)
{
    // The shared matrix is read at Solve, so a change the caller makes before it counts.
    auto shared = std::make_shared<TTSPDataArray>(TTSPDataArray{
        {0, 5, 5, 5},
        {5, 0, 5, 5},
        {5, 5, 0, 5},
        {5, 5, 5, 0},
    });
    TTSPSolver solver;
    solver.SetDataArray(std::shared_ptr<const TTSPDataArray>(shared));
    solver.SetLocations(4);
    (*shared)[0][2] = (*shared)[2][0] = 1;
    solver.Solve();
    EXPECT_EQ(solver.BestTrip(), 11); // one-way 0 -> 2 -> 1 -> 3
    EXPECT_EQ(solver.GetResult(), (TTSPResultArray{0, 2, 1, 3}));
    EXPECT_EQ((*shared)[0][2], 1);
}

// The cases sample both sides of each switch: brute force at 5, dynamic from 6 to 15, and the ant
// colony from 16.
TEST(TTSPSolver, AlgorithmByNumberOfStops)
{
    const std::pair<int, TTSPAlgorithm> cases[] = {
        {3, tsBruteForce}, {5, tsBruteForce},   {6, tsDynamic},
        {15, tsDynamic},   {16, tsAntColonyK2}, {60, tsAntColonyK2},
    };
    for (const auto &[stops, algorithm] : cases)
        EXPECT_EQ(TTSPSolver::AlgorithmFor(stops), algorithm) << stops;
}
