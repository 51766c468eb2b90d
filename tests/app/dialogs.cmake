# The input dialogs of the Data and Options menus, in the real main window.
kelda_add_qt_test(kelda_dialogs_test SCALED
  SOURCES dialogs/input_dialogs_test.cpp
  LIBS kelda::mainwindow kelda::dialogs)
