# SPDX-License-Identifier: MIT
# How the messages the sources mark are extracted, for update-po and for
# the test that holds the catalogues to the sources: the one place that
# says it.  VERSION is the project's.
set(ROD_MESSAGE_SOURCES src/messages.cpp)
set(ROD_XGETTEXT_OPTIONS
  --keyword=N_ --language=C++ --from-code=UTF-8
  --add-comments=TRANSLATORS: --add-location=file --sort-by-file
  --package-name=rod --package-version=${VERSION}
  --msgid-bugs-address=rod-maintainers@example.org
  "--copyright-holder=the rod authors")

# Extracts the marked messages of the sources in SOURCE into POT with
# XGETTEXT, as update-po and the catalogues' test both must.
function(rod_extract_messages xgettext source pot)
  execute_process(
    COMMAND ${xgettext} ${ROD_XGETTEXT_OPTIONS} -o ${pot} ${ROD_MESSAGE_SOURCES}
    WORKING_DIRECTORY ${source} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "xgettext failed")
  endif()
  # xgettext leaves a placeholder where the template's title goes.
  file(READ ${pot} text)
  string(REPLACE "# SOME DESCRIPTIVE TITLE.\n" "# The messages of rod, for translators.\n"
    text "${text}")
  file(WRITE ${pot} "${text}")
endfunction()

# A template's text but for its creation date, which every extraction
# changes.
function(rod_template_without_date file out)
  file(READ ${file} text)
  string(REGEX REPLACE "\"POT-Creation-Date: [^\"]*\"\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
