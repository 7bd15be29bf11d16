# SPDX-License-Identifier: MIT
# What an install of rod holds, relative to its prefix, for the checks of
# the install and of the .deb: the program, its manual pages (MAN_PAGES,
# man1/rod.1.gz|ru/man1/rod.1.gz), its copyright and changelog, and with
# NLS a catalogue for each of LANGUAGES (ru|...).
function(rod_installed_files out)
  set(catalogues "")
  if(NLS)
    string(REPLACE "|" ";" catalogues "${LANGUAGES}")
    list(TRANSFORM catalogues REPLACE "(.+)" "share/locale/\\1/LC_MESSAGES/rod.mo")
  endif()
  string(REPLACE "|" ";" pages "${MAN_PAGES}")
  list(TRANSFORM pages PREPEND share/man/)
  set(${out} bin/rod ${pages} share/doc/rod/copyright
    share/doc/rod/changelog.gz ${catalogues} PARENT_SCOPE)
endfunction()
