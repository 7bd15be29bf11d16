# SPDX-License-Identifier: MIT
# Where `cmake --install` puts rod, and the release made of that: a .deb
# from a Linux build, a zip from the Windows one, each with the licence of
# everything inside it, and a source package of the commit; each made by
# its own tool (cmake/package.cmake).  The same commit gives the same bytes.
# GNUInstallDirs is included with the catalogue's folder, in CMakeLists.txt.

# The modes of what is installed do not follow the builder's umask; nor
# do the folders' (below).
set(file_mode PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(program_mode PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(ROD_PACKAGE_MAINTAINER "the rod authors <rod-maintainers@example.org>"
  CACHE STRING "Who a package names as its maintainer")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The notices (CMakeLists.txt) are made first by every install of them,
# a package's among them; an input of the link map that the table cannot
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
  # The readme for Windows users; LICENSE.txt is the notices target's,
  # made from rod.exe's link map when the notices are installed.
  include(${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
  # Which Windows the readme says rod.exe runs on.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ROD_WINDOWS_RU "Программа работает в любой 32- или 64-разрядной версии Windows, начиная\nс Windows XP.")
    set(ROD_WINDOWS_EN "It runs on every 32-bit or 64-bit Windows from Windows XP on")
  else()
    set(ROD_WINDOWS_RU "Программа работает в любой 64-разрядной версии Windows.")
    set(ROD_WINDOWS_EN "It runs on every 64-bit Windows")
  endif()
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
  include(${PROJECT_SOURCE_DIR}/man/pages.cmake)
  rod_write_changelog(${PROJECT_SOURCE_DIR}/NEWS "${ROD_PACKAGE_MAINTAINER}"
    ${PROJECT_BINARY_DIR}/changelog)
  set(compressed changelog)
  foreach(page IN LISTS ROD_MAN_PAGES)
    rod_man_page(${page} built installed)
    string(REGEX REPLACE "=.*" "" source "${page}")
    configure_file(${PROJECT_SOURCE_DIR}/man/${source} ${built} @ONLY)
    list(APPEND compressed ${built})
    get_filename_component(folder ${installed} DIRECTORY)
    install(FILES ${PROJECT_BINARY_DIR}/${built}.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder} ${file_mode})
  endforeach()
  foreach(file IN LISTS compressed)
    execute_process(COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/${file}
      OUTPUT_FILE ${PROJECT_BINARY_DIR}/${file}.gz RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "gzip -9n ${file} failed")
    endif()
  endforeach()

  install(TARGETS rod RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} ${program_mode})
  # Only where dpkg owns the files: the .deb's build.
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    install(FILES ${packaging}/lintian-overrides RENAME rod
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides ${file_mode})
  endif()
  # What a user of the package reads beside the manual pages; README.md is
  # the developers'.
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} ${file_mode})
  install(FILES ${PROJECT_BINARY_DIR}/copyright
    DESTINATION ${CMAKE_INSTALL_DOCDIR} ${file_mode} COMPONENT notices)
endif()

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

# Which packages a release of this build makes, and the platform that
# names them: the zip's name, its readme's and SHA256SUMS-PLATFORM.
if(WIN32)
  set(ROD_PACKAGE_KIND zip)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(ROD_PACKAGE_PLATFORM win32)
  else()
    set(ROD_PACKAGE_PLATFORM win64)
  endif()
else()
  set(ROD_PACKAGE_KIND deb)
  set(ROD_PACKAGE_PLATFORM linux)
endif()

# What cmake/make_release.cmake and cmake/package.cmake need of this
# build: where it is, what it is for, and how it was configured, which a
# release builds afresh without its flags.
set(ROD_PACKAGE_SETTINGS ${PROJECT_BINARY_DIR}/package-settings.cmake)
string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
set(flags "")
foreach(kind C_FLAGS CXX_FLAGS EXE_LINKER_FLAGS)
  string(APPEND flags " ${CMAKE_${kind}} ${CMAKE_${kind}_${type}}")
endforeach()
file(WRITE ${ROD_PACKAGE_SETTINGS}
  "set(ROD_SOURCE [==[${PROJECT_SOURCE_DIR}]==])\n"
  "set(ROD_BUILD [==[${PROJECT_BINARY_DIR}]==])\n"
  "set(ROD_PREFIX [==[${CMAKE_INSTALL_PREFIX}]==])\n"
  "set(ROD_VERSION ${PROJECT_VERSION})\n"
  "set(ROD_RELEASE_EPOCH ${ROD_RELEASE_EPOCH})\n"
  "set(ROD_MAINTAINER [==[${ROD_PACKAGE_MAINTAINER}]==])\n"
  "set(ROD_PACKAGE_KIND ${ROD_PACKAGE_KIND})\n"
  "set(ROD_PACKAGE_PLATFORM ${ROD_PACKAGE_PLATFORM})\n"
  "set(ROD_GENERATOR [==[${CMAKE_GENERATOR}]==])\n"
  "set(ROD_MAKE_PROGRAM [==[${CMAKE_MAKE_PROGRAM}]==])\n"
  "set(ROD_TOOLCHAIN [==[${CMAKE_TOOLCHAIN_FILE}]==])\n"
  "set(ROD_C_COMPILER [==[${CMAKE_C_COMPILER}]==])\n"
  "set(ROD_CXX_COMPILER [==[${CMAKE_CXX_COMPILER}]==])\n"
  "set(ROD_BUILD_TYPE [==[${CMAKE_BUILD_TYPE}]==])\n"
  "set(ROD_FLAGS [==[${flags}]==])\n"
  "set(ROD_IPO [==[${CMAKE_INTERPROCEDURAL_OPTIMIZATION}]==])\n"
  "set(ROD_OBJDUMP [==[${CMAKE_OBJDUMP}]==])\n")

# One command for a release: the packages, each built from the source
# package it ships beside (cmake/make_release.cmake), and beside them an
# SPDX document for each and SHA256SUMS-PLATFORM over all.  A .deb is
# made only of the build machine's own programs, whose libraries
# dpkg-shlibdeps can find; a cross build for Linux (aarch64) makes none,
# and says so.
if(CMAKE_CROSSCOMPILING AND NOT WIN32)
  add_custom_target(release
    COMMAND ${CMAKE_COMMAND} -E echo
            "release: a cross build for ${CMAKE_SYSTEM_NAME} makes no packages; a .deb of rod is made on the machine it is for"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()
add_custom_target(release
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${ROD_PACKAGE_SETTINGS} -DOUT=${PROJECT_BINARY_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/make_release.cmake
  VERBATIM)
