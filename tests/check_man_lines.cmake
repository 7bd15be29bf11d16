# SPDX-License-Identifier: MIT
# A manual page set by mandoc at the widths of common terminals: no line
# may start with a dash, which belongs at the end of the line before.
foreach(width RANGE 50 100 5)
  execute_process(COMMAND ${MANDOC} -T utf8 -O width=${width} ${PAGE}
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mandoc failed on ${PAGE}")
  endif()
  string(REGEX MATCH "\n[ \t]*(—|–)[^\n]*" line "${text}")
  if(line)
    message(FATAL_ERROR "at width ${width}, a line starts with a dash:${line}")
  endif()
endforeach()
