# SPDX-License-Identifier: MIT
# The rod that ships (PROGRAM), built as Debian's hardening flags ask:
# rod's own functions with the stack protector (FUNCTIONS, each calling
# __stack_chk_fail), and for Linux (FORMAT elf) its relocations read-only
# and bound at start (RELRO, BIND_NOW), its stack not executable, every
# stack frame of a page or more probed page by page
# (-fstack-clash-protection), and every one of its own
# objects compiled with _FORTIFY_SOURCE (COMMANDS, CMake's compile
# commands), which shows in the program only where a call is checked.  A
# Windows program (FORMAT pe) has the same in its headers and imports
# (check_pe).
if(NOT OBJDUMP OR NOT FORMAT MATCHES "^(elf|pe)$")
  message(FATAL_ERROR "usage: -DOBJDUMP= -DFORMAT=elf|pe [-DREADELF= -DCOMMANDS=] -DPROGRAM= -DFUNCTIONS=")
endif()
if(FORMAT STREQUAL "elf")
execute_process(COMMAND ${READELF} -d -l -W --dyn-syms ${PROGRAM}
  OUTPUT_VARIABLE elf RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${READELF} failed on ${PROGRAM}")
endif()
if(NOT elf MATCHES "\\(FLAGS\\)[ \t]+BIND_NOW" AND NOT elf MATCHES "Flags: NOW")
  message(FATAL_ERROR "${PROGRAM} is not bound at start (no BIND_NOW)")
endif()
if(NOT elf MATCHES "\n[ \t]+GNU_STACK[ \t][^\n]* RW +(0x)?[0-9a-f]+\n")
  message(FATAL_ERROR "${PROGRAM}'s stack is not read-write only (GNU_STACK)")
endif()
if(NOT elf MATCHES "\n[ \t]+GNU_RELRO[ \t]")
  message(FATAL_ERROR "${PROGRAM} has no RELRO segment")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/compiled_with.cmake)
compiled_with("${COMMANDS}" "-D_FORTIFY_SOURCE=[23]" _FORTIFY_SOURCE)
endif()

execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${PROGRAM}
  OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()
# One function a list item: its label line, then its instructions.
string(REPLACE ";" "\\;" code "${code}")
string(REGEX REPLACE "\n([0-9a-f]+ <)" ";\\1" functions "${code}")

foreach(function IN LISTS FUNCTIONS)
  set(found FALSE)
  foreach(body IN LISTS functions)
    if(body MATCHES "^[0-9a-f]+ <${function}>:")
      set(found TRUE)
      if(NOT body MATCHES "call[^\n]+<_*__stack_chk_fail")
        message(FATAL_ERROR "${function} in ${PROGRAM} has no stack protector")
      endif()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "${PROGRAM} has no function ${function}")
  endif()
endforeach()

if(FORMAT STREQUAL "pe")
  return()
endif()

# x86-64: a frame of a page or more is taken a page at a time, each page
# touched (or $0x0,(%rsp)) before the next.  (Sixteen digits are a
# negative number: the frame given back.)
set(x "[0-9a-f]")
set(page_or_more "[1-9a-f]${x}${x}${x}${x}?${x}?${x}?${x}?")
set(large_frames 0)
foreach(body IN LISTS functions)
  string(REGEX MATCHALL "sub +\\$0x${page_or_more},%rsp\n[^\n]*"
    adjustments "${body}")
  foreach(adjustment IN LISTS adjustments)
    math(EXPR large_frames "${large_frames} + 1")
    if(NOT adjustment MATCHES "\n[^\n]*or[q]? +\\$0x0,\\(%rsp\\)")
      string(REGEX MATCH "^[0-9a-f]+ <[^>]+>" name "${body}")
      message(FATAL_ERROR "${name} in ${PROGRAM} takes a page of stack or more unprobed")
    endif()
  endforeach()
endforeach()
if(large_frames EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} has no frame of a page or more, so nothing shows the stack-clash probes")
endif()
message(STATUS "${large_frames} frames of a page or more, each probed")
