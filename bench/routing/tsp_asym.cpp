// Tour quality of the route optimiser's ant colony on one-way costs: random asymmetric matrices
// closed under shortest paths (road-like, the way there and back differ) of 16 to 20 stops,
// against the exact optimum by dynamic programming over subsets; ten seeds per size.
#include "bench/support/Figures.h"
#include "map/routing/TTSPSolver.h"
#include "tests/map/routing/TspInstances.h"

#include <QElapsedTimer>
#include <string>

using namespace TspInstances;

int main()
{
    std::vector<double> allGaps;
    std::vector<double> times;
    for (int n = 16; n <= 20; ++n) {
        std::vector<double> gaps;
        for (quint32 seed = 1; seed <= 10; ++seed) {
            std::mt19937 random(seed * 7919u + quint32(n));
            const TTSPDataArray costs = randomAsymmetric(n, random);
            const qint64 optimum = heldKarpOptimum(costs, true);
            TTSPSolver solver;
            solver.SetDataArray(costs);
            solver.SetLocations(n);
            solver.SetAlgorithm(tsAntColonyK2);
            solver.SetRoundTrip(true);
            solver.SetRandomSeed(seed);
            QElapsedTimer timer;
            timer.start();
            solver.Solve();
            times.push_back(double(timer.nsecsElapsed()) / 1e6);
            const TTSPResultArray path = solver.GetResult();
            if (!isValidTrip(path, n, true))
                qFatal("bench tsp_asym: the solver returned an invalid tour for %d stops", n);
            gaps.push_back(100.0 * double(pathCost(costs, path) - optimum) / double(optimum));
        }
        allGaps.insert(allGaps.end(), gaps.begin(), gaps.end());
        const std::string name = "tsp_ant_gap_asym_n" + std::to_string(n) + "_pct";
        Figures::print(name.c_str(), Figures::median(gaps), "%");
    }
    Figures::print("tsp_ant_asym_ms", Figures::median(times), "ms");
    Figures::print("tsp_ant_gap_asym_pct", Figures::median(allGaps), "%");
    return 0;
}
