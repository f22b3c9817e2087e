// The benchmark's registry: each measurement registers itself and yields rows of the result table.
#pragma once

#include "Alternating.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// Milliseconds from `start` until now.
inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One row: the figures (times, or sizes) of ours and of the reference, one per turn, both measured
// in this run. The ratio is ours / reference, so smaller is better; the row's target is the largest
// ratio that counts as met.
struct Row {
    std::string name;
    std::vector<double> ours;
    std::vector<double> reference;
    std::string unit = "ms";
    double target = 1;
};

Row makeRow(std::string name, Turns turns, double target);

// The median of the turns' own ratios when ours and the reference were measured in the same turns
// (a slow moment of the machine then slows both sides of a ratio), else the ratio of the medians.
double ratio(const Row& row);
double median(std::vector<double> values);
double smallest(const std::vector<double>& values);
double largest(const std::vector<double>& values);

struct Measurement {
    std::string name; // selects it on the command line
    std::function<std::vector<Row>()> run;
};

// Adds a measurement; used as `const bool registered = bench::registerMeasurement({...});` at namespace scope of
// the measurement's own file, so that a new file of rows needs no other change.
bool registerMeasurement(Measurement measurement);
const std::vector<Measurement>& measurements();

// A measurement that found its own results wrong (ours and the reference disagree) reports it here;
// the program then ends with a failure code after the table.
void reportFault(const std::string& what);
const std::vector<std::string>& faults();

} // namespace bench
