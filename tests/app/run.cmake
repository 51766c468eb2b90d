# The analysis run against the real engine library, and against small
# stand-in libraries for the engine's failures: one that lacks the entry
# point, one that refuses the interface number and one that starts a second
# run from inside the call.
foreach(variant without_entry refusing reentering)
  add_library(kelda_test_engine_${variant} SHARED run/test_engine.cpp)
  string(TOUPPER ${variant} _define)
  target_compile_definitions(kelda_test_engine_${variant} PRIVATE KELDA_TEST_ENGINE_${_define})
endforeach()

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
