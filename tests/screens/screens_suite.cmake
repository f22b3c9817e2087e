# The screens suite: the windows on screens of 1280x720, 1280x1024 and 1366x768 with a task bar and
# on 1920x1200, and a display changed while the program runs. suite.sh starts its own virtual
# screens and works in a Wine prefix of its own, so it needs neither the shared fixture nor its
# display.
add_test(NAME e2e.screens
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/screens/suite.sh ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe)
set_tests_properties(e2e.screens PROPERTIES TIMEOUT 400
    ENVIRONMENT "QP_WINE_STATE=${CMAKE_BINARY_DIR}/wine-state-screens;QP_WINDOWS_BUILD_DIR=${QP_WINDOWS_BUILD_DIR};QP_SOURCE_DIR=${CMAKE_SOURCE_DIR};QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work-screens;QP_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts")
