# SPDX-License-Identifier: MIT
# update-po: extracts the marked messages into po/rod.pot afresh and
# merges them into every language's catalogue.  A template that differs
# only in its creation date is left as it was, as GNU's po/Makefile does,
# so that a tree whose messages have not changed stays unchanged.
include(${CMAKE_CURRENT_LIST_DIR}/xgettext.cmake)
set(po ${CMAKE_CURRENT_LIST_DIR})
rod_extract_messages(${XGETTEXT} ${po}/.. ${WORK}/rod.pot)
rod_template_without_date(${WORK}/rod.pot new)
set(old "")
if(EXISTS ${po}/rod.pot)
  rod_template_without_date(${po}/rod.pot old)
endif()
if(NOT new STREQUAL old)
  file(COPY_FILE ${WORK}/rod.pot ${po}/rod.pot)
  message(STATUS "po/rod.pot updated")
endif()

file(READ ${po}/rod.pot template)
string(REGEX MATCH "\"POT-Creation-Date: [^\"]*\"" template_date "${template}")
string(REPLACE "\\" "\\\\" template_date "${template_date}")	# for REGEX REPLACE

file(STRINGS ${po}/LINGUAS languages REGEX "^[^#]")
foreach(lang IN LISTS languages)
  execute_process(
    COMMAND ${MSGMERGE} --quiet --update --backup=none --add-location=file
            --sort-by-file ${po}/${lang}.po ${po}/rod.pot
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "msgmerge failed on po/${lang}.po")
  endif()
  # msgmerge keeps the translator's header, and moves its template date
  # only where a message changed; the version and that date are the
  # template's.
  file(READ ${po}/${lang}.po text)
  string(REGEX REPLACE "\"Project-Id-Version: [^\"]*\""
    "\"Project-Id-Version: rod ${VERSION}\\\\n\"" updated "${text}")
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"" "${template_date}"
    updated "${updated}")
  if(NOT updated STREQUAL text)
    file(WRITE ${po}/${lang}.po "${updated}")
  endif()
endforeach()
