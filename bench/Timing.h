// Medians of repeated runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

// Runs `work` at least `minRuns` times and until about `budgetMs` have been spent (at most `maxRuns`
// times), and returns the median of the run times in milliseconds. The median keeps a run disturbed by
// the machine from moving the figure.
template <typename F> double MedianMs(F&& work, int minRuns = 5, double budgetMs = 300, int maxRuns = 1000) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    double spent = 0;
    while (static_cast<int>(times.size()) < minRuns || (spent < budgetMs && static_cast<int>(times.size()) < maxRuns)) {
        const auto start = Clock::now();
        work();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        times.push_back(ms);
        spent += ms;
    }
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}

} // namespace bench
