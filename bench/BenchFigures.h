#pragma once
// What every part of zadizavu-bench uses: a clock, percentiles, and one figure per line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace zz::bench {

using Clock = std::chrono::steady_clock;

inline double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The value at p percent of the sorted values (50: the median).
inline double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t index =
        std::min(values.size() - 1, static_cast<size_t>(p / 100.0 * (values.size() - 1) + 0.5));
    return values[index];
}

inline void Figure(const std::string& name, double value, const char* unit) {
    std::printf("%s: %.3f %s\n", name.c_str(), value, unit);
    std::fflush(stdout);
}

// A figure of one line speed: "<prefix>_<baud><suffix>".
inline void Figure(const char* prefix, int baud, const char* suffix, double value,
                   const char* unit) {
    Figure(std::string(prefix) + "_" + std::to_string(baud) + suffix, value, unit);
}

}  // namespace zz::bench
