# The screens suite: the windows on screens of 1280x720, 1280x1024 and 1366x768 with a task bar and
# on 1920x1200, and a display changed while the program runs. suite.sh starts the smaller screens
# beside the test's own display.
qp_wine_test(NAME e2e.screens TIMEOUT 400 ENVIRONMENT "QP_E2E_WORK=${CMAKE_BINARY_DIR}/e2e-work/e2e.screens"
    COMMAND ${CMAKE_SOURCE_DIR}/tests/screens/suite.sh ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe)
