// Cost matrices for the route optimiser's tests and benchmarks: TSPLIB EUC_2D files (with the
// optimal tour length from their COMMENT line), random Euclidean instances, random asymmetric
// matrices closed under shortest paths (so they satisfy the triangle inequality), and tour
// checking.
#pragma once

#include "map/routing/TTSPSolver.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace TspInstances {

struct Instance
{
    QString name;
    TTSPDataArray costs;
    qint64 optimum = -1; // -1 when unknown
};

// Reads a TSPLIB file with EUC_2D weights; an empty matrix when the file cannot be read.
inline Instance readTsplib(const QString &path)
{
    Instance instance;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return instance;
    std::vector<std::pair<double, double>> points;
    bool coordinates = false;
    const QRegularExpression optimum(QStringLiteral("optimal tour length (\\d+)"));
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("NAME")))
            instance.name = line.section(QLatin1Char(':'), 1).trimmed();
        const auto match = optimum.match(line);
        if (match.hasMatch())
            instance.optimum = match.captured(1).toLongLong();
        if (line == QLatin1String("NODE_COORD_SECTION")) {
            coordinates = true;
        } else if (line == QLatin1String("EOF")) {
            break;
        } else if (coordinates) {
            const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() == 3)
                points.emplace_back(parts[1].toDouble(), parts[2].toDouble());
        }
    }
    const size_t n = points.size();
    instance.costs.assign(n, std::vector<qint32>(n, 0));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            instance.costs[i][j] = qint32(std::lround(std::hypot(
                points[i].first - points[j].first, points[i].second - points[j].second)));
    return instance;
}

// n random points in a 1000 x 1000 square, rounded Euclidean distances.
inline TTSPDataArray randomEuclidean(int n, std::mt19937 &random)
{
    std::uniform_real_distribution<double> coordinate(0, 1000);
    auto points = std::vector<std::pair<double, double>>(size_t(n));
    for (auto &p : points)
        p = {coordinate(random), coordinate(random)};
    TTSPDataArray costs(size_t(n), std::vector<qint32>(size_t(n), 0));
    for (size_t i = 0; i < size_t(n); ++i)
        for (size_t j = 0; j < size_t(n); ++j)
            costs[i][j] = qint32(std::lround(std::hypot(points[i].first - points[j].first,
                                                        points[i].second - points[j].second)));
    return costs;
}

// Random one-way costs made metric by taking shortest paths: like road distances, where the
// way there and the way back differ.
inline TTSPDataArray randomAsymmetric(int n, std::mt19937 &random)
{
    std::uniform_int_distribution<qint32> leg(1, 1000);
    TTSPDataArray costs(size_t(n), std::vector<qint32>(size_t(n), 0));
    for (size_t i = 0; i < size_t(n); ++i)
        for (size_t j = 0; j < size_t(n); ++j)
            costs[i][j] = i == j ? 0 : leg(random);
    for (size_t k = 0; k < size_t(n); ++k)
        for (size_t i = 0; i < size_t(n); ++i)
            for (size_t j = 0; j < size_t(n); ++j)
                costs[i][j] = std::min(costs[i][j], costs[i][k] + costs[k][j]);
    return costs;
}

// Cost of a path given as visiting order.
inline qint64 pathCost(const TTSPDataArray &costs, const TTSPResultArray &path)
{
    qint64 sum = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        sum += costs[size_t(path[i])][size_t(path[i + 1])];
    return sum;
}

// True when the path starts at 0, ends where the trip kind says and visits every stop once.
inline bool isValidTrip(const TTSPResultArray &path, int n, bool roundTrip)
{
    if (int(path.size()) != (roundTrip ? n + 1 : n) || path.front() != 0)
        return false;
    if (path.back() != (roundTrip ? 0 : n - 1))
        return false;
    std::vector<qint32> stops(path.begin(), path.begin() + n);
    std::sort(stops.begin(), stops.end());
    auto expected = std::vector<qint32>(size_t(n));
    std::iota(expected.begin(), expected.end(), 0);
    return stops == expected;
}

// The cheapest trip by trying every order of the free stops (reference model, n <= 10).
inline qint64 exhaustiveOptimum(const TTSPDataArray &costs, bool roundTrip)
{
    const int n = int(costs.size());
    std::vector<qint32> middle;
    for (int i = 1; i < (roundTrip ? n : n - 1); ++i)
        middle.push_back(i);
    qint64 best = std::numeric_limits<qint64>::max();
    do {
        TTSPResultArray path{0};
        path.insert(path.end(), middle.begin(), middle.end());
        path.push_back(roundTrip ? 0 : n - 1);
        best = std::min(best, pathCost(costs, path));
    } while (std::next_permutation(middle.begin(), middle.end()));
    return best;
}

// The cheapest trip by dynamic programming over subsets of stops (Held-Karp), in 64-bit
// integers, written apart from the solver's own exact method (reference model, n <= 20).
inline qint64 heldKarpOptimum(const TTSPDataArray &costs, bool roundTrip)
{
    const int n = int(costs.size());
    const int end = roundTrip ? 0 : n - 1;
    // Stops 1 .. m are free; best[subset][k] is the cheapest path from 0 through the subset
    // ending at stop k + 1.
    const int m = roundTrip ? n - 1 : n - 2;
    constexpr qint64 kInfinity = std::numeric_limits<qint64>::max() / 4;
    if (m == 0)
        return costs[0][size_t(end)];
    const size_t subsets = size_t(1) << m;
    std::vector<qint64> best(subsets * size_t(m), kInfinity);
    for (int k = 0; k < m; ++k)
        best[(size_t(1) << k) * size_t(m) + size_t(k)] = costs[0][size_t(k + 1)];
    for (size_t subset = 1; subset < subsets; ++subset) {
        for (int k = 0; k < m; ++k) {
            const qint64 here = best[subset * size_t(m) + size_t(k)];
            if (!(subset & (size_t(1) << k)) || here >= kInfinity)
                continue;
            for (int next = 0; next < m; ++next) {
                if (subset & (size_t(1) << next))
                    continue;
                qint64 &target = best[(subset | (size_t(1) << next)) * size_t(m) + size_t(next)];
                target = std::min(target, here + costs[size_t(k + 1)][size_t(next + 1)]);
            }
        }
    }
    qint64 optimum = kInfinity;
    for (int k = 0; k < m; ++k)
        optimum = std::min(optimum, best[(subsets - 1) * size_t(m) + size_t(k)]
                                        + costs[size_t(k + 1)][size_t(end)]);
    return optimum;
}

} // namespace TspInstances
