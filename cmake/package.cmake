# SPDX-License-Identifier: MIT
# Makes one package of rod into OUT, each by its own tool:
#
#  KIND deb:    dpkg-deb, over what `cmake --install` put in a staging
#               folder, from a build configured for /usr (the release
#               target's, cmake/make_release.cmake);
#  KIND zip:    zip, over the install of the Windows build, in name order;
#  KIND source: git archive of the commit checked out, in a fresh
#               repository of its own, compressed by gzip -n.
#
# SETTINGS is the script the build wrote (packaging.cmake) with what the
# package needs of it.  Every entry of every package carries the same time,
# SOURCE_DATE_EPOCH or else the release date, so that the same commit
# gives the same bytes; a package that holds less than was meant for it
# fails here, never ships.
cmake_minimum_required(VERSION 3.25)
include(${SETTINGS})
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${ROD_RELEASE_EPOCH})
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a number of seconds")
else()
  # What a zip's DOS time holds, as the release dates are bound.
  include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
  rod_date_as(1980-01-01 +%s first)
  rod_date_as("2107-12-31 23:59:59" +%s last)
  string(LENGTH "$ENV{SOURCE_DATE_EPOCH}" digits)
  if(digits GREATER 10 OR "$ENV{SOURCE_DATE_EPOCH}" LESS first
     OR "$ENV{SOURCE_DATE_EPOCH}" GREATER last)
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is $ENV{SOURCE_DATE_EPOCH}, outside "
      "${first} to ${last} (1980 to 2107), the times a zip's entries can carry")
  endif()
endif()
# A zip stores local times: in UTC, whoever builds it.
set(ENV{TZ} UTC)
set(ENV{LC_ALL} C)

include(${CMAKE_CURRENT_LIST_DIR}/package_steps.cmake)

# The source packages of what is linked into usr/bin/rod statically, from
# the table the notices were made from; the start-up files of the C
# library and of GCC, which every program carries, are not among them.
function(static_built_using table out)
  set(used "")
  include(${table})
  foreach(c IN LISTS ROD_LINKED_COMPONENTS)
    set(source "${ROD_LINKED_${c}_SOURCE}")
    if(NOT c MATCHES "^(rod|glibc|gcc-start-files)$" AND NOT source STREQUAL "")
      list(APPEND used "${source} (= ${ROD_LINKED_${c}_SOURCE_VERSION})")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES used)
  list(SORT used)
  list(JOIN used ", " used)
  set(${out} "${used}" PARENT_SCOPE)
endfunction()

if(KIND STREQUAL "deb")
  # The program looks for its catalogue under the prefix it was built
  # for.
  set(build ${ROD_BUILD})
  if(NOT ROD_PREFIX STREQUAL "/usr")
    message(FATAL_ERROR "a .deb is made of a build for /usr, and ${build} is "
      "for ${ROD_PREFIX}: the release target makes one")
  endif()
  run("building rod for /usr" COMMAND ${CMAKE_COMMAND} --build ${build}
    OUTPUT_QUIET)

  # The staging folder is laid out as dpkg's tools expect a package's
  # files: debian/PACKAGE below the folder they run in, its DEBIAN folder
  # there before dpkg-shlibdeps looks for it.
  set(work ${OUT}/deb-staging)
  set(stage ${work}/debian/rod)
  fresh_folder(${work})
  fresh_folder(${work}/debian)
  fresh_folder(${stage})
  run("installing into ${stage}"
    COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
            ${CMAKE_COMMAND} --install ${build} --strip OUTPUT_QUIET)
  # The prefix's own folders too, which the install leaves as mkdir made
  # them.
  file(CHMOD_RECURSE ${stage} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE
    OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  entries(${stage} shipped)

  # dpkg's own tools write the control file: the libraries rod needs,
  # Installed-Size by dpkg's rule, the version from the changelog.
  file(COPY_FILE ${ROD_SOURCE}/packaging/control ${work}/debian/control)
  file(COPY_FILE ${build}/changelog ${work}/debian/changelog)
  # Every entry, as lintian and apt read it.
  run("dpkg-parsechangelog" COMMAND dpkg-parsechangelog --all
    -l ${work}/debian/changelog OUTPUT_QUIET)
  static_built_using(${build}/linked-components.cmake used)
  fresh_folder(${stage}/DEBIAN)
  run("dpkg-shlibdeps" WORKING_DIRECTORY ${work}
    COMMAND dpkg-shlibdeps -Tdebian/substvars debian/rod/usr/bin/rod)
  run("dpkg-gencontrol" WORKING_DIRECTORY ${work}
    COMMAND dpkg-gencontrol -prod -Pdebian/rod -Tdebian/substvars -fdebian/files
            "-Vrod:Maintainer=${ROD_MAINTAINER}" "-Vrod:Static-Built-Using=${used}")
  run("md5sums" WORKING_DIRECTORY ${stage}
    COMMAND find usr -type f COMMAND sort COMMAND xargs -d "\\n" md5sum
    OUTPUT_FILE ${stage}/DEBIAN/md5sums)
  file(CHMOD ${stage}/DEBIAN/control ${stage}/DEBIAN/md5sums
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

  # dpkg-deb only clamps newer times to SOURCE_DATE_EPOCH: a file older
  # than it, as under a clock set back, would keep its own.
  run("setting the time of ${stage}" WORKING_DIRECTORY ${stage}
    COMMAND find . -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +)
  run("dpkg-deb" COMMAND dpkg-deb --root-owner-group -Zxz --build ${stage} ${OUT}
    OUTPUT_VARIABLE said)
  if(NOT said MATCHES "in '([^']+\\.deb)'")
    message(FATAL_ERROR "dpkg-deb did not name the package it built: ${said}")
  endif()
  set(deb ${CMAKE_MATCH_1})
  run("listing ${deb}" COMMAND dpkg-deb --fsys-tarfile ${deb}
    COMMAND tar -t COMMAND sed -e "s|^\\./||" -e "/^$/d" OUTPUT_VARIABLE listing)
  require_entries(${deb} "${listing}" "${shipped}" ${OUT})
  file(REMOVE_RECURSE ${work})

elseif(KIND STREQUAL "zip")
  set(top rod-${ROD_VERSION}-${ROD_PACKAGE_PLATFORM})
  set(work ${OUT}/zip-staging)
  set(zip ${OUT}/${top}.zip)
  fresh_folder(${work})
  fresh_folder(${work}/${top})
  run("installing into ${work}/${top}"
    COMMAND ${CMAKE_COMMAND} --install ${ROD_BUILD} --prefix ${work}/${top} OUTPUT_QUIET)
  run("setting the time of ${top}" WORKING_DIRECTORY ${work}
    COMMAND find ${top} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +)
  entries(${work} shipped)
  # -X: no uid, gid or extra time fields; the entries in name order.
  file(REMOVE ${zip})
  run("zip" WORKING_DIRECTORY ${work}
    COMMAND find ${top} COMMAND sort COMMAND zip -q -X -@ ${zip})
  run("listing ${zip}" COMMAND unzip -Z1 ${zip} OUTPUT_VARIABLE listing)
  require_entries(${zip} "${listing}" "${shipped}" ${OUT})
  file(REMOVE_RECURSE ${work})

elseif(KIND STREQUAL "source")
  # The commit, never the work tree nor what the clone's own settings make
  # of it: the commit checked out is fetched into a fresh repository that
  # knows no configuration, attributes, filters or replacements but the
  # commit's, and archived there, named by the version of the commit's
  # NEWS.  What is not committed is said, and left out.
  include(${CMAKE_CURRENT_LIST_DIR}/release.cmake)
  set(scratch ${OUT}/source-scratch)
  file(REAL_PATH "${ROD_SOURCE}" source)
  if(NOT EXISTS ${source}/.git)
    set(why "a source package is made by git archive from a git clone of rod, and ${ROD_SOURCE} is not one")
    if(UNLESS_NO_GIT)
      names_in(${OUT} "rod-*.tar.gz" stale)
      foreach(name IN LISTS stale)
        file(REMOVE ${OUT}/${name})
      endforeach()
      message(STATUS "no source package: ${why}")
      return()
    endif()
    message(FATAL_ERROR "${why}")
  endif()
  fresh_folder(${scratch})
  rod_clone_git(${source} ${scratch} git)
  run("git status" COMMAND ${git} status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changed)
  if(NOT changed STREQUAL "")
    message(WARNING "the source package is the commit checked out; these "
      "uncommitted changes are not in it:\n${changed}")
  endif()
  run("git rev-parse HEAD" COMMAND ${git} rev-parse --verify HEAD^{commit}
    OUTPUT_VARIABLE commit)
  string(STRIP "${commit}" commit)

  set(copy ${scratch}/commit.git)
  file(MAKE_DIRECTORY ${copy})
  rod_git(${copy} ${scratch} fresh)
  run("git init" COMMAND ${fresh} init -q --bare --template= OUTPUT_QUIET)
  # The one commit, and no history: a shallow clone (what many CI systems
  # make) gives it too.
  run("fetching ${commit}" COMMAND ${fresh} fetch -q --no-tags --depth 1 ${source} HEAD)
  run("git rev-parse FETCH_HEAD" COMMAND ${fresh} rev-parse --verify FETCH_HEAD^{commit}
    OUTPUT_VARIABLE fetched)
  string(STRIP "${fetched}" fetched)
  if(NOT fetched STREQUAL commit)
    message(FATAL_ERROR "fetched ${fetched} of ${ROD_SOURCE}, whose HEAD is ${commit}")
  endif()
  run("git show ${commit}:NEWS" COMMAND ${fresh} cat-file blob ${commit}:NEWS
    OUTPUT_FILE ${scratch}/NEWS)
  rod_read_news(${scratch}/NEWS news)
  set(name rod-${news_1_VERSION})
  set(tarball ${OUT}/${name}.tar.gz)
  run("git archive" COMMAND ${fresh} -c tar.umask=0022 archive --format=tar
    --prefix=${name}/ ${commit} COMMAND gzip -n -9 OUTPUT_FILE ${tarball})

  # The package unpacked is the commit's tree to the byte, the mode and the
  # link, as git itself reads it back with no attribute of the tree applied.
  file(MAKE_DIRECTORY ${scratch}/unpacked ${copy}/info)
  run("unpacking ${name}.tar.gz" COMMAND tar -xzf ${tarball} -C ${scratch}/unpacked)
  file(WRITE ${copy}/info/attributes
    "* -text -eol -filter -ident -working-tree-encoding\n")
  rod_clean_room(${scratch} room)
  set(index ${room} GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=${scratch}/gitconfig
    GIT_INDEX_FILE=${scratch}/index git --git-dir=${copy}
    --work-tree=${scratch}/unpacked/${name})
  run("reading ${name}.tar.gz back" COMMAND ${index} add -A -f)
  run("git write-tree" COMMAND ${index} write-tree OUTPUT_VARIABLE unpacked)
  run("git rev-parse" COMMAND ${fresh} rev-parse --verify ${commit}^{tree}
    OUTPUT_VARIABLE committed)
  if(NOT unpacked STREQUAL committed)
    string(STRIP "${unpacked}" unpacked)
    run("git diff" COMMAND ${fresh} diff --name-status ${commit}^{tree} ${unpacked}
      OUTPUT_VARIABLE differ)
    # What made git archive write otherwise, as the commit holds it: a
    # submodule (which it writes as an empty folder), or an attribute that
    # leaves a file out or rewrites it.
    set(causes "")
    run("git ls-tree" COMMAND ${fresh} ls-tree -r ${commit} OUTPUT_VARIABLE tree)
    string(REGEX MATCHALL "(^|\n)160000 commit [0-9a-f]+\t[^\n]+" submodules "${tree}")
    foreach(submodule IN LISTS submodules)
      string(REGEX REPLACE "^\n?160000 commit [0-9a-f]+\t" "" submodule "${submodule}")
      string(APPEND causes "a submodule, ${submodule}, which git archive leaves empty\n")
    endforeach()
    execute_process(COMMAND ${fresh} grep -n -w
      -e export-ignore -e export-subst -e eol -e text -e ident -e filter
      -e working-tree-encoding ${commit} -- "*.gitattributes"
      OUTPUT_VARIABLE asked)
    string(REPLACE "${commit}:" "" asked "${asked}")
    if(NOT asked STREQUAL "")
      string(APPEND causes "the commit's .gitattributes, whose export-ignore "
        "leaves a file out and whose export-subst, eol, text, ident or filter "
        "rewrite one:\n${asked}")
    endif()
    if(causes STREQUAL "")
      set(causes "nothing this release knows to look for in the commit (an "
        "empty folder, which git archive writes and git does not keep, is one)\n")
    endif()
    file(REMOVE ${tarball})
    message(FATAL_ERROR "git archive did not write the commit: the source "
      "package would lack (D), add (A) or change (M) these files:\n${differ}"
      "What made it so: ${causes}"
      "A source package holds the whole commit: take these out")
  endif()
  file(REMOVE_RECURSE ${scratch})

else()
  message(FATAL_ERROR "KIND is deb, zip or source, not \"${KIND}\"")
endif()
