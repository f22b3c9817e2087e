// Two pieces of work run in turns, for measurements whose machine state drifts while they run (the
// disk's write-back, the page cache, the other work of a shared machine): each turn sees ours and
// the reference under the same conditions.
#pragma once

#include <chrono>
#include <vector>

namespace bench {

// The times of each turn, in ms: ours[i] and reference[i] were measured one right after the other.
struct Turns {
    std::vector<double> ours;
    std::vector<double> reference;
};

// Runs `ours` and `reference` in turns (after one untimed turn of each) at least `minTurns` times
// and until about `budgetMs` have been spent (at most `maxTurns`).
template <typename F, typename G>
Turns alternate(F&& ours, G&& reference, int minTurns = 7, double budgetMs = 600, int maxTurns = 500) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](auto& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    timed(ours);
    timed(reference);
    Turns turns;
    double spent = 0;
    while (static_cast<int>(turns.ours.size()) < minTurns ||
           (spent < budgetMs && static_cast<int>(turns.ours.size()) < maxTurns)) {
        // Each takes the lead in every other turn, so that neither always follows the other's work.
        const bool oursFirst = turns.ours.size() % 2 == 0;
        const double first = oursFirst ? timed(ours) : timed(reference);
        const double second = oursFirst ? timed(reference) : timed(ours);
        turns.ours.push_back(oursFirst ? first : second);
        turns.reference.push_back(oursFirst ? second : first);
        spent += first + second;
    }
    return turns;
}

// As Alternate, for work that measures itself (a figure of a part of it): `ours` and `reference`
// return their figures; `turns` turns after one untimed turn of each.
template <typename F, typename G> Turns alternateFigures(F&& ours, G&& reference, int turns) {
    ours();
    reference();
    Turns result;
    for (int turn = 0; turn < turns; ++turn) {
        if (turn % 2 == 0) {
            result.ours.push_back(ours());
            result.reference.push_back(reference());
        } else {
            result.reference.push_back(reference());
            result.ours.push_back(ours());
        }
    }
    return result;
}

} // namespace bench
