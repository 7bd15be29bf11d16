# SPDX-License-Identifier: MIT
# rod.exe writes to a console itself: Wine's log of the calls between
# modules (WINEDEBUG=+relay) must show each question, and the result line,
# handed to WriteConsoleW whole, as 23, 22 and 12 UTF-16 units with their
# CR LF.  A C runtime that converts bytes for the console writes one
# character a call.
file(STRINGS ${LOG} calls REGEX "Call KERNEL32\\.WriteConsoleW\\(")
foreach(units 00000017 00000016 0000000c)
  if(NOT calls MATCHES "WriteConsoleW\\([0-9a-f]+,[0-9a-f]+,${units},")
    list(LENGTH calls n)
    message(FATAL_ERROR "no WriteConsoleW of 0x${units} units among ${n} calls:\n${calls}")
  endif()
endforeach()
message(STATUS "each line went to WriteConsoleW whole")
