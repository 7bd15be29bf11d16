# SPDX-License-Identifier: MIT
# Builds the locales the tests select into DIR, for LOCPATH: no root is
# needed and nothing outside the build tree changes.  ru_RU.KOI8-R is what
# glibc's locale.alias makes of "Russian"; ru_RU.UTF-8 is a Russian user's;
# en_US.UTF-8 an English-speaking one's, who may still ask for Russian
# messages with LANGUAGE.
file(MAKE_DIRECTORY ${DIR})
foreach(locale ru_RU.KOI8-R ru_RU.UTF-8 en_US.UTF-8)
  if(EXISTS ${DIR}/${locale}/LC_CTYPE)
    continue()
  endif()
  string(REPLACE "." ";" parts ${locale})
  list(GET parts 0 language)
  list(GET parts 1 charset)
  execute_process(
    COMMAND localedef -i ${language} -f ${charset} ${DIR}/${locale}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0 OR NOT EXISTS ${DIR}/${locale}/LC_CTYPE)
    message(FATAL_ERROR "localedef -i ${language} -f ${charset} failed (${status}):\n${log}")
  endif()
endforeach()
