# wine-fonts.reg for the download: a registry file that sets, in a Wine prefix of the user's own,
# the font substitutes, font links and script fallbacks that the project's own prefixes get from
# scripts/wine-fonts.sh. The script prints the file itself (--reg), so that both hold the same.
set(QP_WINE_FONTS_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/wine-fonts.sh)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QP_WINE_FONTS_SCRIPT})
find_program(QP_BASH bash REQUIRED)
execute_process(COMMAND ${QP_BASH} ${QP_WINE_FONTS_SCRIPT} --reg
    OUTPUT_VARIABLE QP_WINE_FONTS_REG RESULT_VARIABLE QP_WINE_FONTS_RESULT)
if(NOT QP_WINE_FONTS_RESULT EQUAL 0 OR NOT QP_WINE_FONTS_REG MATCHES "^REGEDIT4\n")
    message(FATAL_ERROR "scripts/wine-fonts.sh --reg failed: ${QP_WINE_FONTS_RESULT}")
endif()
# REGEDIT4: plain text in the ANSI code page with CR LF line ends (NEWLINE_STYLE below), which
# both Wine's and Windows' regedit import.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-fonts.reg CONTENT "${QP_WINE_FONTS_REG}" @ONLY NEWLINE_STYLE CRLF)
