// Medians of two pieces of work run in turns, for measurements whose machine state drifts while
// they run (the disk's write-back, the page cache): each sees the same conditions as the other.
#pragma once

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace bench {

struct Medians {
    double ours = 0;
    double reference = 0;
};

namespace detail {
inline double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t mid = times.size() / 2;
    return times.size() % 2 ? times[mid] : (times[mid - 1] + times[mid]) / 2;
}
} // namespace detail

// Runs `ours` and `reference` in turns (after one untimed turn of each) at least `minTurns` times
// and until about `budgetMs` have been spent (at most `maxTurns`); returns the two medians in ms.
template <typename F, typename G>
Medians AlternatingMedianMs(F&& ours, G&& reference, int minTurns = 7, double budgetMs = 600, int maxTurns = 500) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    timed(ours);
    timed(reference);
    std::vector<double> oursTimes, referenceTimes;
    double spent = 0;
    while (static_cast<int>(oursTimes.size()) < minTurns ||
           (spent < budgetMs && static_cast<int>(oursTimes.size()) < maxTurns)) {
        oursTimes.push_back(timed(ours));
        referenceTimes.push_back(timed(reference));
        spent += oursTimes.back() + referenceTimes.back();
    }
    return {detail::Median(std::move(oursTimes)), detail::Median(std::move(referenceTimes))};
}

} // namespace bench
