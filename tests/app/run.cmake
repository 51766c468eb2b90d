# The analysis run against the real engine library, and against small
# stand-in libraries for the engine's failures: one that lacks the entry
# point, one that refuses the interface number, one that starts a second
# run from inside the call, and one that runs the real engine on a full disk.
foreach(variant without_entry refusing reentering file_size_limited)
  add_library(kelda_test_engine_${variant} SHARED run/test_engine.cpp)
  string(TOUPPER ${variant} _define)
  target_compile_definitions(kelda_test_engine_${variant} PRIVATE KELDA_TEST_ENGINE_${_define})
endforeach()
# The real engine under a limit on the size of files, for a full disk that
# every machine can make.
target_compile_definitions(kelda_test_engine_file_size_limited PRIVATE
  KELDA_ENGINE_FILE="$<TARGET_FILE:Kelda2013_DLL>")
target_link_libraries(kelda_test_engine_file_size_limited PRIVATE ${CMAKE_DL_LIBS})

kelda_add_qt_test(kelda_run_test SOURCES run/analysis_run_test.cpp LIBS kelda::run)
add_dependencies(kelda_run_test Kelda2013_DLL
  kelda_test_engine_without_entry kelda_test_engine_refusing kelda_test_engine_reentering)
# The reentering engine finds the test's callback among the executable's symbols.
set_target_properties(kelda_run_test PROPERTIES ENABLE_EXPORTS ON)
target_compile_definitions(kelda_run_test PRIVATE
  KELDA_ENGINE_FILE="$<TARGET_FILE:Kelda2013_DLL>"
  KELDA_TEST_ENGINE_WITHOUT_ENTRY="$<TARGET_FILE:kelda_test_engine_without_entry>"
  KELDA_TEST_ENGINE_REFUSING="$<TARGET_FILE:kelda_test_engine_refusing>"
  KELDA_TEST_ENGINE_REENTERING="$<TARGET_FILE:kelda_test_engine_reentering>")

# Two programs running analyses at once: two processes of this helper.
add_executable(kelda_run_repeatedly run/run_repeatedly.cpp)
target_link_libraries(kelda_run_repeatedly PRIVATE kelda::run kelda::compile_options)
add_dependencies(kelda_run_test kelda_run_repeatedly)
target_compile_definitions(kelda_run_test PRIVATE KELDA_RUN_REPEATEDLY="$<TARGET_FILE:kelda_run_repeatedly>")
