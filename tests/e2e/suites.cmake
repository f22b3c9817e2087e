# The end-to-end suites, one ctest test per doctest suite of e2e_driver.exe. Included by
# tests/wine/CMakeLists.txt in the native build, where qp_wine_test is defined.
#   qp_e2e_suite(<suite> [TIMEOUT seconds])
# Each case gets a fresh program folder under e2e-work/ of this build; screenshots go to
# e2e-artifacts/.
function(qp_e2e_suite suite)
    cmake_parse_arguments(S "" "TIMEOUT" "" ${ARGN})
    if(NOT S_TIMEOUT)
        set(S_TIMEOUT 300)
    endif()
    qp_wine_test(NAME e2e.${suite} TIMEOUT ${S_TIMEOUT}
        COMMAND ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe --test-suite=${suite} --duration=true)
    set_property(TEST e2e.${suite} APPEND PROPERTY ENVIRONMENT
        "QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work" "QP_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts")
endfunction()

qp_e2e_suite(main)
qp_e2e_suite(labels)
qp_e2e_suite(instructions)
qp_e2e_suite(search)
qp_e2e_suite(recovery)
qp_e2e_suite(accessibility)
qp_e2e_suite(fit)
qp_e2e_suite(shortcuts)
qp_e2e_suite(questions)
qp_e2e_suite(history)
# The save suite and its file-system fault cases: tests/save/.
include(${CMAKE_SOURCE_DIR}/tests/save/save_suite.cmake)
# The print suite needs the CUPS print path: tests/print/ sets it up and runs the "print" cases.
include(${CMAKE_SOURCE_DIR}/tests/print/print_suite.cmake)
