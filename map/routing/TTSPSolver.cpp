// The route optimiser's three algorithms over a cost matrix. A trip is only recorded when it
// costs less than kNoTrip, so a matrix of unreachable legs gives an empty result rather than
// a path of zeros.
#include "map/routing/TTSPSolver.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// A cost of zero (two stops at the same place) or below has no finite inverse; it weighs as
// half a unit, more than any positive whole cost, so such stops are still visited together.
constexpr double kZeroCostWeight = 0.5;

constexpr double kAlpha = 1.0;     // pheromone weight
constexpr double kBeta = 1.0;      // cost weight
constexpr double kRho = 0.1;       // evaporation
constexpr double kSharpness = 0.9; // reward sharpness

// Longest run of stops the direction-keeping improvement moves at once.
constexpr int kLongestRun = 3;

// Clears the calculating mark however a solve ends.
class CalculationGuard
{
public:
    explicit CalculationGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~CalculationGuard() { m_flag = false; }

private:
    bool &m_flag;
};

} // namespace

TTSPSolver::TTSPSolver()
    : fRandom(quint32(std::chrono::steady_clock::now().time_since_epoch().count()))
{}

TTSPAlgorithm TTSPSolver::AlgorithmFor(int locations)
{
    if (locations <= 5)
        return tsBruteForce;
    return locations <= 15 ? tsDynamic : tsAntColonyK2;
}

void TTSPSolver::SetRoundTrip(bool roundTrip)
{
    if (!fCalculation)
        fRoundTrip = roundTrip;
}

void TTSPSolver::SetAlgorithm(TTSPAlgorithm algorithm)
{
    if (!fCalculation)
        fAlgorithm = algorithm;
}

void TTSPSolver::SetLocations(int locations)
{
    if (!fCalculation)
        fLocation = locations;
}

void TTSPSolver::SetDataArray(std::shared_ptr<const TTSPDataArray> data)
{
    if (!fCalculation)
        farrData = std::move(data);
}

void TTSPSolver::SetDataArray(TTSPDataArray data)
{
    SetDataArray(std::make_shared<const TTSPDataArray>(std::move(data)));
}

void TTSPSolver::Solve()
{
    if (OnStart)
        OnStart(this);
    {
        CalculationGuard calculating(fCalculation);
        fAbort = false;
        bestPath.clear();
        bestTrip = kNoTrip;
        fFound = false;

        const int n = fLocation;
        if (n < 3 || !farrData || farrData->size() < size_t(n))
            return;
        fCost.assign(size_t(n) * size_t(n), 0);
        for (int i = 0; i < n; ++i) {
            const std::vector<qint32> &row = (*farrData)[size_t(i)];
            if (row.size() < size_t(n))
                return;
            std::copy_n(row.begin(), n, fCost.begin() + ptrdiff_t(i) * n);
        }

        visited.assign(size_t(n), false);
        const size_t length = fRoundTrip ? size_t(n) + 1 : size_t(n);
        currPath.assign(length, 0);
        bestPath.assign(length, 0);

        switch (fAlgorithm) {
        case tsBruteForce:
            PrepareBounds();
            BruteForce(0, 0, 1);
            break;
        case tsDynamic:
            Dynamic();
            break;
        case tsAntColonyK2:
            AntColonyK2(true);
            break;
        }
        if (!fFound) {
            bestPath.clear();
            bestTrip = kNoTrip;
        }
    }
    if (OnFinish)
        OnFinish(this);
}

void TTSPSolver::BruteForce(int curr, double len, int step)
{
    const int n = fLocation;
    const int last = fRoundTrip ? 0 : n - 1;
    const int steps = fRoundTrip ? n : n - 1;
    const int lastCandidate = fRoundTrip ? n - 1 : n - 2;

    // Prune when no way of finishing the trip can beat the best one: every stop still to be
    // left costs at least its cheapest leg, and on a matrix that keeps the triangle inequality
    // no detour reaches the end cheaper than the direct leg.
    double bound = len + fMinLeg[size_t(curr)] + fRemaining;
    if (fMetric)
        bound = std::max(bound, len + cost(curr, last));
    if (bound >= bestTrip)
        return;
    if (step == steps) {
        const double trip = len + cost(curr, last);
        if (trip >= bestTrip)
            return;
        currPath[size_t(step)] = last;
        bestTrip = trip;
        std::copy_n(currPath.begin(), steps + 1, bestPath.begin());
        fFound = true;
        return;
    }
    for (int i = 1; i <= lastCandidate; ++i) {
        if (visited[size_t(i)])
            continue;
        visited[size_t(i)] = true;
        fRemaining -= fMinLeg[size_t(i)];
        currPath[size_t(step)] = i;
        BruteForce(i, len + cost(curr, i), step + 1);
        fRemaining += fMinLeg[size_t(i)];
        visited[size_t(i)] = false;
    }
}

void TTSPSolver::PrepareBounds()
{
    // The cheapest leg out of each stop, and the sum of those of the stops still to visit.
    const int n = fLocation;
    const int lastCandidate = fRoundTrip ? n - 1 : n - 2;
    fMinLeg.assign(size_t(n), 0.0);
    fRemaining = 0;
    for (int i = 0; i < n; ++i) {
        qint64 cheapest = std::numeric_limits<qint64>::max();
        for (int j = 0; j < n; ++j)
            if (j != i)
                cheapest = std::min<qint64>(cheapest, cost(i, j));
        fMinLeg[size_t(i)] = double(cheapest);
        if (i >= 1 && i <= lastCandidate)
            fRemaining += double(cheapest);
    }
    fMetric = true;
    for (int i = 0; i < n && fMetric; ++i)
        for (int j = 0; j < n && fMetric; ++j)
            for (int k = 0; k < n; ++k)
                if (qint64(cost(i, k)) > qint64(cost(i, j)) + qint64(cost(j, k))) {
                    fMetric = false;
                    break;
                }
}

void TTSPSolver::Dynamic()
{
    const int n = fLocation;
    if (n > kDynamicMaxLocations)
        return;
    const size_t subsets = size_t(1) << n;
    // C[subset][k]: cheapest path from stop 0 through the subset ending at k; P: the stop
    // before k on it.
    std::vector<double> C(subsets * size_t(n), 0.0);
    std::vector<int> P(subsets * size_t(n), 0);
    auto at = [n](size_t subset, int k) { return subset * size_t(n) + size_t(k); };
    nextSet.assign(size_t(n), 0);

    for (int k = 1; k < n; ++k)
        C[at((size_t(1) << k) + 1, k)] = cost(0, k);

    for (int s = 3; s <= n; ++s) {
        std::fill(nextSet.begin(), nextSet.end(), 0);
        for (int idx = NextSubset(s); idx >= 0; idx = NextSubset(s)) {
            // Subsets without stop 0 are enumerated as well, but no trip starts there.
            if (!(idx & 1))
                continue;
            const unsigned members = unsigned(idx) & ~1u;
            for (unsigned ks = members; ks; ks &= ks - 1) {
                const int k = std::countr_zero(ks);
                double &best = C[at(size_t(idx), k)];
                best = kNoTrip;
                const size_t without = size_t(idx) - (size_t(1) << k);
                const double *previous = &C[at(without, 0)];
                for (unsigned ms = members & ~(1u << k); ms; ms &= ms - 1) {
                    const int m = std::countr_zero(ms);
                    const double v = cost(m, k) + previous[m];
                    if (v < best) {
                        best = v;
                        P[at(size_t(idx), k)] = m;
                    }
                }
            }
        }
    }

    std::fill_n(bestPath.begin(), n, 0);
    size_t full = subsets - 1;
    int cur = -1;
    if (fRoundTrip) {
        bestPath[size_t(n)] = 0;
        for (int i = 1; i < n; ++i) {
            const double trip = C[at(full, i)] + cost(i, 0);
            if (trip < bestTrip) {
                bestTrip = trip;
                cur = i;
            }
        }
        if (cur < 0)
            return;
    } else {
        cur = n - 1;
        if (C[at(full, cur)] >= kNoTrip)
            return;
        bestTrip = C[at(full, cur)];
    }
    bestPath[size_t(n) - 1] = cur;
    for (int i = n - 1; i >= 1; --i) {
        cur = P[at(full, cur)];
        bestPath[size_t(i) - 1] = cur;
        full -= size_t(1) << bestPath[size_t(i)];
    }
    fFound = true;
}

int TTSPSolver::NextSubset(int k)
{
    const int n = int(nextSet.size());
    const int ones = int(std::count(nextSet.begin(), nextSet.end(), 1));
    if (ones < k) {
        for (int i = 0; i < n; ++i)
            nextSet[size_t(i)] = i < k ? 1 : 0;
    } else {
        const auto first = std::find(nextSet.begin(), nextSet.end(), 1);
        const auto zero = std::find(first, nextSet.end(), 0);
        if (zero == nextSet.end())
            return -1;
        const int a = int(first - nextSet.begin());
        const int b = int(zero - nextSet.begin());
        nextSet[size_t(b)] = 1;
        for (int i = 0; i < b; ++i)
            nextSet[size_t(i)] = i <= b - a - 2 ? 1 : 0;
    }
    int mask = 0;
    for (int i = 0; i < n; ++i)
        mask |= nextSet[size_t(i)] << i;
    return mask;
}

void TTSPSolver::AntColonyK2(bool improve)
{
    const int n = fLocation;
    const int waves = improve ? 25 : 100;
    const int ants = waves;
    const int last = fRoundTrip ? 0 : n - 1;
    const int steps = fRoundTrip ? n - 1 : n - 2;
    const int destinations = fRoundTrip ? n : n - 1;
    const size_t cells = size_t(n) * size_t(n);

    std::vector<double> T(cells, 1.0);
    std::vector<double> N(cells, 0.0);
    std::vector<double> weight(cells, 0.0);
    for (size_t c = 0; c < cells; ++c) {
        const double d = fCost[c] > 0 ? double(fCost[c]) : kZeroCostWeight;
        weight[c] = std::pow(d, -kBeta);
    }
    std::vector<double> p(size_t(n), 0.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);

    for (int wave = 0; wave < waves; ++wave) {
        for (int ant = 0; ant < ants; ++ant) {
            int cur = 0;
            double dist = 0;
            std::fill(visited.begin(), visited.end(), false);
            currPath[0] = 0;
            for (int step = 0; step < steps; ++step) {
                visited[size_t(cur)] = true;
                double sum = 0;
                const size_t row = size_t(cur) * size_t(n);
                for (int j = 1; j < destinations; ++j) {
                    if (visited[size_t(j)])
                        continue;
                    const double tau
                        = kAlpha == 1.0 ? T[row + size_t(j)] : std::pow(T[row + size_t(j)], kAlpha);
                    p[size_t(j)] = tau * weight[row + size_t(j)];
                    sum += p[size_t(j)];
                }
                double g = uniform(fRandom) * sum;
                int choice = -1;
                for (int j = 1; j < destinations; ++j) {
                    if (visited[size_t(j)])
                        continue;
                    choice = j;
                    g -= p[size_t(j)];
                    if (g < 0)
                        break;
                }
                dist += cost(cur, choice);
                currPath[size_t(step) + 1] = choice;
                cur = choice;
            }
            currPath[size_t(steps) + 1] = last;
            dist += cost(cur, last);

            // 2-opt reverses stretches, which on one-way costs often makes them dearer; moving
            // runs of stops in their own direction finds what it leaves behind.
            if (improve) {
                do
                    dist = TwoOpt(dist);
                while (OrOpt(dist));
            }
            if (dist < bestTrip) {
                bestPath = currPath;
                bestTrip = dist;
                fFound = true;
            }
            // An all-zero trip leaves nothing to reward (the share would be 0 / 0).
            const double over = dist - kSharpness * bestTrip;
            if (over > 0) {
                const double share = (bestTrip - kSharpness * bestTrip) / (ants * over);
                for (int i = 0; i <= steps; ++i)
                    N[size_t(currPath[size_t(i)]) * size_t(n) + size_t(currPath[size_t(i) + 1])]
                        += share;
            }
        }
        for (size_t c = 0; c < cells; ++c) {
            T[c] = (1 - kRho) * T[c] + kRho * N[c];
            N[c] = 0;
        }
    }
}

double TTSPSolver::TwoOpt(double dist)
{
    // First improvement: every accepted exchange starts the scan again at the beginning.
    // Segment costs are kept in both directions, so asymmetric matrices are handled.
    const int end = fRoundTrip ? fLocation : fLocation - 1;
    auto p = [this](int x) { return int(currPath[size_t(x)]); };
    bool changed = true;
    while (changed) {
        changed = false;
        for (int i = 0; i <= end - 3 && !changed; ++i) {
            qint64 forward = cost(p(i + 1), p(i + 2));
            qint64 back = cost(p(i + 2), p(i + 1));
            const qint64 first = cost(p(i), p(i + 1));
            for (int j = i + 2; j <= end - 1; ++j) {
                const qint64 now = forward + first + cost(p(j), p(j + 1));
                const qint64 exchanged = back + cost(p(i), p(j)) + cost(p(i + 1), p(j + 1));
                if (now > exchanged) {
                    dist += double(exchanged - now);
                    std::reverse(currPath.begin() + i + 1, currPath.begin() + j + 1);
                    changed = true;
                    break;
                }
                forward += cost(p(j), p(j + 1));
                back += cost(p(j + 1), p(j));
            }
        }
    }
    return dist;
}

bool TTSPSolver::OrOpt(double &dist)
{
    // Moves a run of one to three stops, in its own direction, between two other neighbours;
    // passes over every run until one moves nothing. The ends of the trip stay in place.
    const int end = fRoundTrip ? fLocation : fLocation - 1;
    auto p = [this](int x) { return int(currPath[size_t(x)]); };
    bool any = false;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int length = 1; length <= std::min(end - 2, kLongestRun); ++length) {
            for (int i = 1; i + length <= end; ++i) {
                const int first = p(i);
                const int lastOfRun = p(i + length - 1);
                const int before = p(i - 1);
                const int after = p(i + length);
                const qint64 gain
                    = qint64(cost(before, first)) + cost(lastOfRun, after) - cost(before, after);
                for (int j = 0; j < end; ++j) {
                    if (j >= i - 1 && j <= i + length - 1)
                        continue;
                    const int a = p(j);
                    const int b = p(j + 1);
                    const qint64 added = qint64(cost(a, first)) + cost(lastOfRun, b) - cost(a, b);
                    if (added < gain) {
                        dist += double(added - gain);
                        const auto path = currPath.begin();
                        if (j < i)
                            std::rotate(path + j + 1, path + i, path + i + length);
                        else
                            std::rotate(path + i, path + i + length, path + j + 1);
                        changed = true;
                        any = true;
                        break;
                    }
                }
            }
        }
    }
    return any;
}
