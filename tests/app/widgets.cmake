# The numeric entry field, the About box, the text editor launcher and the
# information boxes of the analysis run.
kelda_add_qt_test(kelda_widgets_test SCALED
  SOURCES
    widgets/widgets_test_main.cpp
    widgets/data_edit_test.cpp
    widgets/about_box_test.cpp
    widgets/text_editor_test.cpp
    widgets/message_boxes_test.cpp
  LIBS kelda::widgets kelda::run)
