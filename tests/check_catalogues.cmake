# SPDX-License-Identifier: MIT
# Extracts the messages the sources mark (N_) afresh, as update-po does,
# and demands that po/rod.pot holds them, notes for translators included,
# that each language's catalogue translates every one, and that each
# names the project's version and the template's date, as update-po
# leaves them.
include(${SOURCE}/po/xgettext.cmake)
file(MAKE_DIRECTORY ${WORK})
rod_extract_messages(xgettext ${SOURCE} ${WORK}/rod.pot)
rod_template_without_date(${WORK}/rod.pot extracted)
rod_template_without_date(${SOURCE}/po/rod.pot committed)
if(NOT extracted STREQUAL committed)
  message(FATAL_ERROR "po/rod.pot is not what update-po makes of the sources")
endif()

file(STRINGS ${SOURCE}/po/rod.pot template_date REGEX "^\"POT-Creation-Date: ")

file(STRINGS ${SOURCE}/po/LINGUAS languages REGEX "^[^#]")
foreach(lang IN LISTS languages)
  set(catalogue ${SOURCE}/po/${lang}.po)
  execute_process(COMMAND msgcmp ${catalogue} ${WORK}/rod.pot
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "po/${lang}.po lacks messages the sources mark")
  endif()
  file(STRINGS ${catalogue} id REGEX "^\"Project-Id-Version: ")
  if(NOT id STREQUAL "\"Project-Id-Version: rod ${VERSION}\\n\"")
    message(FATAL_ERROR "po/${lang}.po names ${id}, not rod ${VERSION}")
  endif()
  file(STRINGS ${catalogue} date REGEX "^\"POT-Creation-Date: ")
  if(NOT date STREQUAL template_date)
    message(FATAL_ERROR "po/${lang}.po has ${date}, the template ${template_date}: run update-po")
  endif()
endforeach()
