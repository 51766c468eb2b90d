# kelda-plot run as a user runs it: every graph of a staged analysis to PNG,
# SVG and PDF, the picture sizes, and the messages and exit statuses of wrong
# arguments and missing or truncated files.
kelda_add_qt_test(kelda_plot_cli_test SOURCES plotcli/kelda_plot_test.cpp LIBS Qt6::Svg)
target_compile_definitions(kelda_plot_cli_test PRIVATE KELDA_PLOT_EXE="$<TARGET_FILE:kelda-plot>")
add_dependencies(kelda_plot_cli_test kelda-plot)
