# The real executable on a real X server (Xvfb, xdotool).
find_program(KELDA_XVFB_RUN xvfb-run)
find_program(KELDA_XDOTOOL xdotool)
if(KELDA_XVFB_RUN AND KELDA_XDOTOOL)
  add_test(NAME Kelda2013EndToEndOnX
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_analysis_on_x.sh $<TARGET_FILE:Kelda2013>
            ${PROJECT_SOURCE_DIR}/examples/cantilever.kl4d)
  set_tests_properties(Kelda2013EndToEndOnX PROPERTIES
    ENVIRONMENT "KELDA_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/screenshots" TIMEOUT 120)
  # Undo of a division change, and recovery after SIGKILL, through the keyboard.
  add_test(NAME Kelda2013UndoOnX
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/undo_on_x.sh $<TARGET_FILE:Kelda2013>
            ${PROJECT_SOURCE_DIR}/examples/anchored-tie-back.kl4d)
  add_test(NAME Kelda2013RecoveryOnX
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/recovery_on_x.sh $<TARGET_FILE:Kelda2013>
            ${PROJECT_SOURCE_DIR}/examples/cantilever.kl4d)
  set_tests_properties(Kelda2013UndoOnX Kelda2013RecoveryOnX PROPERTIES
    ENVIRONMENT "KELDA_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/screenshots" TIMEOUT 120)
  # xvfb-run -a picks a free display number, but two started at the same
  # moment can pick the same one: the X tests run one at a time.
  set_tests_properties(Kelda2013EndToEndOnX Kelda2013UndoOnX Kelda2013RecoveryOnX PROPERTIES
    RESOURCE_LOCK kelda_x_server)
else()
  message(WARNING "xvfb-run or xdotool missing: the end-to-end test of Kelda2013 is not built (scripts/bootstrap installs them)")
endif()

# The installed program (DESTDIR staging) on a real X server.
if(KELDA_XVFB_RUN AND KELDA_XDOTOOL)
  add_test(NAME Kelda2013InstalledOnX
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/installed_program_on_x.sh ${PROJECT_BINARY_DIR})
  set_tests_properties(Kelda2013InstalledOnX PROPERTIES
    ENVIRONMENT "KELDA_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/screenshots" TIMEOUT 120 RESOURCE_LOCK "kelda_install;kelda_x_server")
endif()
