# SPDX-License-Identifier: MIT
# The release's version and date, from the top entry of NEWS, the one
# history, and the forms of the date that the manual pages, the changelog,
# rod.exe's version resource and the packages' time stamps need.  Included
# before project(), which takes the version.

# The history in news (a file), newest first, into the caller's
# ${prefix}_COUNT and, for each entry i from 1, ${prefix}_${i}_VERSION,
# _DATE and _TEXT (its lines as they stand, each ended by a line end).
#
# NEWS is read as dpkg reads a changelog, strictly: an introduction, then
# entries, each a heading "* rod X.Y.Z (YYYY-MM-DD)" and items indented by
# two spaces, with blank lines between.  Any other line after the
# introduction fails, named by its number, as does a version given twice,
# versions that do not fall from the top down, a date older than the one
# below it and an entry with no items: a line that a looser reading passed
# over would ship a release that the history does not describe.  So does
# a date outside 1980 to 2107, which a zip cannot carry, and a number of a
# version past 65535, which rod.exe's version resource cannot.  Versions
# are numbers alone (what project() takes, and what dpkg orders the same
# way as CMake), so a pre-release such as 1.0.1~rc1 is refused.  NEWS is
# read as text, by positions: nothing in it is taken for a list, an escape
# or a variable of CMake's.
function(rod_read_news news prefix)
  file(READ ${news} rest)
  set(count 0)
  set(number 0)
  set(heading "^\\* rod (0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
  while(NOT rest STREQUAL "")
    math(EXPR number "${number} + 1")
    string(FIND "${rest}" "\n" end)
    if(end EQUAL -1)
      set(line "${rest}")
      set(rest "")
    else()
      string(SUBSTRING "${rest}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${rest}" ${end} -1 rest)
    endif()
    set(at "${news}:${number}: \"${line}\"")
    if(line MATCHES "^\\*")
      if(NOT line MATCHES "${heading}")
        message(FATAL_ERROR "${at} is not a heading \"* rod X.Y.Z (YYYY-MM-DD)\": "
          "the version is three numbers, with no pre-release (~rc1) or "
          "revision (-1), and nothing follows the date")
      endif()
      set(version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
      set(date "${CMAKE_MATCH_4}")
      # rod.exe's version resource holds each number in 16 bits, and no
      # number past them reaches a comparison.
      foreach(part ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
        string(LENGTH "${part}" digits)
        if(digits GREATER 5 OR part GREATER 65535)
          message(FATAL_ERROR "${at}: ${part} is past 65535, the largest "
            "number of a version that Windows' version resource holds")
        endif()
      endforeach()
      execute_process(COMMAND env LC_ALL=C date -u -d "${date}" +%F
        OUTPUT_VARIABLE read OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT read STREQUAL date)
        message(FATAL_ERROR "${at}: ${date} is not a date")
      endif()
      # The packages' time stamps: a zip's DOS time holds 1980 to 2107.
      if(date STRLESS "1980-01-01" OR date STRGREATER "2107-12-31")
        message(FATAL_ERROR "${at}: ${date} is outside 1980-01-01 to "
          "2107-12-31, the dates a zip's entries can carry")
      endif()
      if(count GREATER 0)
        if(text_${count} STREQUAL "")
          message(FATAL_ERROR "${news}:${line_${count}}: the entry for "
            "${version_${count}} has no items")
        endif()
        # Newest first: each entry is older than the one above it.
        foreach(i RANGE 1 ${count})
          if(version STREQUAL version_${i})
            message(FATAL_ERROR "${at}: ${version} has an entry already, at "
              "line ${line_${i}}")
          endif()
        endforeach()
        if(NOT version VERSION_LESS version_${count})
          message(FATAL_ERROR "${at}: ${version} is not older than "
            "${version_${count}} above it, at line ${line_${count}}")
        endif()
        if(date STRGREATER date_${count})
          message(FATAL_ERROR "${at}: ${date} is later than the date of "
            "${version_${count}} above it, ${date_${count}}")
        endif()
      endif()
      math(EXPR count "${count} + 1")
      set(version_${count} "${version}")
      set(date_${count} "${date}")
      set(line_${count} ${number})
      set(text_${count} "")
    elseif(count EQUAL 0 OR line MATCHES "^[ \t]*$")
      # The introduction, or a line between items.
    elseif(line MATCHES "^  ")
      string(APPEND text_${count} "${line}\n")
    else()
      message(FATAL_ERROR "${at} is neither a heading nor an item indented "
        "by two spaces")
    endif()
  endwhile()
  if(count EQUAL 0)
    message(FATAL_ERROR "${news} has no entry \"* rod X.Y.Z (YYYY-MM-DD)\"")
  endif()
  if(text_${count} STREQUAL "")
    message(FATAL_ERROR "${news}:${line_${count}}: the entry for "
      "${version_${count}} has no items")
  endif()
  set(${prefix}_COUNT ${count} PARENT_SCOPE)
  foreach(i RANGE 1 ${count})
    set(${prefix}_${i}_VERSION "${version_${i}}" PARENT_SCOPE)
    set(${prefix}_${i}_DATE "${date_${i}}" PARENT_SCOPE)
    set(${prefix}_${i}_TEXT "${text_${i}}" PARENT_SCOPE)
  endforeach()
endfunction()

# The languages that a LINGUAS file (po/LINGUAS) names, into out: each a
# language as gettext names one (ru, pt_BR, sr@latin), never a path, which
# would take a catalogue from outside the tree and put one there.
function(rod_read_languages linguas out)
  file(STRINGS ${linguas} languages REGEX "^[^#]")
  foreach(lang IN LISTS languages)
    if(NOT lang MATCHES "^[a-z][a-z][a-z]?(_[A-Z][A-Z])?(@[a-z]+)?$")
      message(FATAL_ERROR "${linguas} names \"${lang}\", which is no "
        "language code (ll, ll_CC or ll@variant)")
    endif()
  endforeach()
  set(${out} "${languages}" PARENT_SCOPE)
endfunction()

# rod's copyright as a licence file (LICENSE) states it ("2026 the rod
# authors"): the one place its years are written, which every notice
# follows, whatever year a release is made in.
function(rod_copyright licence out)
  file(STRINGS ${licence} line REGEX "^Copyright \\(c\\) ")
  if(NOT line MATCHES "^Copyright \\(c\\) ([0-9][0-9, -]*[0-9] [^;]+)$")
    message(FATAL_ERROR "${licence} has no line \"Copyright (c) YEARS HOLDER\"")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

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
  rod_read_news(${news} news)
  set(changelog "")
  foreach(i RANGE 1 ${news_COUNT})
    rod_date_as(${news_${i}_DATE} -R signed)
    if(i GREATER 1)
      string(APPEND changelog "\n")
    endif()
    string(APPEND changelog "rod (${news_${i}_VERSION}) unstable; urgency=medium\n\n"
      "${news_${i}_TEXT}" "\n -- ${maintainer}  ${signed}\n")
  endforeach()
  file(WRITE ${file} "${changelog}")
endfunction()

# The forms of a release date (YYYY-MM-DD) into the caller's
# ROD_RELEASE_EPOCH (its 00:00 UTC, the time of every package entry),
# ROD_RELEASE_DATE_EN (the English texts': "January 5, 2027") and
# ROD_RELEASE_DATE_RU (the Windows readme's Russian: "05.01.2027").  The
# Russian manual page takes the date as NEWS gives it, the one form that
# mandoc reads there.
function(rod_release_dates date)
  rod_date_as(${date} +%s epoch)
  rod_date_as(${date} "+%B %-d, %Y" english)
  rod_date_as(${date} "+%d.%m.%Y" russian)
  set(ROD_RELEASE_EPOCH ${epoch} PARENT_SCOPE)
  set(ROD_RELEASE_DATE_EN "${english}" PARENT_SCOPE)
  set(ROD_RELEASE_DATE_RU "${russian}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  rod_read_news(${CMAKE_CURRENT_LIST_DIR}/../NEWS news)
  set(ROD_VERSION ${news_1_VERSION})
  set(ROD_RELEASE_DATE ${news_1_DATE})
  rod_release_dates(${ROD_RELEASE_DATE})
  rod_copyright(${CMAKE_CURRENT_LIST_DIR}/../LICENSE ROD_COPYRIGHT)
endif()
