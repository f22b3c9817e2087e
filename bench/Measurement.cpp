// The registry of measurements and the figures of a row.
#include "Measurement.h"

#include <algorithm>
#include <utility>

namespace bench {

namespace {

// Function-local statics: registrations run during static initialisation, in any file order.
std::vector<Measurement>& registry() {
    static std::vector<Measurement> registry;
    return registry;
}

std::vector<std::string>& faultList() {
    static std::vector<std::string> faults;
    return faults;
}

} // namespace

Row makeRow(std::string name, Turns turns, double target) {
    Row row;
    row.name = std::move(name);
    row.ours = std::move(turns.ours);
    row.reference = std::move(turns.reference);
    row.target = target;
    return row;
}

// Takes a copy because it sorts. An even count averages the middle two: {4, 1, 3, 2} gives 2.5. No
// values give 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double smallest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// For ours {2, 9} and reference {1, 3} the turns' ratios are 2 and 3, so the result is 2.5.
double ratio(const Row& row) {
    if (row.ours.size() == row.reference.size() && !row.ours.empty()) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < row.ours.size(); ++i) {
            if (row.reference[i] > 0) {
                ratios.push_back(row.ours[i] / row.reference[i]);
            } else if (row.ours[i] == 0) {
                ratios.push_back(1); // neither took anything (processor time of an idle minute): the same
            }
        }
        // A turn whose reference is 0 while ours is not has no ratio, and one such turn sends the
        // whole row to the medians: ours {4, 6, 8} against {0, 2, 4} gives 6 / 2 = 3.
        if (ratios.size() == row.ours.size()) return median(std::move(ratios));
    }
    const double reference = median(row.reference);
    // A result of 0 here can mean that there was no positive reference to divide by, not that ours
    // took no time.
    return reference > 0 ? median(row.ours) / reference : 0;
}

// The constant `true` exists so that a namespace-scope variable can be initialised with the call,
// which runs the registration before main.
bool registerMeasurement(Measurement measurement) {
    registry().push_back(std::move(measurement));
    return true;
}

const std::vector<Measurement>& measurements() {
    return registry();
}

// Only records the fault and returns, so the measurement can still deliver its rows.
void reportFault(const std::string& what) {
    faultList().push_back(what);
}

const std::vector<std::string>& faults() {
    return faultList();
}

} // namespace bench
