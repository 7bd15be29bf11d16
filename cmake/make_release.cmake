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
#     unpacked into a fresh folder, in the clean room.  What runs of the
#     work tree is only what makes the source package, each script
#     compared with the commit's by content.  A tree without .git (an
#     unpacked source package) is itself the source, and no source
#     package is made of it.  FROM_TREE makes any tree so, for the tests
#     of a tree being worked on.  Everything after is the source's own
#     make_release.cmake, run in the clean room as SECOND_STAGE (the
#     source's folder), with TARBALL the source package.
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

# Its own folder, which no target of the asking build writes to (the
# Windows build strips rod.exe into release/).
set(work ${OUT}/release-work)
if(NOT SECOND_STAGE)
  fresh_folder(${work})
  fresh_folder(${work}/home)
endif()
rod_clean_room(${work}/home clean)
if(SECOND_STAGE)
  set(source ${SECOND_STAGE})
  set(tarball "${TARBALL}")
else()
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
    # What runs from the work tree is only what makes the source package,
    # and only as the commit holds it: compared by content, which neither an
    # index flag nor a stale stat cache can hide.
    foreach(script cmake/make_release.cmake cmake/package_steps.cmake
                   cmake/release.cmake cmake/package.cmake)
      run("git hash-object" COMMAND ${git} hash-object --path=${script}
        ${ROD_SOURCE}/${script} OUTPUT_VARIABLE here)
      run("git rev-parse" COMMAND ${git} rev-parse --verify HEAD:${script}
        OUTPUT_VARIABLE committed)
      if(NOT here STREQUAL committed)
        message(FATAL_ERROR "release: refused: the work tree's ${script}, "
          "which makes the source package, is not the commit's, though git "
          "status may not show it (an index flag or a stat cache can hide an "
          "edit): put it back with git checkout -- ${script}, or commit it")
      endif()
    endforeach()
    run("making the source package" COMMAND ${clean} ${CMAKE_COMMAND}
      -DSETTINGS=${SETTINGS} -DKIND=source -DOUT=${work}
      -P ${CMAKE_CURRENT_LIST_DIR}/package.cmake)
    names_in(${work} "rod-*.tar.gz" tarball)
    set(tarball ${work}/${tarball})
    file(MAKE_DIRECTORY ${work}/source)
    run("unpacking ${tarball}" COMMAND ${clean} tar -xzf ${tarball} -C ${work}/source)
    names_in(${work}/source "*" source)
    set(source ${work}/source/${source})
    # A link of the commit's leads to a file of the commit (LICENSES/ has
    # one): one that leads out of it would build another tree's release.
    run("looking for links" COMMAND find ${source} -type l OUTPUT_VARIABLE links)
    string(REGEX REPLACE "\n$" "" links "${links}")
    string(REPLACE "\n" ";" links "${links}")
    file(REAL_PATH ${source} inside)
    set(out_of_it "")
    foreach(link IN LISTS links)
      file(READ_SYMLINK ${link} target)
      file(REAL_PATH ${link} leads_to)
      string(FIND "${leads_to}" "${inside}/" at)
      if(IS_ABSOLUTE "${target}" OR NOT at EQUAL 0)
        string(REPLACE "${source}/" "" link "${link}")
        string(APPEND out_of_it "${link} -> ${target}\n")
      endif()
    endforeach()
    if(NOT out_of_it STREQUAL "")
      message(FATAL_ERROR "release: refused: the commit holds links that lead "
        "out of it, which a release would follow:\n${out_of_it}")
    endif()
  endif()
  # The rest is the source's own: its scripts, in the clean room, read only
  # what it holds.
  run("the release of ${source}" COMMAND ${clean} ${CMAKE_COMMAND}
    -DSETTINGS=${SETTINGS} -DOUT=${OUT} -DSECOND_STAGE=${source}
    -DTARBALL=${tarball} -P ${source}/cmake/make_release.cmake)
  return()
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
rod_read_languages(${source}/po/LINGUAS languages)
foreach(lang IN LISTS languages)
  file(STRINGS ${source}/po/${lang}.po id REGEX "^\"Project-Id-Version: ")
  if(NOT id STREQUAL "\"Project-Id-Version: rod ${version}\\n\"")
    message(FATAL_ERROR "release: refused: po/${lang}.po names ${id}, not "
      "rod ${version}: run the update-po target and commit what it changes")
  endif()
  # Every message translated: msgfmt leaves a fuzzy or an empty one out of
  # the catalogue without a word, and rod would speak English there.
  foreach(kind only-fuzzy untranslated)
    run("msgattrib" COMMAND ${clean} msgattrib --${kind} --no-obsolete
      --no-location --no-wrap ${source}/po/${lang}.po OUTPUT_VARIABLE found)
    string(REGEX MATCHALL "\nmsgid \"[^\n]+" found "\n${found}")
    list(FILTER found EXCLUDE REGEX "^\nmsgid \"\"$")
    if(found)
      string(REPLACE "\nmsgid " "" found "${found}")
      string(REPLACE ";" ", " found "${found}")
      string(REPLACE "only-fuzzy" "fuzzy" kind "${kind}")
      message(FATAL_ERROR "release: refused: po/${lang}.po has ${kind} "
        "messages, which the catalogue would leave out: ${found}")
    endif()
  endforeach()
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
foreach(pattern "rod_*.deb" "rod-*.tar.gz" "rod-*.zip" "*.spdx.json" "SHA256SUMS-*")
  names_in(${OUT} ${pattern} stale)
  foreach(name IN LISTS stale)
    file(REMOVE ${OUT}/${name})
  endforeach()
endforeach()
set(table ${work}/build/linked-components.cmake)
run("the notices" COMMAND ${clean} ${CMAKE_COMMAND} --build ${work}/build
  --target notices OUTPUT_QUIET)
include(${table})
# What only an instrumented build links: a sanitizer's runtime or
# coverage's, statically (the link map's table) or as a library it needs.
foreach(instrumented compiler-rt libasan libubsan libtsan liblsan libhwasan libgcov)
  if(instrumented IN_LIST ROD_LINKED_COMPONENTS)
    message(FATAL_ERROR "release: refused: rod links ${instrumented}, which "
      "only an instrumented build does")
  endif()
endforeach()
function(needed_by settings out)
  include(${settings})
  foreach(program ${work}/build/bin/rod ${work}/build/rod.exe)
    if(EXISTS ${program})
      run("the libraries rod needs" COMMAND ${clean} ${ROD_OBJDUMP} -p ${program}
        OUTPUT_VARIABLE dump)
      string(REGEX MATCHALL "(NEEDED|DLL Name:) +[^\n]+" needed "${dump}")
      set(${out} "${needed}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()
needed_by(${release_settings} needed)
foreach(library IN LISTS needed)
  if(library MATCHES "(lib|clang_rt\\.)(asan|ubsan|tsan|lsan|hwasan|gcov)")
    string(REGEX REPLACE "^(NEEDED|DLL Name:) +" "" library "${library}")
    message(FATAL_ERROR "release: refused: rod needs ${library}, which only "
      "an instrumented build does")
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
