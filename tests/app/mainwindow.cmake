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
