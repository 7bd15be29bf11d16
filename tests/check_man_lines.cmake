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
set("a line starts with a dash" "\n[ \t]*(—|–)[^\n]*")
set("a variable starts a line" "\n[ \t]*[Lx][.;,][^\n]*")
set("a word is broken at its hyphen" "[^\n]*[a-z]-\n")
set("a literal holds a no-break space"
  "(‘|«)${ascii_or_nbsp}${nbsp}${ascii_or_nbsp}(’|»)")
set(rules "a line starts with a dash" "a variable starts a line"
  "a word is broken at its hyphen" "a literal holds a no-break space")
foreach(width RANGE 50 100 5)
  execute_process(COMMAND ${MANDOC} -T utf8 -O width=${width} ${PAGE}
    COMMAND env LC_ALL=C.UTF-8 sed "s/.\\x08//g"
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "mandoc failed on ${PAGE}")
  endif()
  foreach(rule IN LISTS rules)
    string(REGEX MATCH "${${rule}}" found "${text}")
    if(found)
      message(FATAL_ERROR "at width ${width}, ${rule}: ${found}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${MANDOC} -T utf8 -O width=60 ${PAGE}
  COMMAND env LC_ALL=C.UTF-8 sed "s/.\\x08//g"
  COMMAND env LC_ALL=C.UTF-8 wc -L
  OUTPUT_VARIABLE widest OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT widest MATCHES "^[0-9]+$" OR widest GREATER 60)
  message(FATAL_ERROR "at width 60, a line of ${widest} columns")
endif()
