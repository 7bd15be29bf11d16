# SPDX-License-Identifier: MIT
# Extracts the messages the sources mark (N_) afresh and demands that
# po/rod.pot holds them and that each language's catalogue translates
# every one.
file(MAKE_DIRECTORY ${WORK})
file(GLOB sources RELATIVE ${SOURCE} ${SOURCE}/*.cpp)
execute_process(
  COMMAND xgettext --keyword=N_ --language=C++ --from-code=UTF-8
          -o ${WORK}/rod.pot ${sources}
  WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
file(STRINGS ${SOURCE}/po/LINGUAS languages REGEX "^[^#]")
foreach(catalogue po/rod.pot ${languages})
  set(untranslated --use-untranslated)
  if(NOT catalogue MATCHES "\\.pot$")
    set(catalogue po/${catalogue}.po)
    set(untranslated "")
  endif()
  execute_process(COMMAND msgcmp ${untranslated} ${SOURCE}/${catalogue} ${WORK}/rod.pot
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${catalogue} lacks messages the sources mark")
  endif()
endforeach()
