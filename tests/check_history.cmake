# SPDX-License-Identifier: MIT
# The history (NEWS) is the one source of the release: its top entry gives
# the version and the date, and the .deb's changelog has every entry,
# newest first, each signed with its own date.
include(${SOURCE}/cmake/release.cmake)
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
