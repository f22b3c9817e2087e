# The Windows download: "cpack" in the Windows build folder makes QuillmoorPagewick-3.1-win64.zip,
# a folder of that name holding the program file, the licence, the user guide and wine-fonts.reg,
# the font substitutes for running it under Wine.
#
# The build is reproducible: two clean builds of the same sources, in any two folders, give the
# same bytes. The linker writes no time stamp into the PE header, no build path reaches the
# binary, and every entry of the archive carries the time of the sources' last change instead of
# the times of the build.
install(TARGETS QuillmoorPagewick RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(FILES ${CMAKE_SOURCE_DIR}/docs/README.txt DESTINATION .)
include(${CMAKE_CURRENT_LIST_DIR}/WineFonts.cmake)
install(FILES ${CMAKE_BINARY_DIR}/wine-fonts.reg DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME QuillmoorPagewick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
set(CPACK_PACKAGE_FILE_NAME QuillmoorPagewick-${CPACK_PACKAGE_VERSION}-win64)
set(CPACK_PACKAGE_VENDOR "the Quillmoor Pagewick authors")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# The time the archive gives its files: SOURCE_DATE_EPOCH where the builder sets it, else the
# time of the commit the sources come from.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(CPACK_QP_SOURCE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                        OUTPUT_VARIABLE CPACK_QP_SOURCE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT CPACK_QP_SOURCE_EPOCH MATCHES "^[0-9]+$")
        set(CPACK_QP_SOURCE_EPOCH 1767225600) # 2026-01-01, for sources that are not a git checkout
    endif()
endif()
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/NormalizePackage.cmake)
include(CPack)
