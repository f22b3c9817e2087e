# The end-to-end suites, one ctest test per doctest suite of e2e_driver.exe. Included by
# tests/wine/CMakeLists.txt in the native build, where qp_wine_test is defined.
#   qp_e2e_suite(<suite> [TIMEOUT seconds] [LOCALE locale | PLAIN] [CODE_PAGE n] [CASES pattern] [DRIVER name])
# Each suite runs in a Wine prefix and on a display of its own (qp_wine_test), and each case gets a
# fresh program folder under e2e-work/<test>/ of this build; screenshots go to e2e-artifacts/. With
# LOCALE the suite runs under that Linux locale, from the locale's own Wine prefix, as the test
# e2e.<suite>.<locale without its character map>; CODE_PAGE is the ANSI code page the locale must
# give (the driver checks GetACP() against it before any case); CASES runs only the cases whose names
# match the doctest pattern. With PLAIN the suite runs from the plain prefix (tests/wine/CMakeLists.txt)
# as the test e2e.<suite>.plain. DRIVER names a driver that holds fewer suites (default e2e_driver).
function(qp_e2e_suite suite)
    cmake_parse_arguments(S "PLAIN" "TIMEOUT;LOCALE;CODE_PAGE;CASES;DRIVER" "" ${ARGN})
    if(NOT S_TIMEOUT)
        set(S_TIMEOUT 300)
    endif()
    if(NOT S_DRIVER)
        set(S_DRIVER e2e_driver)
    endif()
    set(name e2e.${suite})
    set(filter "")
    if(S_CASES)
        set(filter "--test-case=${S_CASES}")
    endif()
    set(locale "")
    if(S_PLAIN)
        set(name e2e.${suite}.plain)
        set(locale PLAIN)
    elseif(S_LOCALE)
        string(REGEX REPLACE "\\..*$" "" short "${S_LOCALE}")
        set(name e2e.${suite}.${short})
        set(locale LOCALE ${S_LOCALE})
    endif()
    set(env "QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work/${name}")
    if(S_CODE_PAGE)
        list(APPEND env "QP_E2E_CODE_PAGE=${S_CODE_PAGE}")
    endif()
    qp_wine_test(NAME ${name} TIMEOUT ${S_TIMEOUT} ${locale} ENVIRONMENT ${env}
        COMMAND ${QP_WINDOWS_BUILD_DIR}/tests/e2e/${S_DRIVER}.exe --test-suite=${suite} ${filter} --duration=true)
endfunction()

# The main window's everyday paths: the end-to-end pass of the contributor's quick loop
# (scripts/test.sh --quick), which builds only the driver that holds this suite.
qp_e2e_suite(main DRIVER e2e_driver_main)
set_tests_properties(e2e.main PROPERTIES LABELS quick)
qp_e2e_suite(labels)
qp_e2e_suite(instructions)
qp_e2e_suite(search)
# Its loop of 200 kills takes 190-280 s on two cores beside other work.
qp_e2e_suite(recovery TIMEOUT 1500)
qp_e2e_suite(accessibility)
qp_e2e_suite(fit)
# Captions in a Wine prefix as wineboot makes it, without the faces the windows are laid out for.
qp_e2e_suite(fit PLAIN CASES "captions fit*")
# Every script in every control, in the project's prefix and in a plain one with the download's
# wine-fonts.reg imported.
qp_e2e_suite(scripts)
qp_e2e_suite(scripts PLAIN)
qp_e2e_suite(shortcuts)
qp_e2e_suite(questions)
qp_e2e_suite(history)
# A page of 5.27 million characters in a 10 MB notebook.
qp_e2e_suite(large TIMEOUT 600)
qp_e2e_suite(outside)
# How the text area wraps its lines, against a system text box.
qp_e2e_suite(wrap)
# The save suite and its file-system fault cases: tests/save/.
include(${CMAKE_SOURCE_DIR}/tests/save/save_suite.cmake)
# The print suite needs the CUPS print path: tests/print/ sets it up and runs the "print" cases.
include(${CMAKE_SOURCE_DIR}/tests/print/print_suite.cmake)
# Screens of several sizes, and a display that changes: tests/screens/.
include(${CMAKE_SOURCE_DIR}/tests/screens/screens_suite.cmake)
# Files in the code page of each locale the program is tried under: tests/e2e/text/.
include(${CMAKE_SOURCE_DIR}/tests/e2e/text/text_suite.cmake OPTIONAL)
# Two computers whose program folders a real Syncthing keeps in sync: tests/sync/.
include(${CMAKE_SOURCE_DIR}/tests/sync/sync_suite.cmake)
