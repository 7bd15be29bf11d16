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
include(${CMAKE_CURRENT_LIST_DIR}/installed_files.cmake)
rod_installed_files(installed)
foreach(file IN LISTS installed)
  if(NOT EXISTS ${root}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(WRITE ${WORK}/sample "${ROD_ANSWER}\n${BEND_ANSWER}\n")
# Each page in its language's folder: the English one where man looks by
# default, the Russian one where a Russian locale looks.
foreach(row "share/man/man1/rod.1.gz;NAME" "share/man/ru/man1/rod.1.gz;ИМЯ")
  list(POP_FRONT row page heading)
  if(EXISTS ${root}/${page})
    execute_process(COMMAND gzip -dc ${root}/${page} OUTPUT_VARIABLE text)
    if(NOT text MATCHES "\n\\.SH \"${heading}\"\n")
      message(FATAL_ERROR "${page} is not the page with the heading ${heading}")
    endif()
  endif()
endforeach()
execute_process(COMMAND ${root}/bin/rod
  INPUT_FILE ${WORK}/sample
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
string(LENGTH "${out}" length)
string(LENGTH "${RESULT}\n" result_length)
math(EXPR at "${length} - ${result_length}")
if(at GREATER_EQUAL 0)
  string(SUBSTRING "${out}" ${at} -1 last)
endif()
if(NOT status EQUAL 0 OR NOT err STREQUAL "" OR NOT last STREQUAL "${RESULT}\n")
  message(FATAL_ERROR "installed rod: status ${status}, stderr '${err}', stdout '${out}'")
endif()
