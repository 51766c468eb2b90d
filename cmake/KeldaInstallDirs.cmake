# Where an installation puts its parts, below any prefix (GNUInstallDirs):
#   bin/                      Kelda2013, kelda, kelda-plot
#   <libdir>/kelda/           libKelda2013_DLL.so, the engine loaded for each run
#                             (a private folder: the library is the program's
#                             own, loaded by path, not one for other programs
#                             to link against)
#   share/kelda/manual/       the user's and technical manuals (HTML)
#   share/kelda/examples/     the example wall data files
#   share/applications, share/mime/packages, share/icons/hicolor, share/man/man1
#   share/doc/kelda/          copyright and change log
# The program finds the engine and the manual from its own folder through
# the relative paths below, so that an installation works from any prefix
# and from a staging folder (DESTDIR) alike.
include(GNUInstallDirs)

set(KELDA_INSTALL_ENGINE_DIR "${CMAKE_INSTALL_LIBDIR}/kelda")
# On a multiarch system the private folder goes below the architecture's
# library folder for any prefix, as the system's own packages do (and the
# dynamic linker's cache, which the engine does not need, stays untouched).
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(KELDA_INSTALL_ENGINE_DIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}/kelda")
endif()
set(KELDA_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/kelda")
set(KELDA_INSTALL_MANUAL_DIR "${KELDA_INSTALL_DATA_DIR}/manual")
set(KELDA_INSTALL_EXAMPLES_DIR "${KELDA_INSTALL_DATA_DIR}/examples")
# Named after the package, as Debian asks, whatever the project is called.
set(KELDA_INSTALL_DOC_DIR "${CMAKE_INSTALL_DATADIR}/doc/kelda")

file(RELATIVE_PATH KELDA_ENGINE_RELATIVE_INSTALL_DIR
  "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${KELDA_INSTALL_ENGINE_DIR}")
file(RELATIVE_PATH KELDA_MANUAL_RELATIVE_INSTALL_DIR
  "/prefix/${CMAKE_INSTALL_BINDIR}" "/prefix/${KELDA_INSTALL_MANUAL_DIR}")
