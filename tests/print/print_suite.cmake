# The print suite: the real program prints through CUPS onto a cups-pdf queue. suite.sh sets up the
# print path that each case of the driver's "print" suite needs, runs the case and checks the PDF
# with print_pdf_check, which lays the sample out with the core. Skipped (77) where cupsd cannot
# run, that is without root. The CUPS scheduler is the machine's: the print tests take turns
# (the lock qp_cups).
add_executable(print_pdf_check ${CMAKE_SOURCE_DIR}/tests/print/pdf_check.cpp)
target_link_libraries(print_pdf_check PRIVATE qp_core qp_warnings)

set(QP_PRINT_COMMAND bash ${CMAKE_SOURCE_DIR}/tests/print/suite.sh
    ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe $<TARGET_FILE:print_pdf_check>)
set(QP_PRINT_ENV "QP_WINDOWS_BUILD_DIR=${QP_WINDOWS_BUILD_DIR};QP_SOURCE_DIR=${CMAKE_SOURCE_DIR};QP_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts")

add_test(NAME e2e.print COMMAND ${QP_PRINT_COMMAND})
set_tests_properties(e2e.print PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK "wine_desktop;qp_cups" TIMEOUT 300
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${QP_WINE_ENV};${QP_PRINT_ENV};QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work;QP_PRINT_STATE=${CMAKE_BINARY_DIR}/print-state")

# The printed page in the script of another code page, under that code page's locale.
foreach(entry ru_RU.UTF-8:1251:sample-cyrillic.txt ja_JP.UTF-8:932:sample-japanese.txt)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 locale)
    list(GET parts 1 codePage)
    list(GET parts 2 sample)
    string(REGEX REPLACE "\\..*$" "" short "${locale}")
    string(REGEX REPLACE "[^A-Za-z0-9_]" "_" key "${locale}")
    qp_wine_locale_env(env ${locale})
    add_test(NAME e2e.print.${short} COMMAND ${QP_PRINT_COMMAND} ${sample})
    set_tests_properties(e2e.print.${short} PROPERTIES FIXTURES_REQUIRED wine_${key}
        RESOURCE_LOCK "wine_desktop_${key};qp_cups" TIMEOUT 300 SKIP_RETURN_CODE 77
        ENVIRONMENT "${env};${QP_PRINT_ENV};QP_E2E_CODE_PAGE=${codePage};QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work-${short};QP_PRINT_STATE=${CMAKE_BINARY_DIR}/print-state-${short}")
endforeach()
