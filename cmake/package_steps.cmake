# SPDX-License-Identifier: MIT
# The steps that making a release and its packages share
# (cmake/make_release.cmake, cmake/package.cmake), each checked.

# Runs a command, or a pipeline of several (each COMMAND a stage), and
# fails if any stage does.  What the tools say on standard error (dpkg's
# warnings) is shown, not swallowed.
function(run what)
  execute_process(${ARGN} RESULTS_VARIABLE statuses ERROR_VARIABLE why)
  list(LENGTH statuses stages)
  if(stages EQUAL 0)
    message(FATAL_ERROR "${what}: no command ran")
  endif()
  foreach(status IN LISTS statuses)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${what} failed (${statuses}): ${why}")
    endif()
  endforeach()
  if(NOT why STREQUAL "")
    message(STATUS "${what}: ${why}")
  endif()
  list(FIND ARGN OUTPUT_VARIABLE at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET ARGN ${at} output)
    set(${output} "${${output}}" PARENT_SCOPE)
  endif()
endfunction()

# A folder made afresh, open to all whatever the umask.
function(fresh_folder dir)
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(CHMOD ${dir} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# The entries of TREE (files and folders, relative), one a line, by find.
function(entries tree out)
  run("listing ${tree}" COMMAND find . -mindepth 1 WORKING_DIRECTORY ${tree}
    OUTPUT_VARIABLE found)
  string(REGEX REPLACE "(^|\n)\\./" "\\1" found "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Fails unless the listing of a package names exactly the entries
# expected, both one a line (as text: a name may hold a semicolon, which
# a list would split), folders with a trailing slash or without.  WORK is
# a folder for the sorting.
function(require_entries package listing expected work)
  foreach(side listing expected)
    string(REGEX REPLACE "/(\n|$)" "\\1" text "${${side}}")
    file(WRITE ${work}/${side}.txt "${text}")
    run("sorting" COMMAND sort -u ${work}/${side}.txt OUTPUT_VARIABLE ${side})
    file(REMOVE ${work}/${side}.txt)
  endforeach()
  if(listing STREQUAL "" OR NOT listing STREQUAL expected)
    message(FATAL_ERROR "${package} does not hold what was meant for it:\n"
      "${listing}\nnot\n${expected}")
  endif()
endfunction()

# git for the clone at SOURCE, as a command list in out: the builder's own
# configuration shut out (core.autocrlf, tar.*.command, filters), and the
# clone read also where another user owns it.
function(rod_git source out)
  set(${out} ${CMAKE_COMMAND} -E env GIT_CONFIG_GLOBAL=/dev/null
    GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_COUNT=0
    git -c safe.directory=${source} -c core.quotepath=off -C ${source}
    PARENT_SCOPE)
endfunction()
