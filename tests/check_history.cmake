# SPDX-License-Identifier: MIT
# The history (NEWS) is the one source of the release: its top entry gives
# the version and the date, and the .deb's changelog has every entry,
# newest first, each signed with its own date.
include("${SOURCE}/cmake/release.cmake")
rod_read_news(${NEWS} news)
if(NOT news_COUNT EQUAL 2 OR NOT news_1_VERSION STREQUAL "1.0.1"
   OR NOT news_1_DATE STREQUAL "2027-01-15")
  message(FATAL_ERROR "the top entry of ${NEWS} read as ${news_1_VERSION} of "
    "${news_1_DATE}, of ${news_COUNT} entries")
endif()
rod_write_changelog(${NEWS} "A Maintainer <a@example.org>" ${WORK}/changelog)
file(READ ${WORK}/changelog changelog)
set(want [[
rod (1.0.1) unstable; urgency=medium

  * Second release: one change,
    on two lines.

 -- A Maintainer <a@example.org>  Fri, 15 Jan 2027 00:00:00 +0000

rod (1.0.0) unstable; urgency=medium

  * First release.

 -- A Maintainer <a@example.org>  Tue, 22 Dec 2026 00:00:00 +0000
]])
if(NOT changelog STREQUAL want)
  message(FATAL_ERROR "the changelog of ${NEWS} is:\n${changelog}\nnot:\n${want}")
endif()

# Items are text: a semicolon, a bar, a backslash, a variable reference of
# CMake's or a long line reaches the changelog as written, and dpkg reads
# the changelog whole.
rod_write_changelog(${HARD_NEWS} "A Maintainer <a@example.org>" ${WORK}/hard-changelog)
file(READ ${WORK}/hard-changelog changelog)
file(READ ${HARD_NEWS} news_text)
string(REGEX MATCH "\n  \\* An item[^\n]*\n[^\n]*\n" item "${news_text}")
string(FIND "${changelog}" "rod (1.0.2) unstable; urgency=medium\n${item}\n -- " at)
if(item STREQUAL "" OR NOT at EQUAL 0)
  message(FATAL_ERROR "the changelog of ${HARD_NEWS} is:\n${changelog}")
endif()
if(DPKG_PARSECHANGELOG)
  execute_process(COMMAND ${DPKG_PARSECHANGELOG} --all -l ${WORK}/hard-changelog
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE why)
  if(NOT status EQUAL 0 OR NOT why STREQUAL "")
    message(FATAL_ERROR "dpkg-parsechangelog: ${why}")
  endif()
endif()

# The date's forms are the release day's in UTC, wherever it is built: its
# first second, and the day of the month without a leading zero.
set(ENV{TZ} Asia/Tokyo)
rod_release_dates(2027-01-05)
if(NOT ROD_RELEASE_EPOCH STREQUAL "1799107200"
   OR NOT ROD_RELEASE_DATE_EN STREQUAL "January 5, 2027")
  message(FATAL_ERROR "2027-01-05 in Tokyo gives ${ROD_RELEASE_EPOCH} and "
    "\"${ROD_RELEASE_DATE_EN}\", not 1799107200 and \"January 5, 2027\"")
endif()
rod_write_changelog(${NEWS} "A Maintainer <a@example.org>" ${WORK}/tokyo-changelog)
file(READ ${WORK}/tokyo-changelog tokyo)
if(NOT tokyo STREQUAL want)
  message(FATAL_ERROR "the changelog written in Tokyo is:\n${tokyo}")
endif()

# A history that a looser reading would pass over is refused, at its line:
# each row a NEWS and what the refusal says.  Its line 3 is the first
# heading.
set(first "* rod 1.0.0 (2026-12-22)\n\n  * First.\n")
set(rows
  "* rod 1.0.1~rc1 (2027-01-05)\n\n  * A pre-release.\n\n${first}"
  ":3: \"\\* rod 1\\.0\\.1~rc1 \\(2027-01-05\\)\" is not a heading"
  "* rod 2.0 (2027-01-05)\n\n  * Two numbers.\n\n${first}"
  ":3: \"\\* rod 2\\.0 \\(2027-01-05\\)\" is not a heading"
  "* rod 1.0.1-2 (2027-01-05)\n\n  * A Debian revision.\n\n${first}"
  ":3: \"\\* rod 1\\.0\\.1-2 \\(2027-01-05\\)\" is not a heading"
  "* rod 1.0.1 (2027-01-05) \n\n  * A space after the heading.\n\n${first}"
  ":3: \"\\* rod 1\\.0\\.1 \\(2027-01-05\\) \" is not a heading"
  "* rod 1.1.0 (2027-01-05) draft\n\n  * Text after the heading.\n\n${first}"
  ":3: \"\\* rod 1\\.1\\.0 \\(2027-01-05\\) draft\" is not a heading"
  "* rod 1.0.1 (2027-01-05)\n\n * An item indented by one space.\n\n${first}"
  ":5: \" \\* An item indented by one space\\.\" is neither a heading nor an item"
  "* rod 1.0.1 (2027-01-05)\n\n  * An item,\ncontinued without its indent.\n\n${first}"
  ":6: \"continued without its indent\\.\" is neither a heading nor an item"
  "* rod 1.0.0 (2027-01-05)\n\n  * The same version again.\n\n${first}"
  ":7: .*1\\.0\\.0 has an entry already, at line 3"
  "* rod 0.9.0 (2027-01-05)\n\n  * A lower version on top.\n\n${first}"
  ":7: .*1\\.0\\.0 is not older than 0\\.9\\.0 above it, at line 3"
  "* rod 1.0.1 (2026-12-01)\n\n  * Dated before the entry below.\n\n${first}"
  ":7: .*2026-12-22 is later than the date of 1\\.0\\.1 above it, 2026-12-01"
  "* rod 1.0.1 (2027-02-30)\n\n  * A day that is not.\n\n${first}"
  ":3: .*2027-02-30 is not a date"
  "* rod 1.0.1 (2027-01-05)\n\n${first}"
  ":3: the entry for 1\\.0\\.1 has no items"
  "${first}\n* rod 0.9.0 (2026-12-01)\n"
  ":7: the entry for 0\\.9\\.0 has no items"
  "* rod 01.2.3 (2027-01-05)\n\n  * A leading zero.\n\n${first}"
  ":3: \"\\* rod 01\\.2\\.3 \\(2027-01-05\\)\" is not a heading"
  "* rod 1.0.1 (2200-01-01)\n\n  * After 2107.\n\n${first}"
  ":3: .*2200-01-01 is outside 1980-01-01 to 2107-12-31"
  "* rod 1.0.70000 (2027-01-05)\n\n  * Past 16 bits.\n\n${first}"
  ":3: .*70000 is past 65535"
  "\n" " has no entry")
file(WRITE ${WORK}/read-news.cmake
  "include(\"${SOURCE}/cmake/release.cmake\")\nrod_read_news(\"\${NEWS}\" news)\n")
list(LENGTH rows count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET rows ${i} body)
  list(GET rows ${j} pattern)
  file(WRITE ${WORK}/NEWS-strict "rod: a history.\n\n${body}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS=${WORK}/NEWS-strict
    -P ${WORK}/read-news.cmake RESULT_VARIABLE status ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(status EQUAL 0 OR NOT said MATCHES "NEWS-strict${pattern}")
    message(FATAL_ERROR "NEWS of\n${body}\nwas not refused with "
      "\"${pattern}\" (${status}): ${said}")
  endif()
endforeach()

# The copyright that every notice follows is the licence file's line as it
# stands, years and holder alike.
rod_copyright(${LICENSE_YEARS} copyright)
if(NOT copyright STREQUAL "2024-2025, 2027 Somebody Else")
  message(FATAL_ERROR "the copyright of ${LICENSE_YEARS} read as \"${copyright}\"")
endif()

# And what the strict reading still takes, as dpkg does: a blank line that
# holds a tab, and a last item with no line end, which stays an item.
file(WRITE ${WORK}/NEWS-loose-ends
  "rod: a history.\n\n* rod 1.0.1 (2027-01-05)\n\n  * One.\n\t\n  * Last, with no line end.")
rod_read_news(${WORK}/NEWS-loose-ends loose)
if(NOT loose_1_TEXT STREQUAL "  * One.\n  * Last, with no line end.\n")
  message(FATAL_ERROR "${WORK}/NEWS-loose-ends read as \"${loose_1_TEXT}\"")
endif()
