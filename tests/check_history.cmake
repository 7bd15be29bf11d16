# SPDX-License-Identifier: MIT
# The history (NEWS) is the one source of the release: its top entry gives
# the version and the date, and the .deb's changelog has every entry,
# newest first, each signed with its own date.
include(${SOURCE}/cmake/release.cmake)
rod_news_entries(${NEWS} entries)
list(GET entries 0 top)
if(NOT top MATCHES "^1\\.0\\.1\\|2027-01-15\\|")
  message(FATAL_ERROR "the top entry of ${NEWS} read as ${top}")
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
