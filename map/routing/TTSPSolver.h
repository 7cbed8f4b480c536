// The route optimiser: orders the stops of a round trip (back to stop 0) or of a one-way trip
// (from stop 0 to the last stop) so that the summed cost is smallest. Exhaustive search for a
// handful of stops, exact dynamic programming over subsets for up to twenty, and an ant colony
// with 2-opt improvement beyond, followed by moves of short runs of stops that keep their
// direction (what reversing stretches cannot fix on one-way costs). Everything runs on the
// caller's thread.
#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>
#include <random>
#include <vector>

enum TTSPAlgorithm { tsBruteForce, tsDynamic, tsAntColonyK2 };

// Costs [from][to] in metres or seconds; need not be symmetric; the diagonal is 0.
using TTSPDataArray = std::vector<std::vector<qint32>>;
// Stop indices in visiting order.
using TTSPResultArray = std::vector<qint32>;

class TTSPSolver
{
public:
    using TOnStartEvent = std::function<void(TTSPSolver *sender)>;
    using TOnFinishEvent = std::function<void(TTSPSolver *sender)>;
    using TOnProgressEvent = std::function<void(TTSPSolver *sender, int position)>;
    using TOnErrorEvent = std::function<void(TTSPSolver *sender, int errorCode)>;

    // The cost of the best trip before any search.
    static constexpr double kNoTrip = 2000000000.0;
    // The subset tables of the exact method grow as 2^n; beyond this it finds nothing.
    static constexpr int kDynamicMaxLocations = 20;

    TTSPSolver();

    // The algorithm the map component uses for a number of stops: exhaustive search up to
    // 5, the exact method from 6 to 15, the ant colony from 16.
    static TTSPAlgorithm AlgorithmFor(int locations);

    bool RoundTrip() const { return fRoundTrip; }
    TTSPAlgorithm Algorithm() const { return fAlgorithm; }
    int Locations() const { return fLocation; }
    // The setters are ignored while a solve runs.
    void SetRoundTrip(bool roundTrip);
    void SetAlgorithm(TTSPAlgorithm algorithm);
    void SetLocations(int locations);
    // Keeps a shared reference to the caller's matrix; the solver never changes it.
    void SetDataArray(std::shared_ptr<const TTSPDataArray> data);
    void SetDataArray(TTSPDataArray data);

    // Runs the chosen algorithm to its end. With fewer than three stops, or a matrix smaller
    // than Locations x Locations, nothing is solved and OnFinish is not raised.
    void Solve();
    // n + 1 indices from 0 back to 0 for a round trip, n indices from 0 to n - 1 one-way;
    // empty when no search ran or no trip cheaper than kNoTrip was found.
    TTSPResultArray GetResult() const { return bestPath; }
    // Cost of the trip GetResult describes (kNoTrip when there is none).
    double BestTrip() const { return bestTrip; }
    // Records an abort request; the algorithms run to their end regardless.
    void Abort() { fAbort = true; }
    bool IsCalculating() const { return fCalculation; }
    // Reseeds the ant colony's generator (seeded from the clock otherwise).
    void SetRandomSeed(quint32 seed) { fRandom.seed(seed); }

    TOnProgressEvent OnProgress; // declared for callers; never raised
    TOnStartEvent OnStart;
    TOnFinishEvent OnFinish;
    TOnErrorEvent OnError; // declared for callers; never raised

private:
    qint32 cost(int from, int to) const { return fCost[size_t(from) * size_t(fLocation) + to]; }
    void BruteForce(int curr, double len, int step);
    void PrepareBounds();
    void Dynamic();
    int NextSubset(int k);
    void AntColonyK2(bool improve);
    double TwoOpt(double dist);
    bool OrOpt(double &dist);

    bool fCalculation = false;
    bool fAbort = false;
    TTSPAlgorithm fAlgorithm = tsBruteForce;
    bool fRoundTrip = false;
    std::shared_ptr<const TTSPDataArray> farrData;
    int fLocation = 0;
    double bestTrip = kNoTrip;
    TTSPResultArray bestPath;
    TTSPResultArray currPath;
    std::vector<int> nextSet;
    std::vector<bool> visited;

    // The matrix copied row after row for the algorithms, and whether a trip was recorded.
    std::vector<qint32> fCost;
    bool fFound = false;
    // Bounds of the exhaustive search: the cheapest leg out of each stop, their sum over the
    // stops not yet visited, and whether the matrix keeps the triangle inequality.
    std::vector<double> fMinLeg;
    double fRemaining = 0;
    bool fMetric = false;
    std::mt19937 fRandom;
};
