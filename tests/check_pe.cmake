# SPDX-License-Identifier: MIT
# rod.exe, as it ships (PROGRAM), must be a 32-bit x86 console program
# that starts on a clean Windows from XP on: a subsystem version XP runs,
# and imports only what XP's DLLs export, from a list that says how each
# is known.  It carries no link time, has ASLR, DEP and Terminal Server
# awareness, and its unstripped build (UNSTRIPPED) the stack protector;
# its own objects are compiled with _FORTIFY_SOURCE (COMMANDS).
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -f -p ${PROGRAM}
  OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()

# XP runs a program whose subsystem version is 5.1 or lower; 5.2 is
# Server 2003's and x64 XP's.
foreach(part Major Minor)
  if(NOT dump MATCHES "\n${part}SubsystemVersion[ \t]+([0-9]+)\n")
    message(FATAL_ERROR "${PROGRAM}: no ${part}SubsystemVersion in its headers")
  endif()
  set(${part} ${CMAKE_MATCH_1})
endforeach()
if(Major GREATER 5 OR (Major EQUAL 5 AND Minor GREATER 1))
  message(FATAL_ERROR "${PROGRAM}: subsystem version ${Major}.${Minor}, "
    "above XP's 5.1: XP refuses to start it")
endif()

foreach(want "file format pei-i386" "architecture: i386"
             "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)"
             "Time/Date[ \t]+Thu Jan  1 00:00:00 1970"
             "\n[ \t]+DYNAMIC_BASE\n" "\n[ \t]+NX_COMPAT\n"
             "\n[ \t]+TERMINAL_SERVICE_AWARE\n")
  if(NOT dump MATCHES "${want}")
    message(FATAL_ERROR "${PROGRAM}: no \"${want}\" in its headers")
  endif()
endforeach()

# Every import, DLL and function, among those that Windows XP's DLLs
# export (tests/fixtures/xp-imports.txt, which says how each is known).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/fixtures/xp-imports.txt allowed
  REGEX "^[^#]")
# objdump lists each function below its DLL and a heading line: as
# "\tVMA\t  HINT  NAME" (binutils 2.40, Debian 12's), or as
# "\tVMA  <none>  HINT  NAME" (2.44, Debian 13's), the hint in hex.
set(function_line "\n\t[0-9a-f]+[\t ]+(<none> +)?[0-9a-f]+  [^\n]+")
string(REGEX MATCHALL "\n\tDLL Name: [^\n]+\n\tvma:[^\n]*(${function_line})*"
  tables "${dump}")
if(NOT tables)
  message(FATAL_ERROR "${PROGRAM}: no import table found")
endif()
set(unknown "")
set(count 0)
foreach(table IN LISTS tables)
  string(REGEX MATCH "DLL Name: ([^\n]+)" line "${table}")
  string(TOLOWER "${CMAKE_MATCH_1}" dll)
  string(REGEX MATCHALL "${function_line}" functions "${table}")
  foreach(function IN LISTS functions)
    string(REGEX REPLACE "^\n\t[0-9a-f]+[\t ]+(<none> +)?[0-9a-f]+  " "" function "${function}")
    if(NOT "${dll} ${function}" IN_LIST allowed)
      list(APPEND unknown "${dll} ${function}")
    endif()
    math(EXPR count "${count} + 1")
  endforeach()
  message(STATUS "imports ${dll}")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM}: no imported function found in its import table")
endif()
if(unknown)
  string(REPLACE ";" ", " unknown "${unknown}")
  message(FATAL_ERROR "${PROGRAM} imports what Windows XP's DLLs are not "
    "known to export: ${unknown}; see tests/fixtures/xp-imports.txt")
endif()

if(UNSTRIPPED)
  execute_process(COMMAND ${OBJDUMP} -t ${UNSTRIPPED} OUTPUT_VARIABLE symbols)
  foreach(symbol ___stack_chk_fail ___stack_chk_guard)
    if(NOT symbols MATCHES " ${symbol}\n")
      message(FATAL_ERROR "${UNSTRIPPED} has no ${symbol}: no stack protector")
    endif()
  endforeach()
endif()
if(COMMANDS)
  include(${CMAKE_CURRENT_LIST_DIR}/compiled_with.cmake)
  compiled_with("${COMMANDS}" "-D_FORTIFY_SOURCE=[23]" _FORTIFY_SOURCE)
endif()
