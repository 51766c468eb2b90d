# The help window over the built manuals, F1 in the program's windows, and
# the check that every place a window declares exists in the manual.
if(TARGET kelda_manual)
  kelda_add_qt_test(kelda_help_test SCALED
    SOURCES help/help_window_test.cpp
    LIBS kelda::mainwindow kelda::help)
  add_dependencies(kelda_help_test kelda_manual Kelda2013_DLL)
  target_compile_definitions(kelda_help_test PRIVATE KELDA_MANUAL_DIR="${KELDA_MANUAL_DIR}")
endif()
