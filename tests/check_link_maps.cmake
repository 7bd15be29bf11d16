# SPDX-License-Identifier: MIT
# The link maps in fixtures/maps, read as the notices read them: each row
# the inputs the map must show went in (each "file|member", with commas
# between them), or the error it must be refused with.  Each map is read by a cmake of its own, so that a refusal ends
# only its row.  With -DMAP=... -DOUT=..., reads that one map into OUT.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/packaging/linked.cmake)
if(DEFINED MAP)
  rod_linked_inputs(${MAP} inputs)
  list(JOIN inputs "\n" inputs)
  file(WRITE ${OUT} "${inputs}\n")
  return()
endif()

set(mingw /usr/lib/gcc/i686-w64-mingw32/12-win32)
set(rows
  # GNU ld's headings in Russian; a member short enough that what needed
  # it shares its line; a member taken for --whole-archive; objects
  # handed to the linker directly (Ninja), the resource among them.
  "gnu-ninja-translated.map => librodcore.a|reader.cpp.obj,${mingw}/libstdc++.a|cp-demangle.o,${mingw}/libgcc.a|_udivdi3.o,${mingw}/../../../../i686-w64-mingw32/lib/../lib/crt2.o|,CMakeFiles/rod.dir/main.cpp.obj|,CMakeFiles/rod.dir/rod.rc.res|"
  "lld.map => CMakeFiles/rod.dir/main.cpp.o|,/usr/lib/gcc/x86_64-linux-gnu/12/libstdc++.a|cp-demangle.o,/usr/lib/x86_64-linux-gnu/Scrt1.o|"
  "unknown-member.map => /usr/lib/gcc/x86_64-linux-gnu/12/libstdc++.a|new_op.o,/usr/lib/x86_64-linux-gnu/libfoo.a|bar.o,CMakeFiles/rod.dir/main.cpp.o|"
  # Lines where an input is listed but not in a form this reads.
  "gnu-odd-member.map => error: gnu-odd-member.map:4: not understood: libfoo.a\\[bar.o\\]"
  "gnu-odd-load.map => error: gnu-odd-load.map:6: not an object, an archive or a shared library: LOAD /tmp/plugin-output.ltrans"
  "lld-odd-input.map => error: lld-odd-input.map:3: not understood:.*SORT"
  # A line of lld's with too few columns, and GNU ld's map cut short
  # before its LOAD lines, which would lose every object linked as a file.
  "lld-short-line.map => error: lld-short-line.map:5: not understood:.*lost\\.o"
  "gnu-without-loads.map => error: gnu-without-loads.map lists no LOAD lines")

set(failed 0)
foreach(row IN LISTS rows)
  string(REGEX MATCH "^([^ ]+) => (.*)$" _ "${row}")
  set(map ${CMAKE_MATCH_1})
  set(expected "${CMAKE_MATCH_2}")
  set(out ${WORK}/${map}.inputs)
  file(REMOVE ${out})
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE}
    -DMAP=${CMAKE_CURRENT_LIST_DIR}/fixtures/maps/${map} -DOUT=${out}
    -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(expected MATCHES "^error: (.*)$")
    if(status EQUAL 0 OR NOT error MATCHES "${CMAKE_MATCH_1}")
      message(SEND_ERROR "${map}: not refused with \"${CMAKE_MATCH_1}\" (${status}): ${error}")
      set(failed 1)
    endif()
    continue()
  endif()
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${map}: refused: ${error}")
    continue()
  endif()
  file(STRINGS ${out} got)
  list(JOIN got "," got)
  if(NOT got STREQUAL expected)
    string(REPLACE "," "\n  " got "${got}")
    string(REPLACE "," "\n  " expected "${expected}")
    message(SEND_ERROR "${map}: read as\n  ${got}\nnot\n  ${expected}")
  endif()
endforeach()
