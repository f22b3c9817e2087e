# The save suite: the driver's "save" cases under Wine (the killed-save loop takes a few minutes),
# and the two cases that need a real file-system fault, which faults.sh mounts as root: a small
# tmpfs as a full disk and a bind mount made read-only under the running program. Skipped (77)
# where mounting is impossible.
qp_e2e_suite(save TIMEOUT 1500)

qp_wine_test(NAME e2e.save.faults SKIP_RETURN_CODE 77
    ENVIRONMENT "QP_SAVE_FAULTS_STATE=${CMAKE_BINARY_DIR}/save-faults"
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/save/faults.sh ${QP_WINDOWS_BUILD_DIR}/tests/e2e/e2e_driver.exe)
