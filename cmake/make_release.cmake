# SPDX-License-Identifier: MIT
# The release target: the packages of one platform, each built from the
# source package that ships beside it, never from the work tree, from the
# flags of the build that asks for it or from the environment it runs in.
#
#  1. The source: where the tree is a git clone (it holds .git), the
#     commit checked out, refused while any tracked file differs from it
#     or a file that git does not ignore is not tracked (they are named),
#     and refused with git's own words where git cannot read the clone;
#     the source package is made of the commit (cmake/package.cmake) and
#     unpacked into a fresh folder.  A tree without .git (an unpacked
#     source package) is itself the source, and no source package is made
#     of it.  FROM_TREE makes any tree so, for the tests of a tree being
#     worked on.
#  2. The version, the date and the history are read from that source's
#     NEWS, and its catalogues (po/LINGUAS) must name that version.
#  3. A fresh build of that source in the release configuration, in a
#     clean room (rod_clean_room): Release, the prefix /usr for a .deb,
#     this build's toolchain or compilers and generator, and nothing of its
#     flags; what differs is said.
#  4. The packages of that build, into OUT, where nothing of an earlier
#     release is left: the .deb and the source package, or the zip; none
#     may hold what only an instrumented build links.
#  5. An SPDX document for each, and SHA256SUMS-PLATFORM (linux, win32)
#     over them all, a name that no other platform's release shares.
#
# SETTINGS is the script the asking build wrote (packaging.cmake).
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/package_steps.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
set(ENV{LC_ALL} C)

set(work ${OUT}/release)
fresh_folder(${work})
fresh_folder(${work}/home)
rod_clean_room(${work}/home clean)

# 1.
set(tarball "")
set(source ${ROD_SOURCE})
if(FROM_TREE OR NOT EXISTS ${ROD_SOURCE}/.git)
  message(STATUS "release: ${ROD_SOURCE} is not a git clone, so the tree is the source, and no source package is made")
else()
  rod_clone_git(${ROD_SOURCE} ${work}/home git)
  run("git status" COMMAND ${git} status --porcelain=v1 --untracked-files=all
    OUTPUT_VARIABLE changed)
  if(NOT changed STREQUAL "")
    message(FATAL_ERROR "release: refused: a release is the commit checked out, "
      "and these files differ from it (commit them, or put them away):\n${changed}")
  endif()
  # Files that git status does not compare: their edits, if any, are not
  # in the release, which reads only the commit.
  run("git ls-files" COMMAND ${git} ls-files -v COMMAND sed -n "s/^[a-zS] //p"
    OUTPUT_VARIABLE hidden)
  if(NOT hidden STREQUAL "")
    string(REPLACE "\n" " " hidden "${hidden}")
    message(STATUS "release: git status does not compare ${hidden}"
      "(update-index --assume-unchanged or --skip-worktree): what the work "
      "tree holds there is not released, the commit is")
  endif()
  run("making the source package" COMMAND ${clean} ${CMAKE_COMMAND}
    -DSETTINGS=${SETTINGS} -DKIND=source -DOUT=${work}
    -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
  file(GLOB tarball ${work}/rod-*.tar.gz)
  file(MAKE_DIRECTORY ${work}/source)
  run("unpacking ${tarball}" COMMAND tar -xzf ${tarball} -C ${work}/source)
  file(GLOB source LIST_DIRECTORIES true ${work}/source/*)
endif()

# 2.
rod_read_news(${source}/NEWS news)
set(version ${news_1_VERSION})
rod_release_dates(${news_1_DATE})
set(name rod-${version})
if(NOT version STREQUAL ROD_VERSION)
  message(STATUS "release: the source is rod ${version}, and this build "
    "was configured as ${ROD_VERSION}: ${version} is what ships")
endif()
file(STRINGS ${source}/po/LINGUAS languages REGEX "^[^#]")
foreach(lang IN LISTS languages)
  file(STRINGS ${source}/po/${lang}.po id REGEX "^\"Project-Id-Version: ")
  if(NOT id STREQUAL "\"Project-Id-Version: rod ${version}\\n\"")
    message(FATAL_ERROR "release: refused: po/${lang}.po names ${id}, not "
      "rod ${version}: run the update-po target and commit what it changes")
  endif()
endforeach()

# 3.
set(args -S ${source} -B ${work}/build -G ${ROD_GENERATOR}
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  "-DROD_PACKAGE_MAINTAINER=${ROD_MAINTAINER}")
if(NOT ROD_MAKE_PROGRAM STREQUAL "")
  list(APPEND args -DCMAKE_MAKE_PROGRAM=${ROD_MAKE_PROGRAM})
endif()
set(own "")
if(NOT ROD_TOOLCHAIN STREQUAL "")
  # The source's own toolchain file, where the asking build used one of
  # the commit's; another is the builder's, and said.
  file(RELATIVE_PATH inside ${ROD_SOURCE} ${ROD_TOOLCHAIN})
  if(NOT inside MATCHES "^\\.\\./" AND EXISTS ${source}/${inside})
    list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${source}/${inside})
  else()
    list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${ROD_TOOLCHAIN})
    message(STATUS "release: built with the toolchain file ${ROD_TOOLCHAIN}, "
      "which is not the commit's")
  endif()
else()
  list(APPEND args -DCMAKE_C_COMPILER=${ROD_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${ROD_CXX_COMPILER})
endif()
if(ROD_PACKAGE_KIND STREQUAL "deb")
  list(APPEND args -DCMAKE_INSTALL_PREFIX=/usr)
endif()
run("configuring the release build" COMMAND ${clean} ${CMAKE_COMMAND} ${args}
  OUTPUT_QUIET)
run("building the release" COMMAND ${clean} ${CMAKE_COMMAND} --build ${work}/build
  OUTPUT_QUIET)
# What of the asking build's configuration the release left out: its
# build type, IPO, and its flags (those of its build type among them)
# where they are not what the toolchain gives the release build too.
set(release_settings ${work}/build/package-settings.cmake)
function(flags_of settings out)
  include(${settings})
  set(${out} "${ROD_FLAGS}" PARENT_SCOPE)
endfunction()
set(asked_flags "${ROD_FLAGS}")
flags_of(${release_settings} release_flags)
if(NOT ROD_BUILD_TYPE STREQUAL "Release")
  string(APPEND own " build type \"${ROD_BUILD_TYPE}\"")
endif()
foreach(side asked_flags release_flags)
  string(REGEX REPLACE "[ \n]+" " " ${side} "${${side}}")
  string(STRIP "${${side}}" ${side})
endforeach()
if(NOT asked_flags STREQUAL release_flags)
  string(APPEND own " flags \"${asked_flags}\" (the release's: \"${release_flags}\")")
endif()
if(ROD_IPO)
  string(APPEND own " IPO")
endif()
if(NOT own STREQUAL "")
  message(STATUS "release: built afresh in the release configuration; "
    "this build's own${own} is not what ships")
endif()

# 4.
file(GLOB stale ${OUT}/rod_*.deb ${OUT}/rod-*.tar.gz ${OUT}/rod-*.zip
  ${OUT}/*.spdx.json ${OUT}/SHA256SUMS-*)
if(stale)
  file(REMOVE ${stale})
endif()
set(table ${work}/build/linked-components.cmake)
run("the notices" COMMAND ${clean} ${CMAKE_COMMAND} --build ${work}/build
  --target notices OUTPUT_QUIET)
include(${table})
foreach(instrumented compiler-rt)
  if(instrumented IN_LIST ROD_LINKED_COMPONENTS)
    message(FATAL_ERROR "release: refused: rod links ${instrumented}, which "
      "only an instrumented build does")
  endif()
endforeach()
if(ROD_PACKAGE_KIND STREQUAL "deb")
  run("making the .deb" COMMAND ${clean} ${CMAKE_COMMAND} -DSETTINGS=${release_settings}
    -DKIND=deb -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
  set(packages "rod_${version}_*.deb")
  if(tarball)
    file(COPY_FILE ${tarball} ${OUT}/${name}.tar.gz)
    list(APPEND packages ${name}.tar.gz)
  endif()
else()
  run("making the zip" COMMAND ${clean} ${CMAKE_COMMAND} -DSETTINGS=${release_settings}
    -DKIND=zip -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
  set(packages "${name}-${ROD_PACKAGE_PLATFORM}.zip")
endif()

# 5.  The packages go as one argument, which a list would split.
string(REPLACE ";" "|" packages "${packages}")
run("the bills of materials" COMMAND ${clean} ${CMAKE_COMMAND} -DDIR=${OUT}
  "-DPACKAGES=${packages}" -DTABLE=${table} -DSOURCE=${source}
  -DVERSION=${version} -DEPOCH=${ROD_RELEASE_EPOCH}
  -DSUMS=SHA256SUMS-${ROD_PACKAGE_PLATFORM}
  -P ${CMAKE_CURRENT_LIST_DIR}/bom.cmake)
