# SPDX-License-Identifier: MIT
# The source package is the commit checked out, made by git archive: in a
# small repository of its own, at a path with a quote, with names that a
# file list could lose (a semicolon, Cyrillic) and a work tree that differs from the commit (an
# edit, a file deleted, one never added), every committed file goes in
# with its committed bytes, nothing else does, and the edit is named.
# Then that package unpacked under a build/ folder (as a distribution's
# builder unpacks it), where no git knows the tree, makes none: the
# release says so, the package step alone fails.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
# A quote in its path, which git's own configuration must quote.
set(repo "${WORK}/build/a\"clone")
file(MAKE_DIRECTORY ${repo}/sub)
file(WRITE ${repo}/NEWS "A history.\n\n* rod 1.0.0 (2026-12-22)\n\n  * First.\n")
file(WRITE ${repo}/kept.txt "committed\n")
file(WRITE ${repo}/deleted.txt "committed, deleted in the work tree\n")
file(WRITE "${repo}/sub/a;b.txt" "a semicolon\n")
file(WRITE ${repo}/sub/стержень.txt "Cyrillic\n")

function(git)
  execute_process(COMMAND git -c user.name=rod -c user.email=rod@example.org -c commit.gpgsign=false
                          -c core.quotepath=off ${ARGN}
    WORKING_DIRECTORY ${repo} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE why)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "git ${ARGN}: ${why}")
  endif()
endfunction()
git(init -q)
git(add -A)
git(commit -q -m "the commit")
file(WRITE ${repo}/kept.txt "edited, not committed\n")
file(REMOVE ${repo}/deleted.txt)
file(WRITE ${repo}/untracked.txt "never added\n")

# What package.cmake needs of a build, for this tree.
function(make_package tree out extra)
  file(WRITE ${WORK}/settings.cmake
    "set(ROD_SOURCE [==[${tree}]==])\nset(ROD_VERSION 1.0.0)\nset(ROD_RELEASE_EPOCH 0)\n")
  file(REMOVE_RECURSE ${out})
  file(MAKE_DIRECTORY ${out})
  execute_process(COMMAND ${CMAKE_COMMAND} -DSETTINGS=${WORK}/settings.cmake
                          -DKIND=source -DOUT=${out} ${extra}
                          -P ${SOURCE}/cmake/package.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  set(status ${status} PARENT_SCOPE)
  set(said "${said}" PARENT_SCOPE)
endfunction()

make_package(${repo} ${WORK}/out "")
set(tarball ${WORK}/out/rod-1.0.0.tar.gz)
if(NOT status EQUAL 0 OR NOT EXISTS ${tarball})
  message(FATAL_ERROR "no source package from a clone: ${said}")
endif()
if(NOT said MATCHES "not in it: D deleted\\.txt M kept\\.txt")
  message(FATAL_ERROR "the uncommitted changes are not named: ${said}")
endif()
# The builder's own git configuration changes nothing: line ends made
# CR LF (core.autocrlf) or another compressor for tar.gz.
file(SHA256 ${tarball} plain)
file(MAKE_DIRECTORY ${WORK}/home)
file(WRITE ${WORK}/home/.gitconfig "[core]\n\tautocrlf = true\n"
  "[tar \"tar.gz\"]\n\tcommand = gzip -1 -c\n")
set(home "$ENV{HOME}")
set(ENV{HOME} ${WORK}/home)
make_package(${repo} ${WORK}/configured "")
set(ENV{HOME} "${home}")
file(SHA256 ${WORK}/configured/rod-1.0.0.tar.gz configured)
if(NOT status EQUAL 0 OR NOT configured STREQUAL plain)
  message(FATAL_ERROR "the builder's git configuration changed the source package: ${said}")
endif()

file(MAKE_DIRECTORY ${WORK}/build/unpacked)
execute_process(COMMAND tar -xzf ${tarball} -C ${WORK}/build/unpacked
  RESULT_VARIABLE status)
set(top ${WORK}/build/unpacked/rod-1.0.0)
execute_process(COMMAND find . -type f COMMAND env LC_ALL=C sort
  WORKING_DIRECTORY ${top} OUTPUT_VARIABLE found)
set(committed "./NEWS\n./deleted.txt\n./kept.txt\n./sub/a;b.txt\n./sub/стержень.txt\n")
if(NOT status EQUAL 0 OR NOT found STREQUAL committed)
  message(FATAL_ERROR "the source package holds\n${found}not\n${committed}")
endif()
file(READ ${top}/kept.txt kept)
if(NOT kept STREQUAL "committed\n")
  message(FATAL_ERROR "kept.txt in the source package is the work tree's: ${kept}")
endif()

# Unpacked, with no git of its own, below a tree that has one (this
# build's source, or the clone's parent folders).
make_package(${top} ${WORK}/again -DUNLESS_NO_GIT=ON)
file(GLOB made ${WORK}/again/*)
if(NOT status EQUAL 0 OR made OR NOT said MATCHES "no source package: a source package is made by git archive from a git clone")
  message(FATAL_ERROR "the release from an unpacked tree did not say it makes no source package (${status}, ${made}): ${said}")
endif()
make_package(${top} ${WORK}/again "")
file(GLOB made ${WORK}/again/*)
if(status EQUAL 0 OR made)
  message(FATAL_ERROR "a source package was made from an unpacked tree (${made}): ${said}")
endif()
