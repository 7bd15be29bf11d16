# SPDX-License-Identifier: MIT
# rod.exe must be a 32-bit x86 console program that starts on a clean
# Windows: it may import only DLLs that every Windows has.
execute_process(COMMAND ${OBJDUMP} -f -p ${PROGRAM}
  OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} failed on ${PROGRAM}")
endif()

foreach(want "file format pei-i386" "architecture: i386"
             "Subsystem[ \t]+00000003[ \t]+\\(Windows CUI\\)")
  if(NOT dump MATCHES "${want}")
    message(FATAL_ERROR "${PROGRAM}: no \"${want}\" in its headers")
  endif()
endforeach()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  message(FATAL_ERROR "${PROGRAM}: no import table found")
endif()
foreach(line IN LISTS imports)
  string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll MATCHES "^(kernel32|msvcrt|user32|advapi32|ntdll)\\.dll$")
    message(FATAL_ERROR "${PROGRAM} imports ${dll}, which a clean Windows lacks")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
