# kelda-plot run as a user runs it: every graph of a staged analysis to PNG,
# SVG and PDF, the picture sizes, and the messages and exit statuses of wrong
# arguments and missing or truncated files.
kelda_add_qt_test(kelda_plot_cli_test SOURCES plotcli/kelda_plot_test.cpp LIBS Qt6::Svg)
target_compile_definitions(kelda_plot_cli_test PRIVATE KELDA_PLOT_EXE="$<TARGET_FILE:kelda-plot>")
add_dependencies(kelda_plot_cli_test kelda-plot)

# Every integer of three plot files through its boundary values, each drawn by
# the real kelda-plot (an exit status, never a signal), and the desktop
# program started beside the worst of them.
kelda_add_test(plot_boundary_sweep_test SOURCES plotcli/plot_boundary_sweep_test.cpp LIBS kelda::results)
target_compile_definitions(plot_boundary_sweep_test PRIVATE
  KELDA_PLOT_EXE="$<TARGET_FILE:kelda-plot>" KELDA_APP_EXE="$<TARGET_FILE:Kelda2013>")
add_dependencies(plot_boundary_sweep_test kelda-plot Kelda2013)
