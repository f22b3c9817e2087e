// qp_bench [name...]: runs the registered measurements (those whose name contains one of the words
// given, or all) and prints one table row per result: the smallest, median and largest figure of
// ours and of the reference, the ratio ours / reference and the target, the largest ratio that
// counts as met (1.20x: at most 1.2 times the reference's time).
#include "Measurement.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool selected(const bench::Measurement& measurement, const std::vector<std::string>& words) {
    if (words.empty()) return true;
    for (const std::string& word : words)
        if (measurement.name.find(word) != std::string::npos) return true;
    return false;
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, value < 10 ? "%.3f" : value < 1000 ? "%.1f" : "%.0f", value);
    return text;
}

// "min / median / max unit"
std::string spread(const std::vector<double>& values, const std::string& unit) {
    return number(bench::smallest(values)) + " / " + number(bench::median(values)) + " / " +
           number(bench::largest(values)) + " " + unit;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::printf("%-46s | %-26s | %-26s | %8s | %7s | %s\n", "measurement", "ours: min / median / max",
                "reference: min / median / max", "ratio", "target", "met");
    std::printf("%s\n", std::string(46 + 3 + 26 + 3 + 26 + 3 + 8 + 3 + 7 + 6, '-').c_str());
    int missed = 0;
    for (const bench::Measurement& measurement : bench::measurements()) {
        if (!selected(measurement, words)) continue;
        for (const bench::Row& row : measurement.run()) {
            const double ratio = bench::ratio(row);
            const bool met = !row.ours.empty() && !row.reference.empty() && ratio <= row.target;
            if (!met) ++missed;
            std::printf("%-46s | %-26s | %-26s | %7.3fx | %6.2fx | %s\n", row.name.c_str(),
                        spread(row.ours, row.unit).c_str(), spread(row.reference, row.unit).c_str(), ratio, row.target,
                        met ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
    std::printf("\n%d target%s missed\n", missed, missed == 1 ? "" : "s");
    for (const std::string& fault : bench::faults())
        std::printf("FAULT: %s\n", fault.c_str());
    return bench::faults().empty() ? 0 : 2;
}
