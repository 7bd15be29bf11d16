# SPDX-License-Identifier: MIT
# Where `cmake --install` puts rod, and the packages CPack makes of that:
# a .deb from a Linux build, a zip from the Windows one.
include(GNUInstallDirs)

if(WIN32)
  # Unpacked anywhere, the program and its README side by side, the README
  # with the line ends Windows' editors expect.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/README.md)
  file(READ ${PROJECT_SOURCE_DIR}/README.md readme)
  string(REPLACE "\r\n" "\n" readme "${readme}")
  string(REPLACE "\n" "\r\n" readme "${readme}")
  file(WRITE ${PROJECT_BINARY_DIR}/README.txt "${readme}")
  install(TARGETS rod RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
else()
  install(TARGETS rod RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/rod.1
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(ROD_PACKAGE_MAINTAINER "rod developers <rod-maintainers@example.org>"
  CACHE STRING "Who a package names as its maintainer")

set(CPACK_PACKAGE_NAME rod)
set(CPACK_PACKAGE_VENDOR "rod developers")
set(CPACK_PACKAGE_CONTACT "${ROD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "asks in Russian for a rod's and a bend's length and prints V")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROD_PACKAGE_MAINTAINER}")
# CPack puts the summary on the Description line itself; this is the
# paragraph below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "rod reads two lengths and prints V = value, the same to the bit on every platform.")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Kept apart from CPACK_GENERATOR, which include(CPack) rewrites, for the
# tests that make the package.
if(WIN32)
  set(ROD_PACKAGE_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(ROD_PACKAGE_GENERATOR DEB)
endif()
set(CPACK_GENERATOR ${ROD_PACKAGE_GENERATOR})
include(CPack)
