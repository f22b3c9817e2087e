// The history row: the real program's history window for a page, opened in a folder of 50 backups
// of the largest notebook (each with its own version of the page) until it shows, filled and
// painted, against reading those backups' bytes raw in this process.
#include "Alternating.h"
#include "BenchFolder_win32.h"
#include "HistoryWindow_win32.h"
#include "LargestNotebook.h"
#include "Measurement.h"
#include "RunningProgram_win32.h"

#include "Constants.h"
#include "DataFile.h"
#include "MainWindowLayout.h"
#include "Notebook.h"
#include "Backups.h"
#include "Win32CodePage.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr const char* kMainClass = "FORM_QUILLMOOR PAGEWICK_FORM1_CLASS";
constexpr DWORD kTimeoutMs = 20000;
constexpr int kPage = 2;
constexpr int kTurns = 25;

using bench::Clock;
using bench::MsSince;

std::vector<bench::Row> HistoryRows() {
    const std::string exe = bench::ProgramFile();
    if (GetFileAttributesA(exe.c_str()) == INVALID_FILE_ATTRIBUTES) {
        bench::ReportFault("history: no program file at " + exe);
        return {};
    }
    bench::BenchFolder folder("history");
    folder.Copy(exe, "QuillmoorPagewick.exe");
    folder.Write(qp::kDataFileName, bench::LargestDataFile());
    folder.Write(qp::kLabelFileName, bench::LongestLabelFile());
    // Each backup holds its own version of the page, of the same length, so that each is a row.
    qp::Notebook nb;
    bench::FillLargest(nb);
    const std::string page = nb.pageText(kPage);
    std::vector<std::string> backups;
    std::size_t backupBytes = 0;
    for (int i = 0; i < qp::BACKUP_KEEP; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", i);
        nb.pageText(kPage) = page;
        nb.pageText(kPage).replace(0, 3, number);
        const std::string bytes = qp::noteDataBytes(nb, qp::systemCodePage());
        const qp::LocalTime time{2020, 1, 1 + i / (24 * 60), (i / 60) % 24, i % 60, 0, 0};
        backups.push_back(qp::backupFileName(qp::backupStamp(time), i % 100));
        folder.Write(backups.back(), bytes);
        backupBytes += bytes.size();
    }

    bench::RunningProgram program(folder.PathOf("QuillmoorPagewick.exe"), "", folder.Path());
    if (!program.WaitReady(kMainClass, kIdTextArea, bench::LargestPages()[0].size(), kTimeoutMs)) {
        bench::ReportFault("history: the program's window did not show page 1 in time");
        return {};
    }
    const LRESULT rows = qp::BACKUP_KEEP + 1; // the page as it is now, and one row per backup
    bool ok = true;
    std::size_t bytesRead = 0;
    std::vector<double> laidOut; // until the first row's text is laid out too, one per call of `ours`
    auto ours = [&] {
        if (!ok) return 0.0;
        const auto start = Clock::now();
        HWND form = bench::OpenHistory(program, kPage, rows);
        const double shown = MsSince(start);
        // The text box then lays out the first row's text, a full page, and paints it.
        ok = form && bench::WaitPreview(form, page.size(), kTimeoutMs);
        laidOut.push_back(MsSince(start));
        ok = ok && bench::CloseHistory(program, form);
        return shown;
    };
    auto raw = [&] {
        const auto start = Clock::now();
        bytesRead = 0;
        for (const std::string& name : backups)
            bytesRead += bench::ReadPlain(folder.PathOf(name)).size();
        return MsSince(start);
    };
    // Ours at most twice the time of reading the backups' bytes. The same turns give the time
    // until the first row's full page is laid out as well, against the same reads.
    const bench::Turns turns = bench::AlternateFigures(ours, raw, kTurns);
    const bench::Row shown = bench::MakeRow("history, 50 backups, shown filled, vs raw reads", turns, 2.0);
    if (!laidOut.empty()) laidOut.erase(laidOut.begin()); // the untimed first turn
    const bench::Row text =
        bench::MakeRow("history, and its first text laid out, vs raw reads", {laidOut, turns.reference}, 2.0);
    if (!ok) bench::ReportFault(shown.name + ": the history window did not show its rows, or close, in time");
    if (bytesRead != backupBytes) bench::ReportFault(shown.name + ": the reference read short");
    if (!program.Close(kTimeoutMs)) bench::ReportFault(shown.name + ": the program did not end when closed");
    return {shown, text};
}

const bool registeredHistory = bench::Register({"history", HistoryRows});

} // namespace
