# SPDX-License-Identifier: MIT
# The release's version and date, from the top entry of NEWS, the one
# history, and the forms of the date that the manual pages, the changelog,
# rod.exe's version resource and the packages' time stamps need.  Included
# before project(), which takes the version.

# The entries of the history in news (a file), newest first, each as
# "version|date|text", the text's lines joined by "\n".
function(rod_news_entries news out)
  file(STRINGS ${news} lines)
  set(entries "")
  set(entry "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\* rod ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
      if(entry)
        list(APPEND entries "${entry}")
      endif()
      set(entry "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}|")
    elseif(entry AND NOT line STREQUAL "")
      string(APPEND entry "${line}\\n")
    endif()
  endforeach()
  if(entry)
    list(APPEND entries "${entry}")
  endif()
  if(NOT entries)
    message(FATAL_ERROR "${news} has no entry \"* rod VERSION (YYYY-MM-DD)\"")
  endif()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# The version, the date and the text of one entry.
macro(rod_news_fields entry version date text)
  string(REPLACE "|" ";" rod_fields "${entry}")
  list(GET rod_fields 0 ${version})
  list(GET rod_fields 1 ${date})
  list(GET rod_fields 2 ${text})
endmacro()

# date (YYYY-MM-DD, taken at 00:00 UTC) in the given `date` format.
function(rod_date_as date format out)
  execute_process(COMMAND env LC_ALL=C date -u -d "${date}" "${format}"
    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "date cannot read the release date ${date}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The Debian changelog of every entry of news into file, signed by
# maintainer.
function(rod_write_changelog news maintainer file)
  rod_news_entries(${news} entries)
  set(changelog "")
  foreach(entry IN LISTS entries)
    rod_news_fields("${entry}" version date text)
    string(REPLACE "\\n" "\n" text "${text}")
    rod_date_as(${date} -R signed)
    string(APPEND changelog "rod (${version}) unstable; urgency=medium\n\n"
      "${text}\n -- ${maintainer}  ${signed}\n\n")
  endforeach()
  string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
  file(WRITE ${file} "${changelog}")
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  rod_news_entries(${CMAKE_CURRENT_LIST_DIR}/../NEWS entries)
  list(GET entries 0 top)
  rod_news_fields("${top}" ROD_VERSION ROD_RELEASE_DATE top_text)
  rod_date_as(${ROD_RELEASE_DATE} +%s ROD_RELEASE_EPOCH)
  rod_date_as(${ROD_RELEASE_DATE} +%Y ROD_RELEASE_YEAR)
  # The Russian texts take the date as NEWS gives it, YYYY-MM-DD, the one
  # form that both they and mandoc read; the English ones spell it out.
  rod_date_as(${ROD_RELEASE_DATE} "+%B %-d, %Y" ROD_RELEASE_DATE_EN)
endif()
