# SPDX-License-Identifier: MIT
# A release reads nothing but its commit.  Each ROW is a way to make a
# release lie, tried in a clone of its own of one repository of this
# tree's files (ROW "origin" makes it, with the release of a plain clone:
# the reference).  A row either ships exactly the reference's set (the
# same SHA256SUMS-linux, which verifies), or is refused with the word it
# names; a refused release leaves no package behind.
#
# SOURCE is this tree, WORK the folder the rows share, GENERATOR,
# C_COMPILER and CXX_COMPILER the asking build's.
cmake_minimum_required(VERSION 3.25)
set(origin ${WORK}/origin)
set(dir ${WORK}/${ROW})
include(${CMAKE_CURRENT_LIST_DIR}/release_repository.cmake)

# The developer's build of TREE in TREE/build (ignored by git, as a
# developer's is), with ARGN for its configure.
function(configure tree)
  run("configuring ${tree}" COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build
    -G ${GENERATOR} -DBUILD_TESTING=OFF -DCMAKE_C_COMPILER=${C_COMPILER}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} ${ARGN})
endfunction()

# The release of the build in TREE/build, with ARGN in front of the
# command (an environment); its status and words, folded onto one line.
function(release tree)
  execute_process(COMMAND ${ARGN} ${CMAKE_COMMAND} --build ${tree}/build --target release
    ${make_args} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \t\n]+" " " said "${said}")
  set(status ${status} PARENT_SCOPE)
  set(said "${said}" PARENT_SCOPE)
endfunction()

# What shipped must be what the reference shipped, and nothing else lie
# beside it: every package and document in the folder is in the sums.
function(require_reference tree)
  set(build ${tree}/build)
  set(words "${said}")	# the release's, which run() would replace
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ROW}: the release failed (${status}): ${words}")
  endif()
  run("sha256sum -c" COMMAND sha256sum -c SHA256SUMS-linux WORKING_DIRECTORY ${build})
  file(READ ${build}/SHA256SUMS-linux sums)
  file(READ ${WORK}/reference.sums reference)
  if(ARGN STREQUAL "without-source-package")
    string(REGEX REPLACE "[^\n]*rod-[^ ]*\\.tar\\.gz[^\n]*\n" "" reference "${reference}")
  endif()
  if(NOT sums STREQUAL reference)
    message(FATAL_ERROR "${ROW}: shipped\n${sums}not the commit's\n${reference}${words}")
  endif()
  # By find, which takes the folder as it is named (a row's path may hold
  # a glob's *).
  execute_process(COMMAND find ${build} -mindepth 1 -maxdepth 1
    "(" -name "rod_*.deb" -o -name "rod-*.tar.gz" -o -name "*.spdx.json"
      -o -name "SHA256SUMS-*" ")" -printf "%f\\n" OUTPUT_VARIABLE lying)
  string(REGEX REPLACE "\n$" "" lying "${lying}")
  string(REPLACE "\n" ";" lying "${lying}")
  foreach(file IN LISTS lying)
    if(NOT file STREQUAL "SHA256SUMS-linux" AND NOT sums MATCHES "  ${file}\n")
      message(FATAL_ERROR "${ROW}: ${file} lies beside the release, in no sums")
    endif()
  endforeach()
endfunction()

function(require_refusal pattern)
  file(GLOB made ${dir}/rod/build/rod_*.deb ${dir}/rod/build/rod-*.tar.gz)
  if(status EQUAL 0 OR NOT said MATCHES "${pattern}" OR made)
    message(FATAL_ERROR "${ROW}: not refused with \"${pattern}\" (${status}, "
      "made: ${made}): ${said}")
  endif()
endfunction()

function(require_word pattern)
  if(NOT said MATCHES "${pattern}")
    message(FATAL_ERROR "${ROW}: the release did not say \"${pattern}\": ${said}")
  endif()
endfunction()

if(ROW STREQUAL "origin")
  file(REMOVE_RECURSE ${WORK})
  commit_tree(${SOURCE} ${origin})
  set(dir ${WORK}/plain)
  run("git clone" COMMAND ${git} clone -q ${origin} ${dir}/rod)
  configure(${dir}/rod)
  release(${dir}/rod)
  if(NOT status EQUAL 0 OR said MATCHES "is not what ships|not the commit's")
    message(FATAL_ERROR "the release of a plain clone (${status}): ${said}")
  endif()
  run("sha256sum -c" COMMAND sha256sum -c SHA256SUMS-linux WORKING_DIRECTORY ${dir}/rod/build)
  file(COPY_FILE ${dir}/rod/build/SHA256SUMS-linux ${WORK}/reference.sums)
  file(GLOB tarball ${dir}/rod/build/rod-*.tar.gz)
  file(COPY_FILE ${tarball} ${WORK}/reference.tar.gz)
  return()
endif()

file(REMOVE_RECURSE ${dir})
set(tree ${dir}/rod)
file(WRITE ${dir}/read-news.cmake
  "include(\"${SOURCE}/cmake/release.cmake\")\nrod_read_news(\"\${NEWS}\" news)\n")
if(NOT ROW STREQUAL "semicolon_in_the_path" AND NOT ROW STREQUAL "unpacked_inside_another_repository")
  run("git clone" COMMAND ${git} clone -q ${origin} ${tree})
endif()
set(make_args "")

if(ROW STREQUAL "hidden_edits")
  # Edits that git status cannot see: the release is the commit, and says
  # which files it did not compare.
  file(READ ${tree}/NEWS news)
  string(REPLACE "\n* rod " "\n* rod 1.0.1 (2027-01-05)\n\n  * Hidden.\n\n* rod " news "${news}")
  file(WRITE ${tree}/NEWS "${news}")
  file(APPEND ${tree}/src/formula.cpp "#error a hidden edit was built\n")
  run("update-index" COMMAND ${git} -C ${tree} update-index --assume-unchanged NEWS)
  run("update-index" COMMAND ${git} -C ${tree} update-index --skip-worktree src/formula.cpp)
  configure(${tree})
  release(${tree})
  require_reference(${tree})
  require_word("git status does not compare NEWS src/formula.cpp")

elseif(ROW STREQUAL "hidden_news_with_catalogues_committed")
  # The commit's catalogues name 1.0.1, its NEWS 1.0.0.
  file(READ ${tree}/NEWS news)
  string(REPLACE "\n* rod " "\n* rod 1.0.1 (2027-01-05)\n\n  * Hidden.\n\n* rod " news "${news}")
  file(WRITE ${tree}/NEWS "${news}")
  run("update-index" COMMAND ${git} -C ${tree} update-index --assume-unchanged NEWS)
  configure(${tree})
  run("update-po" COMMAND ${CMAKE_COMMAND} --build ${tree}/build --target update-po)
  run("git commit" COMMAND ${git} -C ${tree} commit -q -a -m "catalogues of 1.0.1")
  release(${tree})
  require_refusal("po/ru\\.po names \"Project-Id-Version: rod 1\\.0\\.1.*not rod 1\\.0\\.0")

elseif(ROW STREQUAL "the_clones_own_git_settings")
  # Line ends, a filter and a replaced blob, from the clone's own
  # configuration and attributes and from the environment.
  run("git config" COMMAND ${git} -C ${tree} config core.autocrlf true)
  run("git config" COMMAND ${git} -C ${tree} config filter.alter.smudge "sed s/0\\.1/0.2/")
  file(WRITE ${tree}/.git/info/attributes "src/formula.cpp filter=alter\n")
  file(READ ${tree}/src/formula.cpp formula)
  string(REPLACE "0.1" "0.2" formula "${formula}")
  file(WRITE ${dir}/formula.cpp "${formula}")
  execute_process(COMMAND ${git} -C ${tree} hash-object -w ${dir}/formula.cpp
    OUTPUT_VARIABLE altered OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${git} -C ${tree} rev-parse HEAD:src/formula.cpp
    OUTPUT_VARIABLE blob OUTPUT_STRIP_TRAILING_WHITESPACE)
  run("git replace" COMMAND ${git} -C ${tree} replace ${blob} ${altered})
  configure(${tree})
  release(${tree} ${CMAKE_COMMAND} -E env "GIT_CONFIG_PARAMETERS='core.autocrlf'='true'")
  require_reference(${tree})

elseif(ROW STREQUAL "git_cannot_read_the_clone")
  file(MAKE_DIRECTORY ${dir}/bin)
  file(WRITE ${dir}/bin/git "#!/bin/sh\necho 'git: not here' >&2\nexit 127\n")
  file(CHMOD ${dir}/bin/git PERMISSIONS OWNER_READ OWNER_EXECUTE)
  configure(${tree})
  release(${tree} ${CMAKE_COMMAND} -E env "PATH=${dir}/bin:$ENV{PATH}")
  require_refusal("is a git clone \\(it holds \\.git\\), and git cannot read it .*git: not here.*install git")

elseif(ROW STREQUAL "git_variables_in_the_environment")
  file(MAKE_DIRECTORY ${dir}/elsewhere)
  configure(${tree})
  release(${tree} ${CMAKE_COMMAND} -E env GIT_WORK_TREE=${dir}/elsewhere
    GIT_INDEX_FILE=${dir}/index GIT_NO_REPLACE_OBJECTS=)
  require_reference(${tree})

elseif(ROW STREQUAL "another_users_clone_through_a_link")
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    message(STATUS "skipped: another user's clone needs root to make")
    return()
  endif()
  run("chown" COMMAND chown -R 65534:65534 ${tree})
  file(CREATE_LINK ${tree} ${dir}/link SYMBOLIC)
  configure(${dir}/link)
  release(${dir}/link)
  require_reference(${dir}/link)

elseif(ROW STREQUAL "make_variables_and_cmake_variables")
  # make passes its command line's variables on in MAKEFLAGS; CMake reads
  # CMAKE_* variables, launchers and a toolchain from the environment.
  file(WRITE ${dir}/toolchain.cmake "set(CMAKE_CXX_FLAGS_INIT \"-O0\")\n")
  file(WRITE ${dir}/launcher "#!/bin/sh\nexec \"$@\" -O0 -fno-stack-protector\n")
  file(CHMOD ${dir}/launcher PERMISSIONS OWNER_READ OWNER_EXECUTE)
  configure(${tree})
  if(GENERATOR MATCHES "Makefiles")
    set(make_args -- "CXX_FLAGS=-O0 -fno-stack-protector")
  endif()
  release(${tree} ${CMAKE_COMMAND} -E env CMAKE_INSTALL_MODE=ABS_SYMLINK
    CMAKE_TOOLCHAIN_FILE=${dir}/toolchain.cmake CMAKE_CXX_COMPILER_LAUNCHER=${dir}/launcher
    CXXFLAGS=-O0 CFLAGS=-O0 LDFLAGS=-Wl,-z,execstack)
  require_reference(${tree})

elseif(ROW STREQUAL "a_developers_own_configuration")
  # A Debug build with flags of its own for Release too: the release is
  # Release, without them, and says so.
  configure(${tree} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O1)
  release(${tree})
  require_reference(${tree})
  require_word("this build's own build type \"Debug\" flags \"[^\"]*-O1[^\"]*\" \\(the release's: \"[^\"]*\"\\) is not what ships")

elseif(ROW STREQUAL "a_toolchain_file_outside_the_commit")
  # In a folder that git ignores: the release builds with it, and says so.
  file(WRITE ${tree}/build/own.cmake "set(CMAKE_C_COMPILER ${C_COMPILER})\n"
    "set(CMAKE_CXX_COMPILER ${CXX_COMPILER})\n")
  configure(${tree} -DCMAKE_TOOLCHAIN_FILE=${tree}/build/own.cmake)
  release(${tree})
  require_word("built with the toolchain file ${tree}/build/own\\.cmake, which is not the commit's")
  require_reference(${tree})

elseif(ROW STREQUAL "an_instrumenting_toolchain")
  find_program(clang NAMES clang)
  find_program(clangxx NAMES clang++)
  file(GLOB runtime /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.ubsan_standalone-x86_64.a)
  if(NOT clang OR NOT clangxx OR NOT runtime)
    message(STATUS "skipped: clang's sanitizer runtime is not installed")
    return()
  endif()
  file(WRITE ${tree}/build/ubsan.cmake "set(CMAKE_C_COMPILER ${clang})\n"
    "set(CMAKE_CXX_COMPILER ${clangxx})\n"
    "set(CMAKE_CXX_FLAGS_INIT -fsanitize=undefined)\n"
    "set(CMAKE_EXE_LINKER_FLAGS_INIT -fsanitize=undefined)\n")
  configure(${tree} -DCMAKE_TOOLCHAIN_FILE=${tree}/build/ubsan.cmake -DROD_STATIC_RUNTIME=OFF)
  release(${tree})
  require_refusal("refused: rod links compiler-rt, which only an instrumented build does")

elseif(ROW STREQUAL "an_export_ignore_committed")
  file(WRITE ${tree}/.gitattributes "HACKING.md export-ignore\n")
  run("git add" COMMAND ${git} -C ${tree} add .gitattributes)
  run("git commit" COMMAND ${git} -C ${tree} commit -q -a -m "export-ignore")
  configure(${tree})
  release(${tree})
  require_refusal("would lack \\(D\\), add \\(A\\) or change \\(M\\) these files: D HACKING\\.md .*\\.gitattributes:1:HACKING\\.md export-ignore")

elseif(ROW STREQUAL "unpacked_inside_another_repository")
  # An unpacked source package is its own source, wherever it lies, and
  # an earlier release in its build folder does not stay beside the new.
  file(MAKE_DIRECTORY ${dir}/outer)
  run("git init" COMMAND ${git} -C ${dir}/outer init -q)
  run("unpacking" COMMAND tar -xzf ${WORK}/reference.tar.gz -C ${dir}/outer)
  file(GLOB tree LIST_DIRECTORIES true ${dir}/outer/rod-*)
  file(MAKE_DIRECTORY ${tree}/build)
  foreach(file rod-0.9.0.tar.gz rod-0.9.0.tar.gz.spdx.json rod_0.9.0_amd64.deb
      rod_0.9.0_amd64.deb.spdx.json SHA256SUMS-linux)
    file(WRITE ${tree}/build/${file} "an earlier release\n")
  endforeach()
  configure(${tree})
  release(${tree})
  require_reference(${tree} without-source-package)

elseif(ROW STREQUAL "a_hidden_edit_of_a_later_script")
  # A script of the work tree's that runs after the source package is
  # made, edited where git status cannot see it: it is not run at all,
  # since the rest of the release is the source package's own.
  file(APPEND ${tree}/cmake/bom.cmake "file(WRITE \${DIR}/EXTRA \"not the commit's\\n\")\n")
  run("update-index" COMMAND ${git} -C ${tree} update-index --assume-unchanged cmake/bom.cmake)
  configure(${tree})
  release(${tree})
  require_reference(${tree})
  if(EXISTS ${tree}/build/EXTRA)
    message(FATAL_ERROR "${ROW}: the work tree's cmake/bom.cmake ran")
  endif()

elseif(ROW STREQUAL "a_hidden_edit_of_the_languages")
  # The work tree's po/LINGUAS names a language the commit has no
  # catalogue of, hidden from git status: the release reads the source
  # package's, and ships the commit's set.
  file(APPEND ${tree}/po/LINGUAS "uk\n")
  run("update-index" COMMAND ${git} -C ${tree} update-index --assume-unchanged po/LINGUAS)
  configure(${tree} -DROD_NLS=OFF)
  release(${tree})
  require_reference(${tree})

elseif(ROW STREQUAL "a_hidden_edit_of_the_source_packages_script")
  # One that makes the source package: refused, by its content.
  file(APPEND ${tree}/cmake/package.cmake "# not the commit's\n")
  run("update-index" COMMAND ${git} -C ${tree} update-index --assume-unchanged cmake/package.cmake)
  configure(${tree})
  release(${tree})
  require_refusal("the work tree's cmake/package\\.cmake, which makes the source package, is not the commit's")

elseif(ROW STREQUAL "an_edit_the_stat_cache_hides")
  # The same size and times, the index written after them (so that git
  # has no reason to look again), and git told not to trust the inode's
  # change time: git status sees nothing.
  run("git config" COMMAND ${git} -C ${tree} config core.trustctime false)
  run("touch" COMMAND touch -d 2020-01-01 ${tree}/cmake/package.cmake)
  file(COPY_FILE ${tree}/cmake/package.cmake ${dir}/package.cmake.times)
  run("touch" COMMAND touch -d 2020-01-01 ${dir}/package.cmake.times)
  execute_process(COMMAND ${git} -C ${tree} update-index --refresh OUTPUT_QUIET)
  file(READ ${tree}/cmake/package.cmake script)
  string(REPLACE "-Zxz" "-z0 " script "${script}")
  file(WRITE ${tree}/cmake/package.cmake "${script}")
  run("touch" COMMAND touch -r ${dir}/package.cmake.times ${tree}/cmake/package.cmake)
  execute_process(COMMAND ${git} -C ${tree} status --porcelain OUTPUT_VARIABLE seen)
  if(NOT seen STREQUAL "")
    message(FATAL_ERROR "${ROW}: git status saw the edit: ${seen}")
  endif()
  configure(${tree})
  release(${tree})
  require_refusal("the work tree's cmake/package\\.cmake, which makes the source package, is not the commit's")

elseif(ROW STREQUAL "an_fsmonitor_that_says_nothing_changed")
  # The clone's file system monitor answers that nothing changed, which
  # git status believes: the release asks the files themselves.
  file(WRITE ${dir}/fsmonitor "#!/bin/sh\nprintf 'token\\0'\n")
  file(CHMOD ${dir}/fsmonitor PERMISSIONS OWNER_READ OWNER_EXECUTE)
  # git runs the hook through the shell, which would split a path with a
  # space.
  run("git config" COMMAND ${git} -C ${tree} config core.fsmonitor "'${dir}/fsmonitor'")
  run("update-index" COMMAND ${git} -C ${tree} update-index --fsmonitor)
  run("git status" COMMAND ${git} -C ${tree} status --porcelain)
  file(APPEND ${tree}/src/formula.cpp "// not committed\n")
  execute_process(COMMAND ${git} -C ${tree} status --porcelain OUTPUT_VARIABLE seen)
  if(NOT seen STREQUAL "")
    message(FATAL_ERROR "${ROW}: git status saw the edit: ${seen}")
  endif()
  configure(${tree})
  release(${tree})
  require_refusal("these files differ from it \\(commit them, or put them away\\): M src/formula\\.cpp")

elseif(ROW STREQUAL "a_path_like_a_pattern")
  # A build folder whose path a glob would read as a pattern, beside
  # folders that it would match, each with packages of its own: the
  # release removes only what lies in its own folder.
  file(REMOVE_RECURSE ${tree})
  set(tree "${dir}/w*")
  run("git clone" COMMAND ${git} clone -q ${origin} ${tree})
  foreach(other wA wB)
    file(MAKE_DIRECTORY ${dir}/${other}/build)
    foreach(file rod_0.9_amd64.deb rod-0.9.tar.gz SHA256SUMS-linux x.spdx.json)
      file(WRITE ${dir}/${other}/build/${file} "another's\n")
    endforeach()
  endforeach()
  configure(${tree})
  release(${tree})
  require_reference(${tree})
  foreach(other wA wB)
    foreach(file rod_0.9_amd64.deb rod-0.9.tar.gz SHA256SUMS-linux x.spdx.json)
      if(NOT EXISTS ${dir}/${other}/build/${file})
        message(FATAL_ERROR "${ROW}: the release removed ${other}/build/${file}")
      endif()
    endforeach()
  endforeach()

elseif(ROW STREQUAL "a_link_out_of_the_tree")
  file(WRITE ${dir}/formula.cpp "#error the file outside the tree was built\n")
  file(REMOVE ${tree}/src/formula.cpp)
  file(CREATE_LINK ${dir}/formula.cpp ${tree}/src/formula.cpp SYMBOLIC)
  run("git commit" COMMAND ${git} -C ${tree} commit -q -a -m "a link out")
  configure(${tree})
  release(${tree})
  require_refusal("the commit holds links that lead out of it, which a release would follow: src/formula\\.cpp -> /")

elseif(ROW STREQUAL "a_language_that_is_a_path")
  file(APPEND ${tree}/po/LINGUAS "../../outside\n")
  run("git commit" COMMAND ${git} -C ${tree} commit -q -a -m "a path for a language")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${tree} -B ${tree}/build -G ${GENERATOR}
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  require_refusal("LINGUAS names \"\\.\\./\\.\\./outside\", which is no language code")

elseif(ROW STREQUAL "dates_and_versions_no_package_carries")
  # Refused where NEWS is read, at configure, naming the line.
  foreach(heading "* rod 1.0.1 (2200-01-01)" "* rod 1.0.1 (1975-06-01)"
                  "* rod 1.0.70000 (2027-01-05)" "* rod 1.0.99999999999999999999 (2027-01-05)")
    file(READ ${tree}/NEWS news)
    string(REPLACE "\n* rod " "\n${heading}\n\n  * Too far.\n\n* rod " news "${news}")
    file(WRITE ${dir}/NEWS "${news}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS=${dir}/NEWS
      -P ${dir}/read-news.cmake RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
    string(REGEX REPLACE "[ \n]+" " " said "${said}")
    if(heading MATCHES "\\(2200|\\(1975")
      require_refusal("outside 1980-01-01 to 2107-12-31")
    else()
      require_refusal("past 65535")
    endif()
  endforeach()
  # And a time for the packages that a zip cannot carry.
  configure(${tree})
  release(${tree} ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=99999999999)
  require_refusal("SOURCE_DATE_EPOCH is 99999999999, outside")

elseif(ROW STREQUAL "a_shallow_clone")
  file(REMOVE_RECURSE ${tree})
  run("git clone --depth 1" COMMAND ${git} clone -q --depth 1 file://${origin} ${tree})
  configure(${tree})
  release(${tree})
  require_reference(${tree})

elseif(ROW STREQUAL "line_ends_rewritten_by_an_attribute")
  file(WRITE ${tree}/.gitattributes "* text eol=crlf\n")
  run("git add" COMMAND ${git} -C ${tree} add .gitattributes)
  run("git commit" COMMAND ${git} -C ${tree} commit -q -a -m "eol")
  configure(${tree})
  release(${tree})
  require_refusal("would lack \\(D\\), add \\(A\\) or change \\(M\\) these files: .*M NEWS .*What made it so: the commit's \\.gitattributes.*\\.gitattributes:1:\\* text eol=crlf")

elseif(ROW STREQUAL "a_fuzzy_catalogue")
  file(READ ${tree}/po/ru.po po)
  string(REGEX REPLACE "\n\n(#[^\n]*\n)*msgid \"read error\"" "\n\n#, fuzzy\nmsgid \"read error\"" po "${po}")
  file(WRITE ${tree}/po/ru.po "${po}")
  run("git commit" COMMAND ${git} -C ${tree} commit -q -a -m "fuzzy")
  configure(${tree})
  release(${tree})
  require_refusal("po/ru\\.po has fuzzy messages, which the catalogue would leave out: \"read error\"")

elseif(ROW STREQUAL "tar_options_in_the_environment")
  configure(${tree})
  release(${tree} ${CMAKE_COMMAND} -E env "TAR_OPTIONS=--exclude=*.po" GZIP=-1 XZ_OPT=-0)
  require_reference(${tree})

elseif(ROW STREQUAL "a_gcc_instrumenting_toolchain")
  # GCC links its sanitizers' runtime as a shared library.
  file(WRITE ${tree}/build/ubsan.cmake "set(CMAKE_C_COMPILER ${C_COMPILER})\n"
    "set(CMAKE_CXX_COMPILER ${CXX_COMPILER})\n"
    "set(CMAKE_CXX_FLAGS_INIT -fsanitize=undefined)\n"
    "set(CMAKE_EXE_LINKER_FLAGS_INIT -fsanitize=undefined)\n")
  configure(${tree} -DCMAKE_TOOLCHAIN_FILE=${tree}/build/ubsan.cmake -DROD_STATIC_RUNTIME=OFF)
  release(${tree})
  require_refusal("rod needs libubsan\\.so\\.[0-9]+, which only an instrumented build does")

elseif(ROW STREQUAL "semicolon_in_the_path")
  # Called directly: a function's arguments would split the path.
  set(tree "${dir}/a;b/rod")
  file(MAKE_DIRECTORY "${dir}/a;b")
  execute_process(COMMAND ${git} -C "${dir}/a;b" clone -q ${origin} rod
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ROW}: git clone failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} "-S${tree}" "-B${tree}/build" -G ${GENERATOR}
    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(status EQUAL 0 OR NOT said MATCHES "the path .*/a;b/rod holds a ';'")
    message(FATAL_ERROR "${ROW}: configure did not name the path (${status}): ${said}")
  endif()

else()
  message(FATAL_ERROR "no row ${ROW}")
endif()
message(STATUS "${ROW}: ${said}")
