// The history row: the real program's history window for a page, opened in a folder of 50 backups
// of the largest notebook (each with its own version of the page) until it shows, filled and
// painted, against reading those backups' bytes raw in this process.
#include "Alternating.h"
#include "BenchFolder_win32.h"
#include "HistoryWindow_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"
#include "RunningProgram_win32.h"

#include "Backups.h"
#include "Constants.h"
#include "DataFile.h"
#include "FolderLayout.h"
#include "MainWindowLayout.h"
#include "Notebook.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr const char* kMainClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr DWORD kTimeoutMs = 20000;
constexpr int kPage = 2;
constexpr int kTurns = 25;

using bench::Clock;
using bench::msSince;

std::vector<bench::Row> historyRows() {
    const std::string exe = bench::programFile();
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        bench::reportFault("history: no program file at " + exe);
        return {};
    }
    bench::BenchFolder folder("history");
    folder.copy(exe, "QuillmoorPagewick.exe");
    folder.write(qp::kDataFileName, bench::largestDataFile());
    folder.write(qp::kLabelFileName, bench::longestLabelFile());
    // Each backup holds its own version of the page, of the same length, so that each is a row.
    qp::Notebook nb;
    bench::fillLargest(nb);
    const std::string page = nb.pageText(kPage);
    std::vector<std::string> backups;
    std::size_t backupBytes = 0;
    for (int i = 0; i < qp::kBackupKeep; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        nb.pageText(kPage) = page;
        nb.pageText(kPage).replace(0, 3, number);
        const std::string bytes = qp::noteDataBytes(nb, bench::systemCodePage());
        const qp::LocalTime time{2020, 1, 1 + i / (24 * 60), (i / 60) % 24, i % 60, 0, 0};
        backups.push_back(qp::backupFileName(qp::backupStamp(time), i % 100));
        folder.write(backups.back(), bytes);
        backupBytes += bytes.size();
    }

    bench::RunningProgram program(folder.pathOf("QuillmoorPagewick.exe"), "", folder.path());
    if (!program.waitReady(kMainClass, kIdTextArea, bench::largestPages()[0].size(), kTimeoutMs)) {
        bench::reportFault("history: the program's window did not show page 1 in time");
        return {};
    }
    const LRESULT rows = qp::kBackupKeep + 1; // the page as it is now, and one row per backup
    bool ok = true;
    std::size_t bytesRead = 0;
    std::vector<double> laidOut; // until the first row's text is laid out too, one per call of `ours`
    auto ours = [&] {
        if (!ok) return 0.0;
        const auto start = Clock::now();
        HWND form = bench::openHistory(program, kPage, rows);
        const double shown = msSince(start);
        // The text box then lays out the first row's text, a full page, and paints it.
        ok = form && bench::waitPreview(form, page.size(), kTimeoutMs);
        laidOut.push_back(msSince(start));
        ok = ok && bench::closeHistory(program, form);
        return shown;
    };
    auto raw = [&] {
        const auto start = Clock::now();
        bytesRead = 0;
        for (const std::string& name : backups)
            bytesRead += bench::readPlain(folder.pathOf(name)).size();
        return msSince(start);
    };
    // Ours at most twice the time of reading the backups' bytes. The same turns give the time
    // until the first row's full page is laid out as well, against the same reads.
    const bench::Turns turns = bench::alternateFigures(ours, raw, kTurns);
    const bench::Row shown = bench::makeRow("history, 50 backups, shown filled, vs raw reads", turns, 2.0);
    if (!laidOut.empty()) laidOut.erase(laidOut.begin()); // the untimed first turn
    const bench::Row text =
        bench::makeRow("history, and its first text laid out, vs raw reads", {laidOut, turns.reference}, 2.0);
    if (!ok) bench::reportFault(shown.name + ": the history window did not show its rows, or close, in time");
    if (bytesRead != backupBytes) bench::reportFault(shown.name + ": the reference read short");
    if (!program.close(kTimeoutMs)) bench::reportFault(shown.name + ": the program did not end when closed");
    return {shown, text};
}

const bool kRegisteredHistory = bench::registerMeasurement({"history", historyRows});

} // namespace
