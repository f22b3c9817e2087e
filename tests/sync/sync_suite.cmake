# The sync suite: the driver's "sync" cases on two computers at once, each a Wine prefix and display
# of its own (build/native/wine-state-syncA and -syncB, made and ended by the Wine fixtures'
# scripts), whose program folders two Syncthing instances started by suite.sh keep in sync.
foreach(side A B)
    set(env_${side} "QP_WINE_STATE=${CMAKE_BINARY_DIR}/wine-state-sync${side}")
    add_test(NAME wine.setup.sync${side} COMMAND ${QP_WINE_SCRIPTS}/setup.sh)
    add_test(NAME wine.cleanup.sync${side} COMMAND ${QP_WINE_SCRIPTS}/cleanup.sh)
    set_tests_properties(wine.setup.sync${side} PROPERTIES FIXTURES_SETUP wine_sync${side} ENVIRONMENT "${env_${side}}"
        TIMEOUT 300)
    set_tests_properties(wine.cleanup.sync${side} PROPERTIES FIXTURES_CLEANUP wine_sync${side}
        ENVIRONMENT "${env_${side}}")
endforeach()

# After a run that ctest ended from outside (its time limit), the suite's Syncthing instances and
# Wine processes are ended by their ids here.
add_test(NAME sync.cleanup COMMAND bash ${CMAKE_SOURCE_DIR}/tests/sync/suite.sh --stop)

add_test(NAME e2e.sync
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/sync/suite.sh ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe --duration=true)
set(QP_SYNC_ENV "QP_WINE_STATE_A=${CMAKE_BINARY_DIR}/wine-state-syncA;QP_WINE_STATE_B=${CMAKE_BINARY_DIR}/wine-state-syncB;QP_SYNC_STATE=${CMAKE_BINARY_DIR}/sync-state")
set_tests_properties(sync.cleanup PROPERTIES FIXTURES_CLEANUP sync ENVIRONMENT "${QP_SYNC_ENV}")
set_tests_properties(e2e.sync PROPERTIES FIXTURES_REQUIRED "wine_syncA;wine_syncB;sync"
    RESOURCE_LOCK "wine_desktop_syncA;wine_desktop_syncB" TIMEOUT 600 SKIP_RETURN_CODE 77
    ENVIRONMENT "${QP_SYNC_ENV};QP_SYNC_DEADLINE=500;QP_WINDOWS_BUILD_DIR=${QP_WINDOWS_BUILD_DIR};QP_SOURCE_DIR=${CMAKE_SOURCE_DIR};QP_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts/sync")
