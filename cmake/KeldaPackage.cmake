# What an installation holds beside the programs (which the folders that
# build them install), and `make package`: a Debian package made by CPack.
#
#   cmake --install build --prefix /usr          # or: make install PREFIX=/usr DESTDIR=...
#   cpack --config build/CPackConfig.cmake       # or: make package
#
# The desktop entry, the MIME types and the icons make a wall data file open
# in Kelda2013 from a file manager; the desktop's own triggers (desktop-file-
# utils, shared-mime-info, hicolor-icon-theme) refresh their caches when the
# package is installed or removed, so the package needs no scripts of its own.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelda.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/kelda-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kelda.xml)
file(GLOB _examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.kl4d)
install(FILES ${_examples} DESTINATION ${KELDA_INSTALL_EXAMPLES_DIR})

# Debian's documentation: the copyright file and the change log, compressed
# as Debian policy asks.
set(_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND gzip -n -9 -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${_changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  COMMENT "" VERBATIM)
add_custom_target(kelda_changelog ALL DEPENDS ${_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${_changelog} DESTINATION ${KELDA_INSTALL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelda)
set(CPACK_PACKAGE_VENDOR Varnik)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "analysis of flexible retaining walls")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Varnik Kelda Developers <kelda@varnik.com>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack writes the summary as the synopsis and indents the text below it.
set(CPACK_PACKAGE_DESCRIPTION [=[Kelda analyses flexible retaining walls (sheet piles and similar walls that
hold back soil above an excavation, free-standing or tied back) as a
beam-column on nonlinear soil supports (p-y curves), solved by an iterated
finite-difference method. It generates the earth and water pressures and the
p-y curves from the soil layers, and gives deflection, slope, bending moment,
shear and soil reaction along the wall for one analysis, short-term and
long-term analyses or up to five construction stages.

The package holds the desktop program Kelda2013, the command-line tools
kelda (batch analyses) and kelda-plot (result graphs without a display), the
analysis engine, the user's manual and the technical manual, and examples.]=])
# The library dependencies come from dpkg-shlibdeps; the platform plugins
# that draw the windows are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
if(TARGET _kelda) # the Python package (python/CMakeLists.txt)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${KELDA_PYTHON_PACKAGE_DEPENDS}")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "${KELDA_PYTHON_PACKAGE_SUGGESTS}")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
