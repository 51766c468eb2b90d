# The graph renderer on images, pictures and pages (known pixels, BMP sizing,
# SVG and PDF), with screenshots of the graphs of real analyses.
kelda_add_qt_test(kelda_graph_renderer_test SCALED SOURCES renderer/graph_renderer_test.cpp
  LIBS kelda::graphs kelda::results kelda::appdata Qt6::Svg)
