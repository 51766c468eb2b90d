# Undo, redo and recovery in the real main window.
kelda_add_qt_test(kelda_edit_history_test SCALED
  SOURCES history/edit_history_test.cpp
  LIBS kelda::mainwindow kelda::dialogs)
