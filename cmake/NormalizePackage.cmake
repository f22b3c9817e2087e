# Run by CPack once the archive is made: the zip format stores each file's times (modification,
# access and status change, the last of which no tool can set), so the archive is rewritten with
# one time for every entry, the sources' last change, by Debian's strip-nondeterminism.
find_program(QP_STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT QP_STRIP_NONDETERMINISM OR NOT CPACK_QP_SOURCE_EPOCH)
    message(WARNING "the archive keeps the times of this build: it is not reproducible")
    return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${QP_STRIP_NONDETERMINISM} --type zip --timestamp ${CPACK_QP_SOURCE_EPOCH} ${package}
                    COMMAND_ERROR_IS_FATAL ANY OUTPUT_QUIET)
endforeach()
