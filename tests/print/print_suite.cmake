# The print suite: the real program prints through CUPS onto a cups-pdf queue. suite.sh sets up the
# print path that each case of the driver's "print" suite needs, runs the case and checks the PDF
# with print_pdf_check, which lays the sample out with the core. Skipped (77) where cupsd cannot
# run, that is without root. The CUPS scheduler is the machine's: the print tests take turns
# (the lock qp_cups).
add_executable(print_pdf_check ${CMAKE_SOURCE_DIR}/tests/print/pdf_check.cpp)
target_link_libraries(print_pdf_check PRIVATE qp_core qp_warnings)

set(QP_PRINT_COMMAND bash ${CMAKE_SOURCE_DIR}/tests/print/suite.sh
    ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe $<TARGET_FILE:print_pdf_check>)

qp_wine_test(NAME e2e.print RESOURCE_LOCK qp_cups SKIP_RETURN_CODE 77
    ENVIRONMENT "QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work/e2e.print" "QP_PRINT_STATE=${CMAKE_BINARY_DIR}/print-state"
    COMMAND ${QP_PRINT_COMMAND})

# The printed page in the script of another code page, under that code page's locale.
foreach(entry ru_RU.UTF-8:1251:sample-cyrillic.txt ja_JP.UTF-8:932:sample-japanese.txt)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 locale)
    list(GET parts 1 codePage)
    list(GET parts 2 sample)
    string(REGEX REPLACE "\\..*$" "" short "${locale}")
    qp_wine_test(NAME e2e.print.${short} LOCALE ${locale} RESOURCE_LOCK qp_cups SKIP_RETURN_CODE 77
        ENVIRONMENT "QP_E2E_CODE_PAGE=${codePage}" "QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work/e2e.print.${short}"
            "QP_PRINT_STATE=${CMAKE_BINARY_DIR}/print-state-${short}"
        COMMAND ${QP_PRINT_COMMAND} ${sample})
endforeach()
