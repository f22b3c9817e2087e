// The runner of the end-to-end driver, the listener that tracks the running case, the progress
// lines, and the check of the code page that a locale must give.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include "CaseTracker.h"
#include "Driver.h"
#include "Progress.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>

namespace e2e {
namespace {

std::mutex g_mutex;
std::string g_case;
bool g_failed = false;
std::string g_stopReason;

std::mutex g_progressMutex;
ULONGLONG g_lastProgress = 0;

struct CaseListener : doctest::IReporter {
    explicit CaseListener(const doctest::ContextOptions&) {}
    void report_query(const doctest::QueryData&) override {}
    void test_run_start() override {}
    void test_run_end(const doctest::TestRunStats&) override {}
    void test_case_start(const doctest::TestCaseData& in) override {
        std::lock_guard lock(g_mutex);
        g_case = in.m_name;
        g_failed = false;
        reportStep(in.m_name);
    }
    void test_case_reenter(const doctest::TestCaseData&) override {}
    void test_case_end(const doctest::CurrentTestCaseStats&) override {
        std::string reason;
        {
            std::lock_guard lock(g_mutex);
            reason = g_stopReason;
        }
        if (reason.empty()) return;
        reportStep("the suite stops after this case, its other cases would meet the same: " + reason);
        std::cout.flush();
        std::fflush(nullptr);
        std::_Exit(1);
    }
    void test_case_exception(const doctest::TestCaseException&) override {
        std::lock_guard lock(g_mutex);
        g_failed = true;
    }
    void subcase_start(const doctest::SubcaseSignature&) override {}
    void subcase_end() override {}
    void log_assert(const doctest::AssertData& in) override {
        if (!in.m_failed) return;
        std::lock_guard lock(g_mutex);
        g_failed = true;
    }
    void log_message(const doctest::MessageData&) override {}
    void test_case_skipped(const doctest::TestCaseData&) override {}
};

} // namespace

void reportStep(std::string_view step) {
    std::lock_guard lock(g_progressMutex);
    // Flushed at once: the output is a pipe, and the line is worth something only while it is new.
    std::cout << "=== " << step << std::endl;
    g_lastProgress = GetTickCount64();
}

void reportRound(std::string_view what, int done, int total) {
    {
        std::lock_guard lock(g_progressMutex);
        if (GetTickCount64() - g_lastProgress < 10000) return;
    }
    reportStep(std::string(what) + " " + std::to_string(done) + " of " + std::to_string(total));
}

std::string currentCaseName() {
    std::lock_guard lock(g_mutex);
    return g_case;
}

bool currentCaseFailed() {
    std::lock_guard lock(g_mutex);
    return g_failed;
}

void stopRun(const std::string& reason) {
    std::lock_guard lock(g_mutex);
    if (g_stopReason.empty()) g_stopReason = reason;
}

} // namespace e2e

REGISTER_LISTENER("e2e_case_tracker", 1, e2e::CaseListener);

// A suite registered for a locale names the ANSI code page the locale must give: a locale that
// Wine does not map as expected would otherwise run every case on the wrong code page unnoticed.
int main(int argc, char** argv) {
    // Unbuffered, so that a driver that crashes still leaves every line it printed.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (const char* expected = std::getenv("QP_E2E_CODE_PAGE")) {
        const unsigned acp = GetACP();
        if (std::strtoul(expected, nullptr, 10) != acp) {
            std::fprintf(stderr, "the system code page is %u, not %s as the locale should give\n", acp, expected);
            return 1;
        }
        std::printf("system code page %u\n", acp);
    }
    doctest::Context context(argc, argv);
    const int result = context.run();
    // Inside a Wine virtual desktop, whose starter does not pass the exit code on, it goes to a file too.
    if (const char* path = std::getenv("QP_E2E_RESULT_FILE")) {
        if (std::FILE* file = std::fopen(e2e::windowsPath(path).c_str(), "w")) {
            std::fprintf(file, "%d\n", result);
            std::fclose(file);
        }
    }
    return result;
}
