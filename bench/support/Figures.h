// Figures printed by the benchmarks, one per line, "name: value unit", so that runs can be
// compared side by side.
#pragma once

#include <QString>
#include <vector>

namespace Figures {

// Prints "name: value unit" with two decimals.
void print(const char *name, double value, const char *unit);
// Median of a set of samples (the samples are reordered).
double median(std::vector<double> &samples);

} // namespace Figures
