# SPDX-License-Identifier: MIT
# A manual page set by mandoc at the widths of common terminals, as a
# person reads and copies it: no line starts with a dash, which belongs at
# the end of the line before, or with a variable alone (L; x.); no word is
# broken at its hyphen; no literal of ASCII (a command, a value) holds a
# no-break space, which a shell would take for part of a word; and at 60
# columns nothing runs past the margin.  GNU sed and wc measure characters
# in C.UTF-8, which every glibc has.
set(nbsp " ")	# U+00A0, as mandoc writes \~
set(ascii_or_nbsp "([ -~]|${nbsp})*")
foreach(width RANGE 50 100 5)
  execute_process(COMMAND ${MANDOC} -T utf8 -O width=${width} ${PAGE}
    COMMAND env LC_ALL=C.UTF-8 sed "s/.\\x08//g"
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mandoc failed on ${PAGE}")
  endif()
  string(REGEX MATCH "\n[ \t]*(—|–)[^\n]*" line "${text}")
  if(line)
    message(FATAL_ERROR "at width ${width}, a line starts with a dash:${line}")
  endif()
  string(REGEX MATCH "\n[ \t]*[Lx][.;,][^\n]*" line "${text}")
  if(line)
    message(FATAL_ERROR "at width ${width}, a variable starts a line:${line}")
  endif()
  string(REGEX MATCH "[^\n]*[a-z]-\n" line "${text}")
  if(line)
    message(FATAL_ERROR "at width ${width}, a word is broken at its hyphen: ${line}")
  endif()
  string(REGEX MATCH "(‘|«)${ascii_or_nbsp}${nbsp}${ascii_or_nbsp}(’|»)" literal "${text}")
  if(literal)
    message(FATAL_ERROR "at width ${width}, a no-break space in ${literal}")
  endif()
endforeach()

execute_process(COMMAND ${MANDOC} -T utf8 -O width=60 ${PAGE}
  COMMAND env LC_ALL=C.UTF-8 sed "s/.\\x08//g"
  COMMAND env LC_ALL=C.UTF-8 wc -L
  OUTPUT_VARIABLE widest OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT widest MATCHES "^[0-9]+$" OR widest GREATER 60)
  message(FATAL_ERROR "at width 60, a line of ${widest} columns")
endif()
