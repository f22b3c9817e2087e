// The registry of measurements.
#include "Measurement.h"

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
