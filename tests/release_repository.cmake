# SPDX-License-Identifier: MIT
# What the tests of the release share: git for their own repositories,
# with none of the builder's configuration; a command that must succeed,
# its words in the caller's `said`; and a repository of this tree's files,
# committed, as a maintainer's clone holds them.
set(git ${CMAKE_COMMAND} -E env GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
  git -c user.name=rod -c user.email=rod@example.org -c commit.gpgsign=false)

function(run what)
  execute_process(${ARGN} RESULTS_VARIABLE statuses OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  foreach(status IN LISTS statuses)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${what} failed (${statuses}):\n${out}")
    endif()
  endforeach()
  set(said "${out}" PARENT_SCOPE)
endfunction()

# The files of source that git tracks or would, committed in a new
# repository at repo.
function(commit_tree source repo)
  file(MAKE_DIRECTORY ${repo})
  run("copying the sources"
    COMMAND ${git} -C ${source} ls-files -z --cached --others --exclude-standard
    COMMAND tar -C ${source} --null -T - -cf -
    COMMAND tar -C ${repo} -xf -)
  run("git init" COMMAND ${git} -C ${repo} init -q)
  run("git add" COMMAND ${git} -C ${repo} add -A)
  run("git commit" COMMAND ${git} -C ${repo} commit -q -m "a release")
endfunction()
