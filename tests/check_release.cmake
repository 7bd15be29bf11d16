# SPDX-License-Identifier: MIT
# A release, end to end, as a maintainer makes one: in a repository of
# this tree's files (committed there), a build configured with a flag of
# the developer's own (-O1) runs its release target.  The packages come
# from the source package, built in the release configuration, which the
# release says; SHA256SUMS-PLATFORM verifies; each package has an SPDX
# document that names every component that the release build's table
# found, with its version and licence.  Then, with an uncommitted edit and
# an untracked file, the release is refused, and both are named; and so
# is a new version committed without update-po.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
set(repo ${WORK}/rod)
set(build ${repo}/build)	# ignored by git, as a developer's is
include(${CMAKE_CURRENT_LIST_DIR}/release_repository.cmake)
commit_tree(${SOURCE} ${repo})

set(args -S ${repo} -B ${build} -G ${GENERATOR} -DBUILD_TESTING=OFF
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-O1)
if(TOOLCHAIN)
  file(RELATIVE_PATH inside ${SOURCE} ${TOOLCHAIN})
  list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${repo}/${inside})
else()
  list(APPEND args -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
endif()
run("configuring the developer's build" COMMAND ${CMAKE_COMMAND} ${args})
# Built before its release, as a developer's build is.
run("building the developer's build" COMMAND ${CMAKE_COMMAND} --build ${build})
run("the release target" COMMAND ${CMAKE_COMMAND} --build ${build} --target release)
set(release_said "${said}")
string(REGEX REPLACE "[ \n]+" " " said "${said}")
if(NOT said MATCHES "this build's own flags \"([^\"]*-O1[^\"]*)\" \\(the release's: \"([^\"]*)\"\\) is not what ships")
  message(FATAL_ERROR "the release did not say that -O1 does not ship:\n${said}")
endif()
# And says them exactly, as each build's cache holds them: every flag of
# each language and of the link, with those of the build type.
set(word_flags "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
set(i 0)
foreach(cache ${build} ${build}/release-work/build)
  file(STRINGS ${cache}/CMakeCache.txt entries REGEX "^CMAKE_[A-Z_]*FLAGS[A-Z_]*:")
  set(flags "")
  foreach(kind C_FLAGS CXX_FLAGS EXE_LINKER_FLAGS)
    foreach(entry CMAKE_${kind} CMAKE_${kind}_RELEASE)
      foreach(line IN LISTS entries)
        if(line MATCHES "^${entry}:[A-Z]+=(.*)$")
          string(APPEND flags " ${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  string(REGEX REPLACE " +" " " flags "${flags}")
  string(STRIP "${flags}" flags)
  list(GET word_flags ${i} said_flags)
  if(NOT said_flags STREQUAL flags)
    message(FATAL_ERROR "the release said the flags of ${cache} are "
      "\"${said_flags}\", and its cache holds \"${flags}\"")
  endif()
  math(EXPR i "${i} + 1")
endforeach()
run("sha256sum -c" COMMAND sha256sum -c SHA256SUMS-${PLATFORM} WORKING_DIRECTORY ${build})
# The build the release was asked from is as it was: it builds, and it
# installs what it built (the Windows build's stripped rod.exe among it).
run("building again after the release" COMMAND ${CMAKE_COMMAND} --build ${build})
run("installing after the release" COMMAND ${CMAKE_COMMAND} --install ${build}
  --prefix ${WORK}/installed)
# Every package of the platform, and its document, is among them.
file(READ ${build}/SHA256SUMS-${PLATFORM} listed)
string(REPLACE "." "\\." version "${VERSION}")
if(PLATFORM STREQUAL "linux")
  set(expected "rod_${version}_[a-z0-9]+\\.deb" "rod-${version}\\.tar\\.gz")
else()
  set(expected "rod-${version}-${PLATFORM}\\.zip")
endif()
foreach(package IN LISTS expected)
  if(NOT listed MATCHES "  ${package}\n" OR NOT listed MATCHES "  ${package}\\.spdx\\.json\n")
    message(FATAL_ERROR "SHA256SUMS-${PLATFORM} lacks ${package} or its document:\n${listed}")
  endif()
endforeach()
# The word names what was published, where it lies, and nothing else: no
# file of its work folder, and on Windows no source package.
string(REGEX MATCHALL "  [^\n]+" published "${listed}")
list(TRANSFORM published REPLACE "^  " "")
list(APPEND published SHA256SUMS-${PLATFORM})
string(REGEX MATCHALL "published: " named "${release_said}")
list(LENGTH named named)
list(LENGTH published count)
if(NOT named EQUAL count)
  message(FATAL_ERROR "the release named ${named} files as published, not "
    "the ${count} of SHA256SUMS-${PLATFORM} and itself:\n${release_said}")
endif()
foreach(file IN LISTS published)
  string(FIND "${release_said}" "published: ${build}/${file}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the release did not name ${build}/${file} as "
      "published:\n${release_said}")
  endif()
endforeach()

file(STRINGS ${build}/SHA256SUMS-${PLATFORM} sums REGEX "\\.spdx\\.json$")
include(${build}/release-work/build/linked-components.cmake)
include(${SOURCE}/packaging/linked.cmake)
if(NOT sums)
  message(FATAL_ERROR "no SPDX document among SHA256SUMS-${PLATFORM}")
endif()
set(namespaces "")
foreach(line IN LISTS sums)
  string(REGEX REPLACE "^[0-9a-f]+  " "" document "${line}")
  file(READ ${build}/${document} json)
  string(JSON version GET "${json}" spdxVersion)
  if(NOT version STREQUAL "SPDX-2.3")
    message(FATAL_ERROR "${document} is ${version}, not SPDX-2.3")
  endif()
  string(JSON count LENGTH "${json}" packages)
  set(named "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON name GET "${json}" packages ${i} name)
    string(JSON version ERROR_VARIABLE none GET "${json}" packages ${i} versionInfo)
    string(JSON licence ERROR_VARIABLE none GET "${json}" packages ${i} licenseConcluded)
    string(JSON purl ERROR_VARIABLE none GET "${json}" packages ${i} externalRefs 0 referenceLocator)
    if(version MATCHES "NOTFOUND$")
      set(version "")	# unknown, and so left out
    endif()
    set(purl_${name} "${purl}")
    set(version_${name} "${version}")
    set(licence_${name} "${licence}")
    list(APPEND named "${name}")
  endforeach()
  foreach(component IN LISTS ROD_LINKED_COMPONENTS)
    set(version "${ROD_LINKED_${component}_VERSION}")
    set(licence "${${component}_SPDX}")
    if(document MATCHES "^rod-[^-]+\\.tar\\.gz\\." AND NOT component STREQUAL "rod")
      continue()
    endif()
    if(NOT component IN_LIST named)
      message(FATAL_ERROR "${document} does not name ${component}")
    endif()
    if(NOT version_${component} STREQUAL version OR NOT licence_${component} STREQUAL licence)
      message(FATAL_ERROR "${document}: ${component} ${version_${component}} "
        "${licence_${component}}, not ${version} ${licence}")
    endif()
    set(debian "${ROD_LINKED_${component}_PACKAGE}")
    string(REPLACE "+" "%2B" debian "${debian}")
    if(NOT debian STREQUAL "" AND NOT purl_${component} MATCHES "^pkg:deb/debian/${debian}@")
      message(FATAL_ERROR "${document}: ${component} has no package URL of ${debian}: ${purl_${component}}")
    endif()
  endforeach()
  string(JSON namespace GET "${json}" documentNamespace)
  if(namespace IN_LIST namespaces)
    message(FATAL_ERROR "${document} shares its namespace with another: ${namespace}")
  endif()
  list(APPEND namespaces "${namespace}")
  message(STATUS "${document}: ${named}")
endforeach()

# A work tree that is not the commit makes no release, and says why.
file(APPEND ${repo}/src/prompts.h "// not committed\n")
file(WRITE ${repo}/notes.txt "never added\n")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target release
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
string(REGEX REPLACE "[ \n]+" " " said "${said}")
if(status EQUAL 0 OR NOT said MATCHES "refused"
   OR NOT said MATCHES " M src/prompts\\.h" OR NOT said MATCHES "\\?\\? notes\\.txt")
  message(FATAL_ERROR "a release of a changed tree was not refused with both "
    "files named (${status}): ${said}")
endif()

# A new version whose catalogues were not updated makes no release: those
# of the languages that po/LINGUAS names, not whatever else lies in po/.
file(REMOVE ${repo}/notes.txt)
run("git checkout" COMMAND ${git} -C ${repo} checkout -q -- src/prompts.h)
file(READ ${repo}/NEWS news)
string(FIND "${news}" "\n* rod " at)
math(EXPR at "${at} + 1")
string(SUBSTRING "${news}" 0 ${at} head)
string(SUBSTRING "${news}" ${at} -1 tail)
file(WRITE ${repo}/NEWS "${head}* rod 9.9.9 (2030-01-01)\n\n  * A release that skipped update-po.\n\n${tail}")
file(WRITE ${repo}/po/aa.po "\"Project-Id-Version: rod 0.0.1\\n\"\n")
run("git add" COMMAND ${git} -C ${repo} add po/aa.po)
run("git commit" COMMAND ${git} -C ${repo} commit -q -a -m "9.9.9")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target release
  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
string(REGEX REPLACE "[ \n]+" " " said "${said}")
if(status EQUAL 0 OR NOT said MATCHES "refused: po/ru\\.po names .*not rod 9\\.9\\.9")
  message(FATAL_ERROR "a release with catalogues of another version was not "
    "refused (${status}): ${said}")
endif()
