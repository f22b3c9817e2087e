// The registry of measurements and the figures of a row.
#include "Measurement.h"

#include <algorithm>
#include <utility>

namespace bench {

namespace {

// Function-local statics: registrations run during static initialisation, in any file order.
std::vector<Measurement>& Registry() {
    static std::vector<Measurement> registry;
    return registry;
}

std::vector<std::string>& FaultList() {
    static std::vector<std::string> faults;
    return faults;
}

} // namespace

Row MakeRow(std::string name, Turns turns, double target) {
    Row row;
    row.name = std::move(name);
    row.ours = std::move(turns.ours);
    row.reference = std::move(turns.reference);
    row.target = target;
    return row;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Smallest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

double Largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

double Ratio(const Row& row) {
    if (row.ours.size() == row.reference.size() && !row.ours.empty()) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < row.ours.size(); ++i)
            if (row.reference[i] > 0) ratios.push_back(row.ours[i] / row.reference[i]);
        if (ratios.size() == row.ours.size()) return Median(std::move(ratios));
    }
    const double reference = Median(row.reference);
    return reference > 0 ? Median(row.ours) / reference : 0;
}

bool Register(Measurement measurement) {
    Registry().push_back(std::move(measurement));
    return true;
}

const std::vector<Measurement>& Measurements() {
    return Registry();
}

void ReportFault(const std::string& what) {
    FaultList().push_back(what);
}

const std::vector<std::string>& Faults() {
    return FaultList();
}

} // namespace bench
