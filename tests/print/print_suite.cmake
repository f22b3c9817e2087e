# The print suite: the real program prints through CUPS onto a cups-pdf queue. suite.sh sets up the
# print path that each case of the driver's "print" suite needs, runs the case and checks the PDF
# with print_pdf_check, which lays the sample out with the core. Skipped (77) where cupsd cannot
# run, that is without root.
add_executable(print_pdf_check ${CMAKE_SOURCE_DIR}/tests/print/pdf_check.cpp)
target_link_libraries(print_pdf_check PRIVATE qp_core qp_warnings)

add_test(NAME e2e.print
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/print/suite.sh
        ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe $<TARGET_FILE:print_pdf_check>)
set_tests_properties(e2e.print PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_desktop TIMEOUT 300
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${QP_WINE_ENV};QP_WINDOWS_BUILD_DIR=${QP_WINDOWS_BUILD_DIR};QP_SOURCE_DIR=${CMAKE_SOURCE_DIR};QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work;QP_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts;QP_PRINT_STATE=${CMAKE_BINARY_DIR}/print-state")
