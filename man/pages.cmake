# SPDX-License-Identifier: MIT
# The manual pages: the one list of them, which the build, the install, the
# packages and the tests of the pages all read.  Each is "SOURCE=LANGUAGE":
# SOURCE in man/, NAME[.LANGUAGE].SECTION.in, and LANGUAGE the folder of
# the manual it goes into, empty for English.
set(ROD_MAN_PAGES "rod.1.in=" "rod.ru.1.in=ru")

# For one page of the list, into the caller's variables: where the build
# sets it up, below the build folder (man/ru/rod.1), and where it installs,
# gzipped, below the manual's folder (ru/man1/rod.1.gz).
function(rod_man_page page built installed)
  if(NOT page MATCHES "^([a-z]+)(\\.[a-z_]+)?\\.([0-9])\\.in=([a-z_A-Z]*)$")
    message(FATAL_ERROR "a manual page is NAME[.LANGUAGE].SECTION.in=LANGUAGE, not ${page}")
  endif()
  set(file ${CMAKE_MATCH_1}.${CMAKE_MATCH_3})
  set(section man${CMAKE_MATCH_3})
  set(language "${CMAKE_MATCH_4}")
  if(language STREQUAL "")
    set(${built} man/${file} PARENT_SCOPE)
    set(${installed} ${section}/${file}.gz PARENT_SCOPE)
  else()
    set(${built} man/${language}/${file} PARENT_SCOPE)
    set(${installed} ${language}/${section}/${file}.gz PARENT_SCOPE)
  endif()
endfunction()
