# The result summary, the results table and the report viewer, and what Run
# Analysis tells, through the main window and the real engine library.
kelda_add_qt_test(kelda_result_windows_test SCALED
  SOURCES resultwindows/result_windows_test.cpp
  LIBS kelda::mainwindow)
add_dependencies(kelda_result_windows_test Kelda2013_DLL kelda)
target_compile_definitions(kelda_result_windows_test PRIVATE KELDA_CLI="$<TARGET_FILE:kelda>")
