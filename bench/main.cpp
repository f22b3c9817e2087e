// qp_bench [name...]: runs the registered measurements (those whose name contains one of the words
// given, or all) and prints one table row per result. The ratio is reference / ours, so a target
// below 1 allows ours to be slower: 0.50x means at most twice the reference's time.
#include "Measurement.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool Selected(const bench::Measurement& measurement, const std::vector<std::string>& words) {
    if (words.empty()) return true;
    for (const std::string& word : words)
        if (measurement.name.find(word) != std::string::npos) return true;
    return false;
}

std::string Figure(double value, const std::string& unit) {
    char text[64];
    std::snprintf(text, sizeof text, value < 10 ? "%.3f %s" : "%.1f %s", value, unit.c_str());
    return text;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::printf("%-42s | %14s | %14s | %9s | %7s | %s\n", "measurement", "ours", "reference", "ratio", "target", "met");
    std::printf("%s\n", std::string(42 + 3 + 14 + 3 + 14 + 3 + 9 + 3 + 7 + 6, '-').c_str());
    int missed = 0;
    for (const bench::Measurement& measurement : bench::Measurements()) {
        if (!Selected(measurement, words)) continue;
        for (const bench::Row& row : measurement.run()) {
            const double ratio = row.ours > 0 ? row.reference / row.ours : 0;
            const bool met = ratio >= row.targetRatio;
            if (!met) ++missed;
            std::printf("%-42s | %14s | %14s | %8.2fx | %6.2fx | %s\n", row.name.c_str(),
                        Figure(row.ours, row.unit).c_str(), Figure(row.reference, row.unit).c_str(), ratio,
                        row.targetRatio, met ? "yes" : "NO");
            std::fflush(stdout);
        }
    }
    std::printf("\n%d target%s missed\n", missed, missed == 1 ? "" : "s");
    for (const std::string& fault : bench::Faults())
        std::printf("FAULT: %s\n", fault.c_str());
    return bench::Faults().empty() ? 0 : 2;
}
