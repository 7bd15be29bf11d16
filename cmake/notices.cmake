# SPDX-License-Identifier: MIT
# Run once rod is linked: what its link map (MAP) shows went in, placed by
# packaging/linked.cmake, becomes
#
#  - NOTICES: for KIND "windows", the zip's LICENSE.txt (CR LF); for KIND
#    "debian", the .deb's copyright file in the Debian copyright format;
#  - TABLE: what was found, for the bills of materials and the .deb's
#    Static-Built-Using, as a script to include: ROD_LINKED_COMPONENTS,
#    and for each component C, ROD_LINKED_C_VERSION (of the work itself,
#    as Debian numbers it; empty where unknown) and what Debian says of
#    it, each empty off Debian:
#    ROD_LINKED_C_PACKAGE, _PACKAGE_VERSION and _ARCH of the binary
#    package, ROD_LINKED_C_SOURCE and _SOURCE_VERSION of its source.
#
# SOURCE is the source tree, VERSION the project's.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/packaging/linked.cmake)
rod_placed_components(${MAP} components)

# What Debian says of the package that holds file: its name, version and
# architecture, its source package and that one's version, and the version
# of the upstream work it was built from.  That is the source's version,
# but for a package built from another source's (Built-Using), as Debian's
# MinGW-w64 GCC is built from gcc-12: its libraries are that GCC's.  Each
# is empty off Debian, or for a file no package holds.
function(debian_package file prefix)
  foreach(field PACKAGE PACKAGE_VERSION ARCH SOURCE SOURCE_VERSION VERSION BUILT_FROM)
    set(${prefix}_${field} "" PARENT_SCOPE)
  endforeach()
  find_program(DPKG_QUERY dpkg-query)
  if(NOT DPKG_QUERY OR NOT IS_ABSOLUTE "${file}")
    return()
  endif()
  file(REAL_PATH "${file}" path)
  execute_process(COMMAND ${DPKG_QUERY} -S "${path}"
    OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)(:[^:, ]+)?: ")
    return()
  endif()
  set(package ${CMAKE_MATCH_1}${CMAKE_MATCH_2})
  execute_process(COMMAND ${DPKG_QUERY} -W
    "-f=\${Package}|\${Version}|\${Architecture}|\${source:Package}|\${source:Version}|\${Built-Using}"
    "${package}" OUTPUT_VARIABLE fields RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR NOT fields MATCHES "^([^|]+)\\|([^|]+)\\|([^|]+)\\|([^|]+)\\|([^|]+)\\|(.*)$")
    return()
  endif()
  set(${prefix}_PACKAGE "${CMAKE_MATCH_1}" PARENT_SCOPE)
  set(${prefix}_PACKAGE_VERSION "${CMAKE_MATCH_2}" PARENT_SCOPE)
  set(${prefix}_ARCH "${CMAKE_MATCH_3}" PARENT_SCOPE)
  set(${prefix}_SOURCE "${CMAKE_MATCH_4}" PARENT_SCOPE)
  set(${prefix}_SOURCE_VERSION "${CMAKE_MATCH_5}" PARENT_SCOPE)
  set(version "${CMAKE_MATCH_5}")
  if(CMAKE_MATCH_6 MATCHES "(^|, )(gcc-[0-9]+) \\(= ([^)]+)\\)")
    set(version "${CMAKE_MATCH_3}")
    set(${prefix}_BUILT_FROM "${CMAKE_MATCH_2}" PARENT_SCOPE)
  endif()
  set(${prefix}_VERSION "${version}" PARENT_SCOPE)
endfunction()

set(table "set(ROD_LINKED_COMPONENTS \"${components}\")\n")
set(holders "")
foreach(c IN LISTS components)
  if(c STREQUAL "rod")
    foreach(field PACKAGE PACKAGE_VERSION ARCH SOURCE SOURCE_VERSION BUILT_FROM)
      set(${c}_${field} "")
    endforeach()
    set(${c}_VERSION ${VERSION})
  else()
    list(GET ${c}_FILES 0 file)
    debian_package("${file}" ${c})
  endif()
  foreach(field VERSION PACKAGE PACKAGE_VERSION ARCH SOURCE SOURCE_VERSION)
    string(APPEND table "set(ROD_LINKED_${c}_${field} [=[${${c}_${field}}]=])\n")
  endforeach()
  list(APPEND holders "${${c}_COPYRIGHT}")
endforeach()
list(REMOVE_DUPLICATES holders)
file(WRITE ${TABLE} "${table}")

# Where a component came from, for the notices: its upstream version,
# and the source package Debian built it from.
foreach(c IN LISTS components)
  set(${c}_FROM "")
  if(NOT ${c}_BUILT_FROM STREQUAL "")
    set(${c}_FROM ", from ${${c}_BUILT_FROM} ${${c}_VERSION}, as Debian's ${${c}_SOURCE} ${${c}_SOURCE_VERSION} builds it")
  elseif(NOT ${c}_SOURCE STREQUAL "")
    set(${c}_FROM ", from ${${c}_SOURCE} ${${c}_VERSION}")
  endif()
endforeach()

# Each licence once, in the order the components first name it, and the
# component whose texts it takes.
set(licences "")
set(owners "")
foreach(c IN LISTS components)
  if(KIND STREQUAL "windows")
    set(key "${${c}_SPDX}")
  else()
    # A paragraph for the licence itself, its exception in its text:
    # cme, for one, wants the header's licences declared so.
    string(REGEX REPLACE " with [^ ]+ exception$" "" key "${${c}_DEP5}")
  endif()
  if(NOT key IN_LIST licences)
    list(APPEND licences "${key}")
    list(APPEND owners ${c})
  endif()
endforeach()

# Where Debian keeps the whole text of a licence that a notice refers to.
set(common_GPL-3.0-or-later GPL-3)
set(common_GPL-2.0-or-later GPL-2)
set(common_LicenseRef-glibc-start-files LGPL-2.1)
set(common_Apache-2.0 Apache-2.0)

if(KIND STREQUAL "windows")
  file(READ ${SOURCE}/LICENSE text)
  string(APPEND text "\n\nThird-party software in rod.exe\n"
    "===============================\n\n"
    "rod.exe has these linked into it, each under the licence named; the\n"
    "texts of those licences follow.\n")
  foreach(c IN LISTS components)
    if(c STREQUAL "rod")
      continue()
    endif()
    set(title "${${c}_TITLE}${${c}_FROM}")
    string(LENGTH "${title}" n)
    string(REPEAT "-" ${n} rule)
    string(APPEND text "\n${title}\n${rule}\n\nCopyright: ${${c}_COPYRIGHT}\n"
      "Licence: ${${c}_SPDX}\n")
  endforeach()
  foreach(key owner IN ZIP_LISTS licences owners)
    if(owner STREQUAL "rod")
      continue()	# rod's own, at the top
    endif()
    string(LENGTH "${key}" n)
    string(REPEAT "=" ${n} rule)
    string(APPEND text "\n\n${key}\n${rule}\n")
    foreach(id IN LISTS ${owner}_TEXTS)
      rod_licence_text(${SOURCE} ${id} body)
      string(APPEND text "\n${body}")
    endforeach()
  endforeach()
  include(${SOURCE}/cmake/windows_text.cmake)
  rod_write_windows_text(${NOTICES} "${text}")
  return()
endif()


# The header names each licence whole, its exception with it.
set(all "")
foreach(c IN LISTS components)
  list(APPEND all "${${c}_DEP5}")
endforeach()
list(REMOVE_DUPLICATES all)
list(JOIN all " and " all)
list(GET holders 0 first)
list(SUBLIST holders 1 -1 others)
string(CONCAT text
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: rod\nCopyright: ${first}\n")
foreach(holder IN LISTS others)
  string(APPEND text " ${holder}\n")
endforeach()
string(APPEND text "License: ${all}\nComment:\n"
  " rod's own sources are under the Expat licence.  The program usr/bin/rod\n"
  " has these linked into it:\n .\n")
foreach(c IN LISTS components)
  if(NOT c STREQUAL "rod")
    string(APPEND text "  ${${c}_TITLE}${${c}_FROM}:\n   ${${c}_DEP5}\n")
  endif()
endforeach()
string(APPEND text "\nFiles: *\nCopyright: ${rod_COPYRIGHT}\nLicense: Expat\n")
foreach(key owner IN ZIP_LISTS licences owners)
  set(whole "")
  foreach(id IN LISTS ${owner}_TEXTS)
    rod_licence_text(${SOURCE} ${id} body)
    if(whole)
      string(APPEND whole "\n")
    endif()
    string(APPEND whole "${body}")
    if(DEFINED common_${id})
      string(APPEND whole "\nOn Debian systems, the complete text of this licence can be\n"
        "found in \"/usr/share/common-licenses/${common_${id}}\".\n")
    endif()
  endforeach()
  rod_dep5_body("${whole}" body)
  string(APPEND text "\nLicense: ${key}\n${body}")
endforeach()
file(WRITE ${NOTICES} "${text}")
