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

# The names in folder DIR (not below it) that the shell pattern PATTERN
# matches, as a list: the folder is named to find as it is, so that a
# path holding *, ? or [ is text, never a pattern, and what a release
# removes is only ever its own folder's.
function(names_in dir pattern out)
  run("listing ${dir}" COMMAND find ${dir} -mindepth 1 -maxdepth 1
    -name ${pattern} -printf "%f\\n" OUTPUT_VARIABLE found)
  string(REGEX REPLACE "\n$" "" found "${found}")
  string(REPLACE "\n" ";" found "${found}")
  set(${out} "${found}" PARENT_SCOPE)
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

# A clean room for a command, as a command list in out: an environment of
# PATH alone, HOME (a fresh folder of the release's), the C locale and UTC,
# and SOURCE_DATE_EPOCH where the builder sets it.  Nothing else of the
# caller's reaches it: not make's MAKEFLAGS, not CMAKE_* variables or
# compiler launchers, not CFLAGS and the other flags, not GIT_*.
function(rod_clean_room home out)
  set(room env -i "PATH=$ENV{PATH}" "HOME=${home}" LANG=C LC_ALL=C TZ=UTC)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    list(APPEND room "SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")
  endif()
  set(${out} ${room} PARENT_SCOPE)
endfunction()

# git for the repository at SOURCE, as a command list in out, in the clean
# room of HOME: no system configuration, and for the global one a file in
# HOME that only lets git read the repositories given to it (each call
# adds its own) where another user owns them, by the path given and by the
# one its links lead to.  What the clone's own
# configuration says is read only by the commands run in the clone;
# cmake/package.cmake makes the source package in a fresh copy of its
# own.
function(rod_git source home out)
  file(REAL_PATH "${source}" real)
  set(config "[safe]\n")
  foreach(dir "${source}" "${source}/.git" "${real}" "${real}/.git")
    string(REPLACE "\\" "\\\\" dir "${dir}")
    string(REPLACE "\"" "\\\"" dir "${dir}")
    string(APPEND config "\tdirectory = \"${dir}\"\n")
  endforeach()
  file(APPEND ${home}/gitconfig "${config}")
  rod_clean_room(${home} room)
  set(${out} ${room} GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=${home}/gitconfig
    git -c core.quotepath=off -c core.fsmonitor=false -C ${source} PARENT_SCOPE)
endfunction()

# rod_git() for SOURCE, a tree that holds .git, after git has shown that
# it reads that clone: a clone whose commit git cannot give (git missing,
# another repository's tree) makes no source package, and says why in
# git's own words.
function(rod_clone_git source home out)
  rod_git(${source} ${home} git)
  execute_process(COMMAND ${git} rev-parse --show-toplevel
    RESULT_VARIABLE status OUTPUT_VARIABLE top ERROR_VARIABLE why
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(status EQUAL 0)
    file(REAL_PATH "${top}" top)
    file(REAL_PATH "${source}" here)
  endif()
  if(NOT status EQUAL 0 OR NOT top STREQUAL here)
    message(FATAL_ERROR "release: refused: ${source} is a git clone (it "
      "holds .git), and git cannot read it (${status}): ${why}"
      "A release of a clone is its commit, which only git can give: install "
      "git, or make the release of the unpacked source package, which needs "
      "none")
  endif()
  set(${out} ${git} PARENT_SCOPE)
endfunction()
