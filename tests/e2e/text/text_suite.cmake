# The "text" cases under one locale per ANSI code page, each in its own Wine prefix and display, so
# that they run side by side.
foreach(entry
        C.UTF-8:1252 pl_PL.UTF-8:1250 ru_RU.UTF-8:1251 el_GR.UTF-8:1253 tr_TR.UTF-8:1254
        ja_JP.UTF-8:932 zh_CN.UTF-8:936 ko_KR.UTF-8:949 zh_TW.UTF-8:950)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 locale)
    list(GET parts 1 codePage)
    if(locale STREQUAL "C.UTF-8")
        # The default prefix's locale: code page 1252, with the other suites.
        qp_e2e_suite(text CODE_PAGE ${codePage})
    else()
        qp_e2e_suite(text LOCALE ${locale} CODE_PAGE ${codePage})
    endif()
endforeach()
