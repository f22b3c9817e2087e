// The benchmark's registry: each measurement registers itself and yields rows of the result table.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// One row: the time (or size) of ours and of the reference, both measured in this run. The ratio is
// reference / ours, so bigger is better; the target is the smallest ratio that counts as met.
struct Row {
    std::string name;
    double ours = 0;
    double reference = 0;
    std::string unit = "ms";
    double targetRatio = 1;
};

struct Measurement {
    std::string name; // selects it on the command line
    std::function<std::vector<Row>()> run;
};

// Adds a measurement; used as `const bool registered = bench::Register({...});` at namespace scope of
// the measurement's own file, so that a new file of rows needs no other change.
bool Register(Measurement measurement);
const std::vector<Measurement>& Measurements();

// A measurement that found its own results wrong (ours and the reference disagree) reports it here;
// the program then ends with a failure code after the table.
void ReportFault(const std::string& what);
const std::vector<std::string>& Faults();

} // namespace bench
