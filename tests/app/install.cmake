# The installation and the Debian package, checked in staging folders (the
# system itself is not touched). Both install from this build tree, one at
# a time.
add_test(NAME KeldaInstallIntoPrefix
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/install_test.sh ${PROJECT_BINARY_DIR})
add_test(NAME KeldaDebianPackage
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/install/package_test.sh ${PROJECT_BINARY_DIR})
set_tests_properties(KeldaInstallIntoPrefix KeldaDebianPackage PROPERTIES
  RESOURCE_LOCK kelda_install TIMEOUT 180 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
