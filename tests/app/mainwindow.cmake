# The main window: menus and their rules, file commands, recent files,
# options, the analysis run through the real engine library.
kelda_add_qt_test(kelda_mainwindow_test SCALED
  SOURCES mainwindow/main_form_test.cpp
  LIBS kelda::mainwindow)
add_dependencies(kelda_mainwindow_test Kelda2013_DLL)
