# The soil-wall profile view: its layout as primitives, the window, printing
# to PDF and pictures of example walls (also at twice the scale).
kelda_add_qt_test(kelda_profile_test SCALED
  SOURCES profile/side_view_test.cpp
  LIBS kelda::mainwindow kelda::profile Qt6::PrintSupport)
