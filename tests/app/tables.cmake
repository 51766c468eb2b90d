kelda_add_qt_test(kelda_tables_test SCALED SOURCES tables/table_form_test.cpp LIBS kelda::tables)
