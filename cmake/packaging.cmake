# SPDX-License-Identifier: MIT
# Where `cmake --install` puts rod, and the packages CPack makes of that:
# a .deb from a Linux build, a zip from the Windows one, each with the
# licence of everything inside it.  The same commit gives the same bytes.
include(GNUInstallDirs)

set(ROD_PACKAGE_MAINTAINER "rod developers <rod-maintainers@example.org>"
  CACHE STRING "Who a package names as its maintainer")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

if(WIN32)
  # Text for Windows users: CR LF line ends, and a byte order mark where
  # the text is not ASCII, so that every Notepad reads it as UTF-8.
  function(windows_text out)
    set(text "")
    foreach(in IN LISTS ARGN)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${in})
      file(READ ${in} part)
      string(APPEND text "${part}")
    endforeach()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    if(text MATCHES "[^\t\r\n -~]")
      string(ASCII 239 187 191 bom)
      set(text "${bom}${text}")
    endif()
    file(WRITE ${out} "${text}")
  endfunction()
  windows_text(${PROJECT_BINARY_DIR}/README.txt ${packaging}/README-windows.txt)
  windows_text(${PROJECT_BINARY_DIR}/LICENSE.txt
    ${PROJECT_SOURCE_DIR}/LICENSE ${packaging}/notices-windows.txt)

  install(TARGETS rod RUNTIME DESTINATION .)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
    DESTINATION .)
else()
  # The manual page and the changelog compressed as Debian wants them:
  # gzip -9n, which stores no file name and no time.
  configure_file(${packaging}/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/rod.1)
  foreach(file ${PROJECT_SOURCE_DIR}/rod.1 ${PROJECT_BINARY_DIR}/changelog)
    get_filename_component(name ${file} NAME)
    execute_process(COMMAND gzip -9n -c ${file}
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/${name}.gz RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip -9n ${file} failed")
    endif()
  endforeach()

  install(TARGETS rod RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/rod.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${packaging}/copyright
    ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Values reach CPackConfig.cmake as they stand here: the ignore patterns'
# backslashes stay regex escapes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME rod)
set(CPACK_PACKAGE_VENDOR "the rod authors")
set(CPACK_PACKAGE_CONTACT "${ROD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "asks in Russian for a rod's and a bend's length and prints V")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROD_PACKAGE_MAINTAINER}")
# The paragraph below the summary, which CPack puts on the Description
# line itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
rod asks, in Russian, for the length of a rod and the length of a bend,
reads the two numbers and prints one line, V = value, from a fixed
formula.  V has the same bits on every platform, and its text the same
bytes.  At a terminal it then waits for a key, as the Windows console
program it comes from does.]])
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Only what git tracks goes into a source package, never a build tree.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/\\.cache/")

# CPack stamps archives with SOURCE_DATE_EPOCH; where the caller has not
# set it, the time of the last commit, read when the package is made.
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake.in
  ${PROJECT_BINARY_DIR}/cpack_project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_project.cmake)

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
