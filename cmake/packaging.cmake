# SPDX-License-Identifier: MIT
# Where `cmake --install` puts rod, and the packages CPack makes of that:
# a .deb from a Linux build, a zip from the Windows one, each with the
# licence of everything inside it.  The same commit gives the same bytes.
# GNUInstallDirs is included with the catalogue's folder, in CMakeLists.txt.

# The modes of what is installed do not follow the builder's umask; the
# folders, which mkdir makes under it whatever mode is asked for, are seen
# to in a package by cpack_modes.cmake.
set(file_mode PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(program_mode PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ROD_PACKAGE_MAINTAINER "rod developers <rod-maintainers@example.org>"
  CACHE STRING "Who a package names as its maintainer")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The notices (CMakeLists.txt) are made first by every install of them,
# CPack's among them; an input of the link map that the table cannot
# place fails it there.  They are a component of their own, so that the
# tests can install the program alone (--component Unspecified) in a
# build whose notices cannot be made, such as a --coverage one.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${PROJECT_BINARY_DIR}\"
                          --target notices --config \"$<CONFIG>\"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR \"the notices of what is linked into rod could not be made\")
  endif()" COMPONENT notices)

if(WIN32)
  # The readme for Windows users; LICENSE.txt is made from rod.exe's link
  # map once it is linked (CMakeLists.txt).
  include(${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
  configure_file(${packaging}/README-windows.txt.in README-windows.txt @ONLY)
  file(READ ${PROJECT_BINARY_DIR}/README-windows.txt readme)
  rod_write_windows_text(${PROJECT_BINARY_DIR}/README.txt "${readme}")

  install(PROGRAMS ${ROD_SHIPPED_EXE} DESTINATION . ${program_mode})
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION . ${file_mode})
  install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION . ${file_mode}
    COMPONENT notices)
else()
  # The manual pages, English and Russian, and the changelog, with the
  # version and the date filled in, compressed as Debian wants them:
  # gzip -9n, which stores no file name and no time.
  include(${PROJECT_SOURCE_DIR}/cmake/cyrillic.cmake)
  configure_file(${PROJECT_SOURCE_DIR}/rod.1.in man/rod.1 @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/rod.ru.1.in man/ru/rod.1 @ONLY)
  rod_write_changelog(${PROJECT_SOURCE_DIR}/NEWS "${ROD_PACKAGE_MAINTAINER}"
    ${PROJECT_BINARY_DIR}/changelog)
  foreach(file man/rod.1 man/ru/rod.1 changelog)
    execute_process(COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/${file}
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/${file}.gz RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip -9n ${file} failed")
    endif()
  endforeach()

  install(TARGETS rod RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ${program_mode})
  install(FILES ${PROJECT_BINARY_DIR}/man/rod.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 ${file_mode})
  install(FILES ${PROJECT_BINARY_DIR}/man/ru/rod.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 ${file_mode})
  install(FILES ${packaging}/lintian-overrides RENAME rod
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides ${file_mode})
  # What a user of the package reads beside the manual pages; README.md is
  # the developers'.
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} ${file_mode})
  install(FILES ${PROJECT_BINARY_DIR}/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR} ${file_mode} COMPONENT notices)
endif()

# Values reach CPackConfig.cmake as they stand here: the ignore patterns'
# backslashes stay regex escapes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME rod)
set(CPACK_PACKAGE_VENDOR "the rod authors")
set(CPACK_PACKAGE_CONTACT "${ROD_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "calculator of V for the lengths of a rod and a bend, asked in Russian")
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
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

# Only what git tracks goes into a source package (cpack_project.cmake
# lays it out when the package is made); without git, the tree less what
# building and packaging leave in it.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/\\.cache/"
  "/_CPack_Packages/" "-Source\\.tar\\.[a-z0-9]+$")

# CPack stamps archives with SOURCE_DATE_EPOCH; where the caller has not
# set it, the time of the last commit, or without git the release date,
# read when the package is made.
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_project.cmake.in
  ${PROJECT_BINARY_DIR}/cpack_project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_project.cmake)
set(CPACK_ROD_LINKED_TABLE ${ROD_LINKED_TABLE})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_modes.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_modes.cmake)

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

# A folder that the install makes takes the umask of whoever installs, and
# one that others cannot enter hides rod from them.  Each folder between
# the prefix and a file installed is opened to all (bits are only added,
# so a folder such as Debian's setgid /usr/local/share keeps its own).
install(CODE [[
  # The manifest names each file without DESTDIR.
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  set(folders "")
  foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    get_filename_component(dir "${file}" DIRECTORY)
    string(FIND "${dir}/" "${prefix}/" at)
    while(at EQUAL 0 AND NOT dir STREQUAL prefix)
      list(APPEND folders "$ENV{DESTDIR}${dir}")
      get_filename_component(dir "${dir}" DIRECTORY)
      string(FIND "${dir}/" "${prefix}/" at)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  if(folders)
    execute_process(COMMAND chmod a+rx ${folders} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "cannot open the installed folders to all")
    endif()
  endif()
]])

# One command for a release: the packages of this build, and beside them
# an SPDX document for each and SHA256SUMS over all.  cpack builds what it
# installs first.  A .deb is made only of the build machine's own
# programs, whose libraries dpkg-shlibdeps can find; a cross build for
# Linux (aarch64) makes none, and says so.
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  add_custom_target(release
    COMMAND ${CMAKE_COMMAND} -E echo
            "release: a cross build for ${CMAKE_SYSTEM_NAME} makes no packages; a .deb of rod is made on the machine it is for"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()
if(WIN32)
  set(release_packages "rod-${PROJECT_VERSION}-win32.zip")
  set(make_packages COMMAND ${CMAKE_CPACK_COMMAND} -G ZIP)
else()
  set(release_packages "rod_${PROJECT_VERSION}_*.deb" "rod-${PROJECT_VERSION}-Source.tar.gz")
  set(make_packages COMMAND ${CMAKE_CPACK_COMMAND} -G DEB
    COMMAND ${CMAKE_CPACK_COMMAND} --config CPackSourceConfig.cmake)
endif()
add_custom_target(release
  ${make_packages}
  COMMAND ${CMAKE_COMMAND} -DDIR=${PROJECT_BINARY_DIR}
          "-DPACKAGES=${release_packages}" -DTABLE=${ROD_LINKED_TABLE}
          -DSOURCE=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DYEAR=${ROD_RELEASE_YEAR} -DEPOCH=${ROD_RELEASE_EPOCH}
          -P ${PROJECT_SOURCE_DIR}/cmake/bom.cmake
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  VERBATIM)
add_dependencies(release notices)
