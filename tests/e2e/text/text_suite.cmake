# The "text" cases, and the search's cases of letter case, under one locale per ANSI code page, each
# in its own Wine prefix and display, so that they run side by side.
foreach(entry
        C.UTF-8:1252 pl_PL.UTF-8:1250 ru_RU.UTF-8:1251 el_GR.UTF-8:1253 tr_TR.UTF-8:1254
        ja_JP.UTF-8:932 zh_CN.UTF-8:936 ko_KR.UTF-8:949 zh_TW.UTF-8:950)
    string(REPLACE ":" ";" parts "${entry}")
    list(GET parts 0 locale)
    list(GET parts 1 codePage)
    if(locale STREQUAL "C.UTF-8")
        # The default prefix's locale: code page 1252, with the other suites (the labels suite holds
        # the case of labels in other scripts).
        qp_e2e_suite(text CODE_PAGE ${codePage})
    else()
        qp_e2e_suite(text LOCALE ${locale} CODE_PAGE ${codePage})
        qp_e2e_suite(labels LOCALE ${locale} CODE_PAGE ${codePage} CASES "labels in other scripts*")
        # The search's letter case in each script, over files in the code page where it holds them.
        qp_e2e_suite(search LOCALE ${locale} CODE_PAGE ${codePage} CASES "letter case*")
    endif()
endforeach()

# After the suites: Python's csv module reads what each saved to the same pages, both forms.
find_program(QP_PYTHON3 python3 REQUIRED)
add_test(NAME e2e.text.csv
    COMMAND ${QP_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/csv_check.py ${CMAKE_BINARY_DIR}/e2e-artifacts)
set_tests_properties(e2e.text.csv PROPERTIES DEPENDS
    "e2e.text;e2e.text.pl_PL;e2e.text.ru_RU;e2e.text.el_GR;e2e.text.tr_TR;e2e.text.ja_JP;e2e.text.zh_CN;e2e.text.ko_KR;e2e.text.zh_TW")
