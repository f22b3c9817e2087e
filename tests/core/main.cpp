// The doctest runner of the core tests. On Windows the same program also serves as the second
// process some file tests need (one that holds a file open, one started from another folder).
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <cstring>

#ifdef _WIN32
int runTestHelper(const char* role); // helper_win32.cpp
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
    constexpr const char* kHelperOption = "--helper=";
    if (argc == 2 && std::strncmp(argv[1], kHelperOption, std::strlen(kHelperOption)) == 0) {
        return runTestHelper(argv[1] + std::strlen(kHelperOption));
    }
#endif
    return doctest::Context(argc, argv).run();
}
