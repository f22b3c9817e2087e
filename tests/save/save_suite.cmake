# The save suite: the driver's "save" cases under Wine (the killed-save loop takes a few minutes),
# and the two cases that need a real file-system fault, which faults.sh mounts as root: a small
# tmpfs as a full disk and a bind mount made read-only under the running program. Skipped (77)
# where mounting is impossible.
qp_e2e_suite(save TIMEOUT 600)

add_test(NAME e2e.save.faults
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/save/faults.sh ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe)
set_tests_properties(e2e.save.faults PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_desktop TIMEOUT 300
    SKIP_RETURN_CODE 77
    ENVIRONMENT "${QP_WINE_ENV};QP_WINDOWS_BUILD_DIR=${QP_WINDOWS_BUILD_DIR};QP_SOURCE_DIR=${CMAKE_SOURCE_DIR};QP_E2E_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts;QP_SAVE_FAULTS_STATE=${CMAKE_BINARY_DIR}/save-faults")
