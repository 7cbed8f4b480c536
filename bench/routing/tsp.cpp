// Speed and tour quality of the route optimiser: the exact method at 12 and 15 stops, the ant
// colony at 50 stops, its gap to the optimum on random Euclidean instances of 20 to 100 stops
// (exact optimum at 20, the best of repeated 2-opt from random starts above), and its gap to
// the known optima of the TSPLIB instances in tests/fixtures/routing.
#include "bench/support/Figures.h"
#include "map/routing/TTSPSolver.h"
#include "tests/map/routing/TspInstances.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <string>

using namespace TspInstances;

namespace {

// One solver run: the time spent in Solve alone, in milliseconds, and the cost of the returned
// tour under the same matrix.
struct Run
{
    double ms;
    qint64 length;
};

Run run(const TTSPDataArray &costs, TTSPAlgorithm algorithm, quint32 seed)
{
    TTSPSolver solver;
    solver.SetDataArray(costs);
    solver.SetLocations(int(costs.size()));
    solver.SetAlgorithm(algorithm);
    solver.SetRoundTrip(true);
    // A fixed seed makes each run repeatable, so the same seed gives the same ant colony tour.
    solver.SetRandomSeed(seed);
    QElapsedTimer timer;
    timer.start();
    solver.Solve();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const TTSPResultArray path = solver.GetResult();
    // Any tour that is not a round trip over every stop aborts the whole bench rather than
    // yielding a figure.
    if (!isValidTrip(path, int(costs.size()), true))
        qFatal("bench tsp: the solver returned an invalid tour for %d stops", int(costs.size()));
    return {ms, pathCost(costs, path)};
}

// Runs use seeds 1 to runs, so with 21 runs each timing comes from a different seed, and only the
// time is kept.
double medianMs(const TTSPDataArray &costs, TTSPAlgorithm algorithm, int runs)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i)
        samples.push_back(run(costs, algorithm, quint32(i + 1)).ms);
    return Figures::median(samples);
}

// The reference above the exact method's reach: symmetric 2-opt and Or-opt to a local optimum
// from many random round trips, keeping the best.
qint64 bestOfRandomTwoOpt(const TTSPDataArray &d, int starts, std::mt19937 &random)
{
    const int n = int(d.size());
    auto cost = [&d](int a, int b) { return qint64(d[size_t(a)][size_t(b)]); };
    qint64 best = std::numeric_limits<qint64>::max();
    for (int s = 0; s < starts; ++s) {
        // Stop 0 stays first, the rest is shuffled, and a second 0 is appended. The tour then
        // holds n + 1 entries, and t(i), t(i + 1) for i below n are the n edges of the round trip.
        auto tour = std::vector<int>(size_t(n));
        std::iota(tour.begin(), tour.end(), 0);
        std::shuffle(tour.begin() + 1, tour.end(), random);
        tour.push_back(0);
        auto t = [&tour](int i) { return tour[size_t(i)]; };
        bool improved = true;
        while (improved) {
            improved = false;
            // 2-opt: reverse tour[i + 1 .. j].
            for (int i = 0; i < n - 1; ++i) {
                for (int j = i + 2; j < n; ++j) {
                    // Replacing edges t(i)-t(i+1) and t(j)-t(j+1) with t(i)-t(j) and t(i+1)-t(j+1)
                    // reverses the stretch between them, which leaves the other edges' cost
                    // unchanged only on symmetric matrices. j stops below n, so j + 1 is at most
                    // the closing 0.
                    const qint64 delta = cost(t(i), t(j)) + cost(t(i + 1), t(j + 1))
                                         - cost(t(i), t(i + 1)) - cost(t(j), t(j + 1));
                    if (delta < 0) {
                        std::reverse(tour.begin() + i + 1, tour.begin() + j + 1);
                        improved = true;
                    }
                }
            }
            // Or-opt: move a run of one to three stops, either way round, between two others.
            for (int len = 1; len <= 3 && !improved; ++len) {
                // i starts at 1 and i + len stays at most n, so the run never includes either copy
                // of stop 0.
                for (int i = 1; i + len <= n && !improved; ++i) {
                    const int first = t(i), last = t(i + len - 1);
                    const int before = t(i - 1), after = t(i + len);
                    const qint64 removed
                        = cost(before, first) + cost(last, after) - cost(before, after);
                    for (int j = 0; j < n && !improved; ++j) {
                        // Skips the edges that touch the run, where moving it would not be a move.
                        if (j >= i - 1 && j <= i + len - 1)
                            continue;
                        const int a = t(j), b = t(j + 1);
                        const qint64 forward = cost(a, first) + cost(last, b) - cost(a, b);
                        const qint64 backward = cost(a, last) + cost(first, b) - cost(a, b);
                        // removed is what taking the run out saves, and inserting it between a and
                        // b costs forward or backward, so a smaller insertion cost is a net gain.
                        if (std::min(forward, backward) < removed) {
                            std::vector<int> run(tour.begin() + i, tour.begin() + i + len);
                            if (backward < forward)
                                std::reverse(run.begin(), run.end());
                            tour.erase(tour.begin() + i, tour.begin() + i + len);
                            // Erasing shifts later positions left by len. With i = 2, len = 1 and
                            // j = 4, the old edge t(4)-t(5) now starts at 3, so the run goes in at
                            // 4.
                            const int at = j < i ? j + 1 : j + 1 - len;
                            tour.insert(tour.begin() + at, run.begin(), run.end());
                            improved = true;
                        }
                    }
                }
            }
        }
        qint64 length = 0;
        for (int i = 0; i < n; ++i)
            length += cost(t(i), t(i + 1));
        best = std::min(best, length);
    }
    return best;
}

double gapPct(qint64 length, qint64 reference)
{
    // Percent over the reference: a 1050 tour against 1000 gives 5.0. A reference from 2-opt that
    // is worse than the ant tour gives a negative gap.
    return 100.0 * double(length - reference) / double(reference);
}

} // namespace

int main()
{
    // The three timing instances are drawn one after another from this generator, so their order
    // fixes which instances they are.
    std::mt19937 random(20261215);
    Figures::print("tsp_dynamic_n12_ms", medianMs(randomEuclidean(12, random), tsDynamic, 21),
                   "ms");
    Figures::print("tsp_dynamic_15_ms", medianMs(randomEuclidean(15, random), tsDynamic, 21), "ms");
    Figures::print("tsp_ant_50_ms", medianMs(randomEuclidean(50, random), tsAntColonyK2, 11), "ms");

    // Gap over 10 seeds per size; the median of all of them is the headline figure.
    std::vector<double> allGaps;
    for (const int n : {20, 40, 60, 80, 100}) {
        std::vector<double> gaps;
        for (quint32 seed = 1; seed <= 10; ++seed) {
            // Each size and seed gets its own generator (for example, n = 20 and seed 1 give
            // 7939), so these instances do not depend on the timings above.
            std::mt19937 instanceRandom(seed * 7919u + quint32(n));
            const TTSPDataArray costs = randomEuclidean(n, instanceRandom);
            // The exact method gives the optimum where it allows the stop count. Above that, the
            // 300 2-opt starts draw from the same generator, continuing after the instance.
            const qint64 reference = n <= TTSPSolver::kDynamicMaxLocations
                                         ? run(costs, tsDynamic, seed).length
                                         : bestOfRandomTwoOpt(costs, 300, instanceRandom);
            gaps.push_back(gapPct(run(costs, tsAntColonyK2, seed).length, reference));
        }
        allGaps.insert(allGaps.end(), gaps.begin(), gaps.end());
        const std::string name = "tsp_ant_gap_n" + std::to_string(n) + "_pct";
        Figures::print(name.c_str(), Figures::median(gaps), "%");
    }
    Figures::print("tsp_ant_gap_pct", Figures::median(allGaps), "%");

    // Each gap here is against the optimum recorded with the instance file, and each time is a
    // single Solve.
    for (const char *name : {"berlin52", "st70", "eil76", "kroB100"}) {
        const Instance instance = readTsplib(QStringLiteral(KOLVETRA_SOURCE_DIR)
                                             + "/tests/fixtures/routing/" + name + ".tsp");
        if (instance.costs.empty() || instance.optimum <= 0)
            qFatal("bench tsp: cannot read the TSPLIB instance %s", name);
        std::vector<double> gaps;
        std::vector<double> times;
        for (quint32 seed = 1; seed <= 10; ++seed) {
            const Run r = run(instance.costs, tsAntColonyK2, seed);
            gaps.push_back(gapPct(r.length, instance.optimum));
            times.push_back(r.ms);
        }
        Figures::print(("tsp_ant_" + std::string(name) + "_ms").c_str(), Figures::median(times),
                       "ms");
        Figures::print(("tsp_ant_gap_" + std::string(name) + "_pct").c_str(), Figures::median(gaps),
                       "%");
    }
    return 0;
}
