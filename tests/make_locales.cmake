# SPDX-License-Identifier: MIT
# Builds the locales the tests select into DIR, for LOCPATH: no root is
# needed and nothing outside the build tree changes.  ru_RU.KOI8-R is what
# glibc's locale.alias makes of "Russian"; ru_RU.UTF-8 is a Russian user's.
file(MAKE_DIRECTORY ${DIR})
foreach(charset KOI8-R UTF-8)
  if(EXISTS ${DIR}/ru_RU.${charset}/LC_CTYPE)
    continue()
  endif()
  execute_process(
    COMMAND localedef -i ru_RU -f ${charset} ${DIR}/ru_RU.${charset}
    RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT status EQUAL 0 OR NOT EXISTS ${DIR}/ru_RU.${charset}/LC_CTYPE)
    message(FATAL_ERROR "localedef -i ru_RU -f ${charset} failed (${status}):\n${log}")
  endif()
endforeach()
