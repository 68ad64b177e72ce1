# quillery_add_test(NAME source... LIBS lib...)
# One Qt Test executable per area, registered with CTest, run from the
# program folder with the offscreen platform.
#
# CTest labels: "unit" tests need no window, "window" tests drive real
# windows (offscreen), "kill" tests kill child processes in the middle of a
# write, "install" installs the program into a scratch folder. Run one kind
# with `ctest -L window`. A test not named below is a unit test.
set(QUILLERY_WINDOW_TESTS
  tst_mainbook tst_mainwindow tst_damaged_files tst_record_tools tst_options tst_startup
  tst_bookshelf tst_library_search tst_editor tst_word_export tst_splash_about
  tst_organizer_window tst_tools tst_help_mode tst_first_run tst_look_widgets
  tst_balloon tst_skin tst_calculator tst_book_controls tst_rich_edit)
set(QUILLERY_KILL_TESTS tst_table_kill tst_book_backup tst_search_index tst_inifile)

function(quillery_add_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${QUILLERY_BIN_DIR})
  if(name IN_LIST QUILLERY_WINDOW_TESTS)
    set(labels window)
  else()
    set(labels unit)
  endif()
  if(name IN_LIST QUILLERY_KILL_TESTS)
    list(APPEND labels kill)
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    LABELS "${labels}"
    TIMEOUT 600)
endfunction()
