# SPDX-License-Identifier: MIT
# The zip's LICENSE.txt must carry the licence of every piece of a runtime
# library that the link map (MAP) shows went into rod.exe, so that the
# notices cannot fall behind what is linked.
file(STRINGS ${MAP} lines REGEX "^[^ \t]")
file(READ ${LICENSE} license)

set(needed "")
foreach(line IN LISTS lines)
  if(line MATCHES "^LOAD (.*\\.o(bj)?)$")
    set(file ${CMAKE_MATCH_1})
    set(member "")
  elseif(line MATCHES "^(.*\\.a)\\(([^)]+)\\)$")
    set(file ${CMAKE_MATCH_1})
    set(member ${CMAKE_MATCH_2})
  else()
    continue()
  endif()
  get_filename_component(name ${file} NAME)
  if(name MATCHES "^(libstdc\\+\\+|libsupc\\+\\+|libgcc|libgcc_eh|libssp|libssp_nonshared)\\.a$"
     OR name MATCHES "^crt(begin|end)\\.o$")
    list(APPEND needed "GCC Runtime Library Exception")
  elseif(name MATCHES "^libmingwex\\.a$" AND member MATCHES
         "-(arithchk|dmisc|dtoa|g__fmt|g_[a-z]*fmt|gdtoa|gethex|gmisc|hd_init|hexnan|misc|qnan|smisc|strtod[a-z]*|strtof|strtopx|sum|ulp|mingw_pformat)\\.o$")
    # gdtoa, whose licence asks for its notice in supporting documentation.
    list(APPEND needed "Lucent Technologies")
  elseif(name MATCHES "^lib(mingw32|mingwex|msvcrt|kernel32|user32|advapi32|moldname|mingwthrd)\\.a$"
         OR name MATCHES "^(crt2|dllcrt2|crt1)\\.o$")
    list(APPEND needed "Zope Public License")
  elseif(name MATCHES "^(librodcore|objects)\\.a$")
    list(APPEND needed "MIT License")
  else()
    message(FATAL_ERROR "${file}${member}: linked into rod.exe, and no licence is known for it")
  endif()
endforeach()

list(REMOVE_DUPLICATES needed)
if(NOT needed MATCHES "Zope" OR NOT needed MATCHES "GCC")
  message(FATAL_ERROR "${MAP} does not look like rod.exe's link map: ${needed}")
endif()
foreach(notice IN LISTS needed)
  string(FIND "${license}" "${notice}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "rod.exe links code under a licence LICENSE.txt lacks: no \"${notice}\"")
  endif()
  message(STATUS "LICENSE.txt has: ${notice}")
endforeach()
