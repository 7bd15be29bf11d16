# SPDX-License-Identifier: MIT
# How the messages the sources mark are extracted, for update-po and for
# the test that holds the catalogues to the sources: the one place that
# says it.  VERSION is the project's.
set(ROD_MESSAGE_SOURCES messages.cpp)
set(ROD_XGETTEXT_OPTIONS
  --keyword=N_ --language=C++ --from-code=UTF-8
  --add-comments=TRANSLATORS: --add-location=file --sort-by-file
  --package-name=rod --package-version=${VERSION}
  --msgid-bugs-address=rod-maintainers@example.org
  "--copyright-holder=the rod authors")
