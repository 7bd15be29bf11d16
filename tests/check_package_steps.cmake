# SPDX-License-Identifier: MIT
# The checks that stand between a wrong package and a release, each on a
# case it must refuse: a listing that is empty or lacks what was meant to
# ship, a pipeline whose first stage failed, a malformed
# SOURCE_DATE_EPOCH.  Each case runs in a cmake of its own, so that a
# refusal ends only its row; with -DCASE=..., runs that one.
cmake_minimum_required(VERSION 3.25)
if(DEFINED CASE)
  include(${SOURCE}/cmake/package_steps.cmake)
  if(CASE STREQUAL "empty listing")
    require_entries(pkg "" "" ${WORK})
  elseif(CASE STREQUAL "incomplete listing")
    require_entries(pkg "usr\nusr/bin\n" "usr/\nusr/bin/\nusr/bin/rod\n" ${WORK})
  elseif(CASE STREQUAL "complete listing")
    require_entries(pkg "usr/bin/rod\nusr/bin/\nusr\n" "usr/\nusr/bin/\nusr/bin/rod\n" ${WORK})
  elseif(CASE STREQUAL "first stage failed")
    run("the pipeline" COMMAND false COMMAND cat)
  elseif(CASE STREQUAL "malformed epoch")
    file(WRITE ${WORK}/settings.cmake "set(ROD_SOURCE [==[${WORK}]==])\n"
      "set(ROD_VERSION 1.0.0)\nset(ROD_RELEASE_EPOCH 0)\n")
    set(ENV{SOURCE_DATE_EPOCH} 123.5)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSETTINGS=${WORK}/settings.cmake
      -DKIND=source -DOUT=${WORK} -P ${SOURCE}/cmake/package.cmake
      RESULT_VARIABLE status ERROR_VARIABLE why)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${why}")
    endif()
  endif()
  return()
endif()

set(rows
  "empty listing => error: pkg does not hold what was meant for it"
  "incomplete listing => error: pkg does not hold what was meant for it"
  "complete listing => "
  "first stage failed => error: the pipeline failed \\(1;0\\)"
  "malformed epoch => error: SOURCE_DATE_EPOCH is \"123\\.5\", not a number of seconds")
file(MAKE_DIRECTORY ${WORK})
foreach(row IN LISTS rows)
  string(REGEX MATCH "^(.*) => (error: (.*))?$" _ "${row}")
  set(case "${CMAKE_MATCH_1}")
  set(refusal "${CMAKE_MATCH_3}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DWORK=${WORK}
    "-DCASE=${case}" -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE status ERROR_VARIABLE error OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(refusal STREQUAL "" AND NOT status EQUAL 0)
    message(SEND_ERROR "${case}: refused: ${error}")
  elseif(NOT refusal STREQUAL "" AND (status EQUAL 0 OR NOT error MATCHES "${refusal}"))
    message(SEND_ERROR "${case}: not refused with \"${refusal}\" (${status}): ${error}")
  endif()
endforeach()
