# The sync suite: the driver's "sync" cases on two computers at once, each a Wine prefix and display
# of its own (the test's own, and a second one that suite.sh makes beside it in the same way), whose
# program folders two Syncthing instances started by suite.sh keep in sync.

# After a run that ctest ended from outside (its time limit), the suite's Syncthing instances and
# Wine processes are ended by their ids here.
add_test(NAME sync.cleanup COMMAND bash ${CMAKE_SOURCE_DIR}/tests/sync/suite.sh --stop)

set(QP_SYNC_STATE_ENV "QP_SYNC_STATE=${CMAKE_BINARY_DIR}/sync-state")
qp_wine_test(NAME e2e.sync TIMEOUT 300 SKIP_RETURN_CODE 77
    ENVIRONMENT ${QP_SYNC_STATE_ENV} "QP_SYNC_DEADLINE=240" "QP_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts/sync"
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/sync/suite.sh ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe --duration=true)
set_tests_properties(e2e.sync PROPERTIES FIXTURES_REQUIRED "wine;sync")
set_tests_properties(sync.cleanup PROPERTIES FIXTURES_CLEANUP sync
    ENVIRONMENT "${QP_SYNC_STATE_ENV};${QP_WINE_ENV};QP_SUITE_STATE=${CMAKE_BINARY_DIR}/wine-state/suites/e2e.sync")
