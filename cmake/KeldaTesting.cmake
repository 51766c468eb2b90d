# kelda_add_test(NAME SOURCES src... [LIBS lib...])
# One GoogleTest executable per topic; every TEST is registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

function(kelda_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main kelda::compile_options)
  target_compile_definitions(${name} PRIVATE
    KELDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KELDA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "KELDA_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# kelda_add_qt_test(NAME SOURCES src... [LIBS lib...])
# One Qt Test executable, run by CTest on the offscreen platform (a 1600 x 1000
# screen, tests/app/offscreen.json, so that boxes size as on a desktop). Screenshots
# that the test writes go to KELDA_SCREENSHOT_DIR (build/screenshots); the same
# test runs a second time at twice the scale when SCALED is given.
function(kelda_add_qt_test name)
  cmake_parse_arguments(ARG "SCALED" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/app)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test Qt6::Widgets kelda::compile_options)
  target_compile_definitions(${name} PRIVATE
    KELDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KELDA_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(_env
    "QT_QPA_PLATFORM=offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/app/offscreen.json"
    "KELDA_BINARY_DIR=${PROJECT_BINARY_DIR}"
    "KELDA_SCREENSHOT_DIR=${PROJECT_BINARY_DIR}/screenshots"
    "XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}-config"
    "XDG_DATA_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}-data")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}")
  if(ARG_SCALED)
    add_test(NAME ${name}_scaled2 COMMAND ${name})
    set_tests_properties(${name}_scaled2 PROPERTIES ENVIRONMENT
      "${_env};QT_SCALE_FACTOR=2;KELDA_SCREENSHOT_SUFFIX=@2x")
  endif()
endfunction()
