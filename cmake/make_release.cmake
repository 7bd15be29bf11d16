# SPDX-License-Identifier: MIT
# The release target: the packages of one platform, each built from the
# source package that ships beside it, never from the work tree or from
# the flags of the build that asks for it.
#
#  1. The source: in a git clone, the commit checked out, refused while
#     any tracked file differs from it or a file that git does not ignore
#     is not tracked (they are named); the source package is made of the
#     commit (cmake/package.cmake) and unpacked into a fresh folder.  A
#     tree without git (an unpacked source package) is itself the source,
#     and no source package is made of it.  FROM_TREE makes any tree so,
#     for the tests of a tree being worked on.
#  2. The catalogues must name the release's version (update-po).
#  3. A fresh build of that source in the release configuration: Release,
#     the prefix /usr for a .deb, this build's toolchain or compilers and
#     generator, and nothing of its flags; what differs is said.
#  4. The packages of that build, into OUT: the .deb and the source
#     package, or the zip; none may hold what only an instrumented build
#     links.
#  5. An SPDX document for each, and SHA256SUMS-PLATFORM (linux, win32)
#     over them all, a name that no other platform's release shares.
#
# SETTINGS is the script the asking build wrote (packaging.cmake).
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/package_steps.cmake)
set(ENV{LC_ALL} C)

set(work ${OUT}/release)
fresh_folder(${work})
set(name rod-${ROD_VERSION})

# 1.
set(tarball "")
set(source ${ROD_SOURCE})
rod_git(${ROD_SOURCE} git)
execute_process(COMMAND ${git} rev-parse --show-toplevel
  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE status ERROR_QUIET)
if(status EQUAL 0)
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${ROD_SOURCE}" here)
endif()
if(FROM_TREE OR NOT status EQUAL 0 OR NOT top STREQUAL here)
  message(STATUS "release: no git clone here, so the tree ${ROD_SOURCE} is the source, and no source package is made")
else()
  run("git status" COMMAND ${git} status --porcelain=v1 --untracked-files=all
    OUTPUT_VARIABLE changed)
  if(NOT changed STREQUAL "")
    message(FATAL_ERROR "release: refused: a release is the commit checked out, "
      "and these files differ from it (commit them, or put them away):\n${changed}")
  endif()
  run("making the source package" COMMAND ${CMAKE_COMMAND} -DSETTINGS=${SETTINGS}
    -DKIND=source -DOUT=${work} -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
  set(tarball ${work}/${name}.tar.gz)
  file(MAKE_DIRECTORY ${work}/source)
  run("unpacking ${name}.tar.gz" COMMAND tar -xzf ${tarball} -C ${work}/source)
  set(source ${work}/source/${name})
endif()

# 2.
file(GLOB catalogues ${source}/po/*.po)
foreach(catalogue IN LISTS catalogues)
  file(STRINGS ${catalogue} id REGEX "^\"Project-Id-Version: ")
  if(NOT id STREQUAL "\"Project-Id-Version: rod ${ROD_VERSION}\\n\"")
    get_filename_component(file ${catalogue} NAME)
    message(FATAL_ERROR "release: refused: po/${file} names ${id}, not "
      "rod ${ROD_VERSION}: run the update-po target and commit what it changes")
  endif()
endforeach()

# 3.
set(args -S ${source} -B ${work}/build -G ${ROD_GENERATOR}
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  "-DROD_PACKAGE_MAINTAINER=${ROD_MAINTAINER}")
if(NOT ROD_MAKE_PROGRAM STREQUAL "")
  list(APPEND args -DCMAKE_MAKE_PROGRAM=${ROD_MAKE_PROGRAM})
endif()
if(NOT ROD_TOOLCHAIN STREQUAL "")
  # The source's own toolchain file, where the asking build used one of
  # the source's.
  file(RELATIVE_PATH inside ${ROD_SOURCE} ${ROD_TOOLCHAIN})
  if(NOT inside MATCHES "^\\.\\./" AND EXISTS ${source}/${inside})
    list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${source}/${inside})
  else()
    list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${ROD_TOOLCHAIN})
  endif()
else()
  list(APPEND args -DCMAKE_C_COMPILER=${ROD_C_COMPILER}
    -DCMAKE_CXX_COMPILER=${ROD_CXX_COMPILER})
endif()
if(ROD_PACKAGE_KIND STREQUAL "deb")
  list(APPEND args -DCMAKE_INSTALL_PREFIX=/usr)
endif()
# Flags from the environment would become the new build's own.
set(clean_env ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS
  --unset=CPPFLAGS --unset=LDFLAGS)
run("configuring the release build" COMMAND ${clean_env} ${CMAKE_COMMAND} ${args}
  OUTPUT_QUIET)
run("building the release" COMMAND ${CMAKE_COMMAND} --build ${work}/build OUTPUT_QUIET)
# What of the asking build's configuration the release left out: its
# build type, IPO, and its flags where they are not what the toolchain
# gives the release build too.
function(cached build entry out)
  file(STRINGS ${build}/CMakeCache.txt line REGEX "^${entry}:[A-Z]+=")
  string(REGEX REPLACE "^[^=]*=" "" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
set(release_flags "")
foreach(entry CMAKE_C_FLAGS CMAKE_CXX_FLAGS CMAKE_EXE_LINKER_FLAGS)
  cached(${work}/build ${entry} value)
  string(APPEND release_flags " ${value}")
endforeach()
set(own "")
if(NOT ROD_BUILD_TYPE STREQUAL "Release")
  string(APPEND own " build type \"${ROD_BUILD_TYPE}\"")
endif()
foreach(side ROD_FLAGS release_flags)
  string(REGEX REPLACE "  +" " " ${side} "${${side}}")
  string(STRIP "${${side}}" ${side})
endforeach()
if(NOT ROD_FLAGS STREQUAL release_flags)
  string(APPEND own " flags \"${ROD_FLAGS}\" (the release's: \"${release_flags}\")")
endif()
if(ROD_IPO)
  string(APPEND own " IPO")
endif()
if(NOT own STREQUAL "")
  message(STATUS "release: built afresh in the release configuration; "
    "this build's own${own} is not what ships")
endif()

# 4.
set(release_settings ${work}/build/package-settings.cmake)
set(table ${work}/build/linked-components.cmake)
if(ROD_PACKAGE_KIND STREQUAL "deb")
  run("making the .deb" COMMAND ${CMAKE_COMMAND} -DSETTINGS=${release_settings}
    -DKIND=deb -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
  set(packages "rod_${ROD_VERSION}_*.deb")
  if(tarball)
    file(COPY_FILE ${tarball} ${OUT}/${name}.tar.gz)
    list(APPEND packages ${name}.tar.gz)
  else()
    file(REMOVE ${OUT}/${name}.tar.gz)
  endif()
else()
  run("making the zip" COMMAND ${CMAKE_COMMAND} -DSETTINGS=${release_settings}
    -DKIND=zip -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
  set(packages "${name}-${ROD_PACKAGE_PLATFORM}.zip")
endif()
include(${table})
foreach(instrumented compiler-rt)
  if(instrumented IN_LIST ROD_LINKED_COMPONENTS)
    message(FATAL_ERROR "release: refused: rod links ${instrumented}, which "
      "only an instrumented build does")
  endif()
endforeach()

# 5.  The packages go as one argument, which a list would split.
string(REPLACE ";" "|" packages "${packages}")
run("the bills of materials" COMMAND ${CMAKE_COMMAND} -DDIR=${OUT}
  "-DPACKAGES=${packages}" -DTABLE=${table} -DSOURCE=${source}
  -DVERSION=${ROD_VERSION} -DEPOCH=${ROD_RELEASE_EPOCH}
  -DSUMS=SHA256SUMS-${ROD_PACKAGE_PLATFORM}
  -P ${CMAKE_CURRENT_LIST_DIR}/bom.cmake)
