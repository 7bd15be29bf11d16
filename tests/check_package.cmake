# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# Makes the release of a build's tree as it stands (its sources being
# worked on, not yet a commit) into WORK and checks the package it holds
# (KIND deb or zip): a .deb's control fields and files, or the Windows
# zip's files.  Under a umask that would show in the package's modes if
# anything let it, and with SOURCE_DATE_EPOCH later than the files were
# built, which every entry must carry all the same.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(epoch 1830000000)
set(ENV{SOURCE_DATE_EPOCH} ${epoch})
set(ENV{TZ} UTC)
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S"
  OUTPUT_VARIABLE stamp OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(
  COMMAND sh -c "umask 077 && exec \"$0\" \"$@\"" ${CMAKE_COMMAND}
          -DSETTINGS=${BUILD}/package-settings.cmake -DOUT=${WORK} -DFROM_TREE=ON
          -P ${SOURCE}/cmake/make_release.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(DEB_BUILD ${WORK}/release-work/build)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "making the ${KIND} failed:\n${log}")
endif()

function(require text pattern what)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no match for ${pattern} in\n${text}")
  endif()
endfunction()

# Every line end CR LF: counted in hex, one byte a word, so that a match
# cannot straddle two bytes.
function(require_crlf file)
  file(READ ${file} content HEX)
  string(REGEX REPLACE "(..)" " \\1" bytes "${content}")
  string(REGEX MATCHALL " 0a" lf "${bytes}")
  string(REGEX MATCHALL " 0d 0a" crlf "${bytes}")
  list(LENGTH lf n_lf)
  list(LENGTH crlf n_crlf)
  if(n_lf EQUAL 0 OR NOT n_lf EQUAL n_crlf)
    message(FATAL_ERROR "${file}: ${n_lf} line ends, ${n_crlf} of them CR LF")
  endif()
  # UTF-8 text that is not ASCII starts with a byte order mark.
  string(REGEX MATCH " [89a-f][0-9a-f]" high "${bytes}")
  if(high AND NOT bytes MATCHES "^ ef bb bf")
    message(FATAL_ERROR "${file}: not ASCII, and no byte order mark")
  endif()
endfunction()

if(KIND STREQUAL "deb")
  file(GLOB deb ${WORK}/rod_${VERSION}_*.deb)
  if(NOT deb)
    message(FATAL_ERROR "no rod_${VERSION}_*.deb in ${WORK}")
  endif()
  execute_process(COMMAND dpkg-deb -I ${deb} OUTPUT_VARIABLE info)
  require("${info}" "\n Package: rod\n" "control")
  require("${info}" "\n Version: ${VERSION}\n" "control")
  require("${info}" "\n Maintainer: [^\n]+<[^\n]+@[^\n]+>\n" "control")
  require("${info}" "\n Description: [^\n]+\n  [^\n]+\n" "control")
  require("${info}" "\n Depends: [^\n]*libc6 \\(>= [0-9.]+\\)" "control")
  require("${info}" "\n Architecture: [a-z0-9]+\n" "control")
  # What is linked in statically names its sources, as the table of what
  # the link map of the program shipped shows has them.
  include(${DEB_BUILD}/linked-components.cmake)
  foreach(c libstdc++ libgcc)
    set(source "${ROD_LINKED_${c}_SOURCE}")
    set(version "${ROD_LINKED_${c}_SOURCE_VERSION}")
    if(c IN_LIST ROD_LINKED_COMPONENTS AND NOT source STREQUAL "")
      string(REGEX REPLACE "([.+])" "\\\\\\1" version_re "${version}")
      require("${info}" "\n Static-Built-Using: [^\n]*${source} \\(= ${version_re}\\)" "control")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb -c ${deb} OUTPUT_VARIABLE files)
  include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
  rod_installed_files(installed)
  foreach(f IN LISTS installed)
    require("${files}" " \\./usr/${f}\n" "files")
  endforeach()
  if(files MATCHES "README")
    message(FATAL_ERROR "the .deb ships a README, which is for developers:\n${files}")
  endif()
  # Whatever the builder's umask: directories 755, files 644, rod 755.
  string(REGEX MATCHALL "\n[^\n]+" entries "\n${files}")
  foreach(entry IN LISTS entries)
    string(STRIP "${entry}" entry)
    if(entry MATCHES "^d" AND NOT entry MATCHES "^drwxr-xr-x root/root ")
      message(FATAL_ERROR "a directory's mode or owner: ${entry}")
    elseif(entry MATCHES "^-" AND NOT entry MATCHES "^-rw-r--r-- root/root "
           AND NOT entry MATCHES "^-rwxr-xr-x root/root [^\n]* \\./usr/bin/rod$")
      message(FATAL_ERROR "a file's mode or owner: ${entry}")
    endif()
  endforeach()
  # Each entry the same time, whatever time its file was built.
  execute_process(COMMAND dpkg-deb --fsys-tarfile ${deb}
    COMMAND tar -tv --full-time OUTPUT_VARIABLE timed)
  string(REGEX MATCHALL "[^\n]+" timed_entries "${timed}")
  foreach(entry IN LISTS timed_entries)
    if(NOT entry MATCHES " ${stamp} ")
      message(FATAL_ERROR "an entry not of ${stamp}: ${entry}")
    endif()
  endforeach()
  # Under one name for the tests that look further into it.
  file(COPY_FILE ${deb} ${WORK}-rod.deb)
else()
  file(GLOB zip ${WORK}/rod-${VERSION}-${PLATFORM}.zip)
  if(NOT zip)
    message(FATAL_ERROR "no rod-${VERSION}-${PLATFORM}.zip in ${WORK}")
  endif()
  # The entries in name order, whatever order the folder lists them in.
  execute_process(COMMAND unzip -Z1 ${zip} OUTPUT_VARIABLE listed)
  execute_process(COMMAND unzip -Z1 ${zip} COMMAND env LC_ALL=C sort
    OUTPUT_VARIABLE sorted)
  if(listed STREQUAL "" OR NOT listed STREQUAL sorted)
    message(FATAL_ERROR "the zip's entries are not in name order:\n${listed}")
  endif()
  execute_process(COMMAND unzip -Z -T ${zip} OUTPUT_VARIABLE timed)
  string(REGEX MATCHALL "\n[-d][^\n]+" timed_entries "${timed}")
  execute_process(COMMAND date -u -d @${epoch} "+%Y%m%d.%H%M%S"
    OUTPUT_VARIABLE zip_stamp OUTPUT_STRIP_TRAILING_WHITESPACE)
  foreach(entry IN LISTS timed_entries)
    if(NOT entry MATCHES " ${zip_stamp} ")
      message(FATAL_ERROR "an entry not of ${zip_stamp}: ${entry}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${WORK}/unpacked)
  # By unzip: CMake's own tar, in no locale, opens no path with letters
  # outside ASCII, and says nothing.
  execute_process(COMMAND unzip -q -o ${zip} -d ${WORK}/unpacked
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "unzip ${zip} failed (${status})")
  endif()
  set(top ${WORK}/unpacked/rod-${VERSION}-${PLATFORM})
  file(GLOB unpacked RELATIVE ${top} ${top}/*)
  list(SORT unpacked)
  if(NOT unpacked STREQUAL "LICENSE.txt;README.txt;rod.exe")
    message(FATAL_ERROR "the zip holds ${unpacked}, not LICENSE.txt, README.txt and rod.exe")
  endif()
  require_crlf(${top}/README.txt)
  require_crlf(${top}/LICENSE.txt)
  file(READ ${top}/LICENSE.txt license)
  foreach(notice "MIT License" "GCC Runtime Library Exception" "mingw-w64")
    require("${license}" "${notice}" "LICENSE.txt")
  endforeach()
  # What ships: the headers rod.exe must have, no link time among them.
  set(PROGRAM ${top}/rod.exe)
  set(UNSTRIPPED "")
  include(${CMAKE_CURRENT_LIST_DIR}/check_pe.cmake)
  # The platform that names the zip is the one rod.exe is for.
  execute_process(COMMAND ${OBJDUMP} -f ${top}/rod.exe OUTPUT_VARIABLE header)
  if(header MATCHES "file format pei-i386")
    set(machine win32)
  elseif(header MATCHES "file format pei-x86-64")
    set(machine win64)
  endif()
  if(NOT PLATFORM STREQUAL machine)
    message(FATAL_ERROR "the zip is named ${PLATFORM}, and rod.exe is:\n${header}")
  endif()
  # Stripped: no symbol table, no debugging sections.
  execute_process(COMMAND ${OBJDUMP} -h -t ${top}/rod.exe OUTPUT_VARIABLE dump)
  if(dump MATCHES "\\.debug_|\\.stab" OR NOT dump MATCHES "SYMBOL TABLE:\nno symbols")
    message(FATAL_ERROR "rod.exe in the zip is not stripped:\n${dump}")
  endif()
endif()
