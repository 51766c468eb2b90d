# The main window: menus and their rules, file commands, recent files,
# options, the analysis run through the real engine library.
kelda_add_qt_test(kelda_mainwindow_test SCALED
  SOURCES mainwindow/main_form_test.cpp
  LIBS kelda::mainwindow)
add_dependencies(kelda_mainwindow_test Kelda2013_DLL)

# The timed start of the real executable (KELDA_QUIT_AFTER_FIRST_PAINT).
kelda_add_qt_test(kelda_first_paint_test
  SOURCES mainwindow/first_paint_test.cpp
  LIBS kelda::mainwindow)
target_compile_definitions(kelda_first_paint_test PRIVATE KELDA_APP_EXECUTABLE="$<TARGET_FILE:Kelda2013>")
add_dependencies(kelda_first_paint_test Kelda2013)

# Run Analysis on a full disk: a small tmpfs where mounting is permitted, and
# the real engine under a file-size limit everywhere.
kelda_add_qt_test(kelda_run_faults_test SCALED
  SOURCES mainwindow/run_faults_test.cpp
  LIBS kelda::mainwindow)
add_dependencies(kelda_run_faults_test Kelda2013_DLL kelda_test_engine_file_size_limited)
target_compile_definitions(kelda_run_faults_test PRIVATE
  KELDA_TEST_ENGINE_FILE_SIZE_LIMITED="$<TARGET_FILE:kelda_test_engine_file_size_limited>")
