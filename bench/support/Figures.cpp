// Figures printed by the benchmarks.
#include "bench/support/Figures.h"

#include <algorithm>
#include <cstdio>

namespace Figures {

void print(const char *name, double value, const char *unit)
{
    std::printf("%s: %.2f %s\n", name, value, unit);
    // Flushing after each line makes every figure appear at once, even when stdout is a pipe or a
    // file.
    std::fflush(stdout);
}

// Sorts the caller's vector in place. An empty set gives 0.
double median(std::vector<double> &samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const size_t mid = samples.size() / 2;
    // An odd count returns the middle element. An even count averages the two middle ones: for {1,
    // 3, 5, 9}, mid is 2, so the result is (3 + 5) / 2 = 4.
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

} // namespace Figures
