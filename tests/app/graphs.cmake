# The graph window: Plot menu, legend, read-out, zoom, line dialogs, saving
# pictures and printing to PDF (pdftoppm turns the page into a screenshot).
kelda_add_qt_test(kelda_plot_form_test SCALED SOURCES graphs/plot_form_test.cpp
  LIBS kelda::graphwindows kelda::results kelda::appdata Qt6::Svg)

# The main window's Graphics commands opening the graph windows.
kelda_add_qt_test(kelda_main_graphs_test SOURCES graphs/main_graphs_test.cpp LIBS kelda::mainwindow)
