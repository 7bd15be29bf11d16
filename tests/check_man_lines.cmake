# SPDX-License-Identifier: MIT
# A manual page set at the widths of common terminals, as a person reads
# and copies it, by FORMATTER at PROGRAM: mandoc, or groff as
# `MANWIDTH=W man -l` runs it (man-db sets lines two columns short of
# MANWIDTH):
# - no line starts with a dash, which belongs at the end of the line
#   before, or with a variable alone (L; x.);
# - no word is hyphenated or broken at its hyphen;
# - no quoted text (a prompt, a message, a command, a value) holds a
#   no-break space, which grep would not match against rod's output and a
#   shell would take for part of a word;
# - no quotation (a command, a value, a message, a gloss, between any of
#   the marks ‘’ “” «» „“) is split at a line end, nor the three dots of
#   the wait text: a command a reader may copy stands in a display;
# - no line ends in a short Russian word (a preposition, a conjunction,
#   «не») that a no-break space binds to the word after it;
# - from 60 columns on, nothing runs past the margin.
# Each rule holds at every width from 40 to 160 columns.
# GNU sed measures characters in C.UTF-8, which every glibc has.
string(ASCII 194 160 nbsp)	# U+00A0 in UTF-8, as mandoc writes \~
# The quotation marks, each as one byte of its own, since CMake's
# expressions match bytes and a Cyrillic letter shares bytes with them:
# single and Russian ones around what is typed or shown (a literal),
# double ones around a gloss; the German „“ as a gloss's too.
string(ASCII 1 open)
string(ASCII 2 close)
string(ASCII 3 open_gloss)
string(ASCII 4 close_gloss)
string(ASCII 5 open_low)	# „, which “ closes
set(marks "${open}${close}${open_gloss}${close_gloss}${open_low}")
set("a line starts with a dash" "\n[ \t]*(—|–)[^\n]*")
set("a variable starts a line" "\n[ \t]*[Lx][.;,][^\n]*")
set("a word is broken at its hyphen" "[^\n]*[a-z]-\n")
set("a word is hyphenated" "[^\n]*‐\n")	# U+2010, as groff hyphenates
set("a quoted text holds a no-break space"
  "[${open}${open_gloss}][^${marks}]*${nbsp}[^${marks}]*[${close}${close_gloss}]")
set("a quotation is split at a line end"
  "([${open}${open_gloss}][^${marks}\n]*\n[ \t]*[^${marks}\n]*[${close}${close_gloss}]|${open_low}[^${marks}\n]*\n[ \t]*[^${marks}\n]*${open_gloss})")
set("the dots of the wait text are split" "[^\n]*\\. ?\\.?\n[ \t]*\\.[^\n]*")
set(short_words и а но не ни в во к ко с со о об у из от до за на по под
  над при без для про или)
string(REPLACE ";" "|" short_words "${short_words}")
set("a line ends in a short Russian word"
  "[^\n]*[ (${open}](${short_words})\n")
set(rules "a line starts with a dash" "a variable starts a line"
  "a word is broken at its hyphen" "a word is hyphenated"
  "a quoted text holds a no-break space" "a quotation is split at a line end"
  "the dots of the wait text are split" "a line ends in a short Russian word")

# The page by its name in its folder: groff writes the path it is given
# into its own input, where a letter outside ASCII is a warning.
get_filename_component(folder "${PAGE}" DIRECTORY)
get_filename_component(page "${PAGE}" NAME)
foreach(width RANGE 40 160)
  if(FORMATTER STREQUAL "mandoc")
    set(command ${PROGRAM} -T utf8 -O width=${width} ${page})
  elseif(FORMATTER STREQUAL "groff")
    # No colours or overstriking: the text alone.
    math(EXPR line "${width} - 2")
    set(command ${PROGRAM} -k -man -T utf8 -rLL=${line}n -rLT=${line}n
      -P-cbou ${page})
  else()
    message(FATAL_ERROR "FORMATTER is mandoc or groff, not \"${FORMATTER}\"")
  endif()
  execute_process(COMMAND ${command}
    COMMAND env LC_ALL=C.UTF-8 sed "s/.\\x08//g"
    WORKING_DIRECTORY ${folder}
    OUTPUT_VARIABLE text RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${FORMATTER} failed on ${PAGE}")
  endif()
  file(WRITE ${WORK}/${FORMATTER}-${width}.txt "${text}")
  foreach(mark ‘ «)
    string(REPLACE "${mark}" "${open}" text "${text}")
  endforeach()
  foreach(mark ’ »)
    string(REPLACE "${mark}" "${close}" text "${text}")
  endforeach()
  # “ closes a German quotation and opens an English one.
  string(REPLACE "„" "${open_low}" text "${text}")
  string(REPLACE "“" "${open_gloss}" text "${text}")
  string(REPLACE "”" "${close_gloss}" text "${text}")
  foreach(rule IN LISTS rules)
    string(REGEX MATCH "${${rule}}" found "${text}")
    if(found)
      foreach(mark open close open_gloss close_gloss open_low)
        string(REPLACE "${${mark}}" "‹${mark}›" found "${found}")
      endforeach()
      message(FATAL_ERROR "${FORMATTER}, width ${width}, ${rule}:\n${found}")
    endif()
  endforeach()
  # The examples need 54 columns.
  if(width LESS 60)
    continue()
  endif()
  execute_process(COMMAND env LC_ALL=C.UTF-8 wc -L ${WORK}/${FORMATTER}-${width}.txt
    OUTPUT_VARIABLE widest OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REGEX MATCH "^[0-9]+" widest "${widest}")
  if(widest STREQUAL "" OR widest GREATER width)
    message(FATAL_ERROR "${FORMATTER}, width ${width}: a line of ${widest} columns")
  endif()
endforeach()
