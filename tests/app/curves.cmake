# The curve tables with their chart (the window, the file and clipboard rows),
# and staged construction through the main window (the dialog, the stage files).
kelda_add_qt_test(kelda_curves_test SCALED SOURCES curves/table_chart_form_test.cpp LIBS kelda::charts)
kelda_add_qt_test(kelda_stages_test SCALED SOURCES curves/stage_test.cpp LIBS kelda::mainwindow)
