# SPDX-License-Identifier: MIT
# update-po: extracts the marked messages into po/rod.pot afresh and
# merges them into every language's catalogue.  A template that differs
# only in its creation date is left as it was, as GNU's po/Makefile does,
# so that a tree whose messages have not changed stays unchanged.
include(${CMAKE_CURRENT_LIST_DIR}/xgettext.cmake)
set(po ${CMAKE_CURRENT_LIST_DIR})
execute_process(
  COMMAND ${XGETTEXT} ${ROD_XGETTEXT_OPTIONS} -o ${WORK}/rod.pot
          ${ROD_MESSAGE_SOURCES}
  WORKING_DIRECTORY ${po}/.. RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()

function(without_date file out)
  file(READ ${file} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
without_date(${WORK}/rod.pot new)
set(old "")
if(EXISTS ${po}/rod.pot)
  without_date(${po}/rod.pot old)
endif()
if(NOT new STREQUAL old)
  file(COPY_FILE ${WORK}/rod.pot ${po}/rod.pot)
  message(STATUS "po/rod.pot updated")
endif()

file(STRINGS ${po}/LINGUAS languages REGEX "^[^#]")
foreach(lang IN LISTS languages)
  execute_process(
    COMMAND ${MSGMERGE} --quiet --update --backup=none --add-location=file
            --sort-by-file ${po}/${lang}.po ${po}/rod.pot
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msgmerge failed on po/${lang}.po")
  endif()
  # msgmerge keeps the translator's header; the version is the project's.
  file(READ ${po}/${lang}.po text)
  string(REGEX REPLACE "\"Project-Id-Version: [^\"]*\""
    "\"Project-Id-Version: rod ${VERSION}\\\\n\"" updated "${text}")
  if(NOT updated STREQUAL text)
    file(WRITE ${po}/${lang}.po "${updated}")
  endif()
endforeach()
