# wine-fonts.reg for the download: a registry file that sets, in a Wine prefix of the user's own,
# the font substitutes that the project's own prefixes get from scripts/wine-fonts.sh. The faces
# are read from that script, so that both name the same two.
set(QP_WINE_FONTS_SCRIPT ${CMAKE_SOURCE_DIR}/scripts/wine-fonts.sh)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QP_WINE_FONTS_SCRIPT})
# The script's lines of the form: four blanks, "Face=Substitute".
file(STRINGS ${QP_WINE_FONTS_SCRIPT} QP_WINE_FONT_PAIRS REGEX "^    \"[^\"=\\\\]+=[^\"=\\\\]+\"$")
list(LENGTH QP_WINE_FONT_PAIRS QP_WINE_FONT_COUNT)
if(NOT QP_WINE_FONT_COUNT EQUAL 2)
    message(FATAL_ERROR "scripts/wine-fonts.sh names ${QP_WINE_FONT_COUNT} font substitutes, not 2")
endif()
# REGEDIT4: plain text in the ANSI code page with CR LF line ends (NEWLINE_STYLE below), which
# both Wine's and Windows' regedit import.
set(QP_WINE_FONTS_REG "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]\n")
foreach(pair IN LISTS QP_WINE_FONT_PAIRS)
    string(REGEX REPLACE "^    \"([^=]+)=(.+)\"$" "\"\\1\"=\"\\2\"" value "${pair}")
    string(APPEND QP_WINE_FONTS_REG "${value}\n")
endforeach()
string(APPEND QP_WINE_FONTS_REG "\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-fonts.reg CONTENT "${QP_WINE_FONTS_REG}" @ONLY NEWLINE_STYLE CRLF)
