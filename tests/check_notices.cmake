# SPDX-License-Identifier: MIT
# The notices that ship with rod (NOTICES: the zip's LICENSE.txt for KIND
# "windows", the .deb's copyright file for "debian") must carry, for
# every component that the link map (MAP) shows went in, the whole text of
# each licence it is under, as packaging/linked.cmake holds its digest:
# a title alone, or a text cut short, does not count.  Whatever the map
# shows that the table cannot place fails here too.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/packaging/linked.cmake)
rod_placed_components(${MAP} components)
if(NOT "rod" IN_LIST components)
  message(FATAL_ERROR "${MAP} does not look like rod's link map: ${components}")
endif()

file(READ ${NOTICES} notices)
string(REPLACE "\r\n" "\n" notices "${notices}")
foreach(c IN LISTS components)
  if(KIND STREQUAL "windows")
    set(name "${${c}_SPDX}")
  else()
    set(name "${${c}_DEP5}")
  endif()
  if(NOT c STREQUAL "rod")
    string(FIND "${notices}" "${${c}_TITLE}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${NOTICES} does not name ${${c}_TITLE}")
    endif()
  endif()
  foreach(id IN LISTS ${c}_TEXTS)
    rod_licence_text(${SOURCE} ${id} text)
    if(KIND STREQUAL "debian")
      # As a paragraph of the copyright format has it, less its last
      # line end.
      rod_dep5_body("${text}" text)
      string(REGEX REPLACE "\n$" "" text "${text}")
    endif()
    string(FIND "${notices}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${NOTICES} lacks the text of ${id}, which ${${c}_TITLE} is under (${name})")
    endif()
  endforeach()
  message(STATUS "${${c}_TITLE}: ${name}, whole")
endforeach()
