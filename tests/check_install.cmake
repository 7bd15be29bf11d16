# SPDX-License-Identifier: MIT
# Installs the build into a fresh DESTDIR, under the tightest umask, and
# runs the installed program on the two-line sample.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/usr/local)
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK}
          sh -c "umask 077 && exec \"$0\" --install \"$1\" --prefix /usr/local"
          ${CMAKE_COMMAND} ${BUILD}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(root ${WORK}/usr/local)
# Every folder the install made, for everyone to enter.
file(GLOB_RECURSE folders LIST_DIRECTORIES true ${root}/*)
foreach(folder IN LISTS folders)
  if(IS_DIRECTORY ${folder})
    execute_process(COMMAND stat -c %a ${folder} OUTPUT_VARIABLE mode
      OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT mode STREQUAL "755")
      message(FATAL_ERROR "installed under umask 077, ${folder} has mode ${mode}")
    endif()
  endif()
endforeach()
set(catalogue "")
if(NLS)
  set(catalogue share/locale/ru/LC_MESSAGES/rod.mo)
endif()
foreach(file bin/rod share/man/man1/rod.1.gz share/man/ru/man1/rod.1.gz
             share/doc/rod/copyright share/doc/rod/changelog.gz
             ${catalogue})
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(WRITE ${WORK}/sample "1\n0.5\n")
execute_process(COMMAND ${root}/bin/rod
  INPUT_FILE ${WORK}/sample
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "\nV = 999\\.92\n$")
  message(FATAL_ERROR "installed rod: status ${status}, stderr '${err}', stdout '${out}'")
endif()
