# SPDX-License-Identifier: MIT
# What may be linked into rod, and under which licence: the one table
# that the notices (the zip's LICENSE.txt, the .deb's copyright file), the
# .deb's Static-Built-Using and the bills of materials are all made from.
# Every object and archive member that a program's link map shows must be
# placed here, or its notices cannot be made: nothing of unknown licence
# ships unnoticed.

# The licences: the name the Debian copyright format gives each, and the
# digest of the text the notices carry (packaging/licences/ID.txt; rod's
# own is LICENSE less its title and copyright line).  A text that changes
# must be read again and its digest set anew.
function(rod_licence id digest)
  if(id STREQUAL "Expat")
    set(text ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../LICENSE)
  else()
    set(text ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/licences/${id}.txt)
  endif()
  if(NOT EXISTS ${text})
    message(FATAL_ERROR "packaging/linked.cmake: the licence ${id} has no text (${text})")
  endif()
  set(${id}_DIGEST ${digest} PARENT_SCOPE)
endfunction()
rod_licence(Expat f9c4c77baa3828004ee54b8a4f2db2e88ed44a6237a493965bf551fac0fcb62d)
rod_licence(GPL-3.0-or-later b0ee5da67be9a26cdf34e9d008384bc5b7b9d84d286e171e1f4f69286995ca5b)
rod_licence(GCC-exception-3.1 28e85c5aa4af9b4f1dfe6b4817aa3eefb3eaaee7fd735045016f29ccf50276a1)
rod_licence(GPL-2.0-or-later 18d36029d02f035b8911d9e4d0cdc4d6ea447676d8b6131e72030afb50f23ae5)
rod_licence(GCC-exception-2.0 3902b3fad417f60fdcd71e234e9de4750b76a2190905e5d027dc0f08eea82aed)
rod_licence(BSL-1.0 3286dde71dd5d9f6b4a77127da815dd799a86a3478ad4da514bdb69253a752fc)
rod_licence(ZPL-2.1 bd87685a4a07af1b5f86ac9868968d92e6098d1bda5852eea7b102097eeaa232)
rod_licence(LicenseRef-mingw-w64-public-domain f6b212bb07f6244959c02c90f4e8338cb8a40cdc0d86cc575896a90d6d8b8973)
rod_licence(LicenseRef-Lucent 10658271ac44285c28ddf2b9c8d93507df25408fb4a881e05192a1289ddcbe43)
rod_licence(LicenseRef-Keith-Marshall e69d323842f974f0264dd2404886483a7dcbbaa7aa11dee5ded2744789dfcc81)
rod_licence(Apache-2.0 047279c0c32f73f629049a2f1b6372f0479bdf39a1957cdc7a49df7d5da9f9c9)
rod_licence(LLVM-exception ddabf2be4dbf3d983bce354836ed5b72221aba21e807e308948f182423c79306)
rod_licence(LicenseRef-glibc-start-files 69d6b6e40f6964676cf22b981c30a3cbb19a03b94e0f3aab98e1cfd6da9db5d7)

# The components, in the order the notices list them: a title, who holds
# the copyright, the licence as SPDX writes it and as the Debian copyright
# format does, and the licences whose texts notice it, each declared
# above.
set(ROD_COMPONENTS "")
function(rod_component name)
  cmake_parse_arguments(PARSE_ARGV 1 c "" "TITLE;COPYRIGHT;SPDX;DEP5" "TEXTS")
  foreach(field TITLE COPYRIGHT SPDX DEP5 TEXTS)
    if("${c_${field}}" STREQUAL "")
      message(FATAL_ERROR "packaging/linked.cmake: the component ${name} has no ${field}")
    endif()
  endforeach()
  foreach(id IN LISTS c_TEXTS)
    if(NOT DEFINED ${id}_DIGEST)
      message(FATAL_ERROR "packaging/linked.cmake: the component ${name} names "
        "the licence ${id}, which no rod_licence() declares")
    endif()
  endforeach()
  foreach(field TITLE COPYRIGHT SPDX DEP5 TEXTS)
    set(${name}_${field} "${c_${field}}" PARENT_SCOPE)
  endforeach()
  set(ROD_COMPONENTS ${ROD_COMPONENTS} ${name} PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/release.cmake)
rod_copyright(${CMAKE_CURRENT_LIST_DIR}/../LICENSE rod_copyright)
# GCC's runtime licence, which its libraries share.
set(gcc_licence SPDX "GPL-3.0-or-later WITH GCC-exception-3.1"
  DEP5 "GPL-3+ with GCC-exception-3.1 exception"
  TEXTS GPL-3.0-or-later GCC-exception-3.1)

rod_component(rod
  TITLE "rod"
  COPYRIGHT "${rod_copyright}"
  SPDX "MIT" DEP5 "Expat"
  TEXTS Expat)

rod_component(libstdc++
  TITLE "The GNU C++ library (libstdc++)"
  COPYRIGHT "Free Software Foundation, Inc."
  ${gcc_licence})

rod_component(ryu
  TITLE "Ryu, in libstdc++'s floating-point formatting"
  COPYRIGHT "2018 Ulf Adams"
  SPDX "Apache-2.0 OR BSL-1.0" DEP5 "BSL-1.0"
  TEXTS BSL-1.0)

# libiberty's, which libstdc++ carries for __cxa_demangle under libiberty's
# own licence.
rod_component(demangler
  TITLE "The C++ demangler (libiberty's cp-demangle), in libstdc++"
  COPYRIGHT "Free Software Foundation, Inc."
  SPDX "GPL-2.0-or-later WITH GCC-exception-2.0"
  DEP5 "GPL-2+ with GCC-exception-2.0 exception"
  TEXTS GPL-2.0-or-later GCC-exception-2.0)

rod_component(libgcc
  TITLE "The GCC runtime library (libgcc)"
  COPYRIGHT "Free Software Foundation, Inc."
  ${gcc_licence})

# crtbegin and crtend, which GCC links into every program, as glibc's
# start-up files are: no Static-Built-Using names them.
rod_component(gcc-start-files
  TITLE "GCC's start-up files (crtbegin, crtend)"
  COPYRIGHT "Free Software Foundation, Inc."
  ${gcc_licence})

rod_component(libssp
  TITLE "The GCC stack protector library (libssp)"
  COPYRIGHT "Free Software Foundation, Inc."
  ${gcc_licence})

rod_component(glibc
  TITLE "The GNU C library's start-up files"
  COPYRIGHT "Free Software Foundation, Inc."
  SPDX "LicenseRef-glibc-start-files" DEP5 "LGPL-2.1+ with start-file exception"
  TEXTS LicenseRef-glibc-start-files)

# Only in a sanitized build, which is tested and never shipped.
rod_component(compiler-rt
  TITLE "LLVM's compiler-rt (the sanitizers' runtime)"
  COPYRIGHT "2003-2017 University of Illinois at Urbana-Champaign"
  SPDX "Apache-2.0 WITH LLVM-exception" DEP5 "Apache-2.0 with LLVM exception"
  TEXTS Apache-2.0 LLVM-exception)

rod_component(mingw-w64-crt
  TITLE "The mingw-w64 runtime's start-up code"
  COPYRIGHT "public domain"
  SPDX "LicenseRef-mingw-w64-public-domain" DEP5 "public-domain"
  TEXTS LicenseRef-mingw-w64-public-domain)

rod_component(mingw-w64
  TITLE "The mingw-w64 runtime"
  COPYRIGHT "2009-2016 the mingw-w64 project"
  SPDX "ZPL-2.1" DEP5 "ZPL-2.1"
  TEXTS ZPL-2.1)

rod_component(gdtoa
  TITLE "gdtoa, in the mingw-w64 runtime's printf"
  COPYRIGHT "1997-2001 Lucent Technologies"
  SPDX "LicenseRef-Lucent" DEP5 "Lucent"
  TEXTS LicenseRef-Lucent)

rod_component(mingw-w64-printf
  TITLE "The mingw-w64 runtime's printf"
  COPYRIGHT "Keith Marshall"
  SPDX "LicenseRef-Keith-Marshall" DEP5 "Keith-Marshall"
  TEXTS LicenseRef-Keith-Marshall)

# Where each input goes: the file's name, the archive member's name (empty
# for an object linked as a file), and the components it belongs to, with
# " :: " between them;
# the first row that matches decides.  The mingw-w64 rows follow Debian's
# copyright file for mingw-w64, whose later paragraphs override earlier
# ones: libmingwex's members are ZPL-2.1 but for the sources it names.
# "none" marks what a notice is not carried for: it fails the build.
set(ROD_PLACES
  "^(main\\.cpp\\.o(bj)?|rod\\.rc\\.res|objects\\.a|librodcore\\.a)$ :: .* :: rod"
  "^libstdc\\+\\+\\.a$ :: ^floating_to_chars\\.o$ :: libstdc++,ryu"
  "^libstdc\\+\\+\\.a$ :: ^cp-demangle\\.o$ :: demangler"
  "^(libstdc\\+\\+|libsupc\\+\\+)\\.a$ :: .* :: libstdc++"
  "^(libgcc|libgcc_eh)\\.a$ :: .* :: libgcc"
  "^crt(begin|end)[ST]?\\.o$ ::  :: gcc-start-files"
  "^(libssp|libssp_nonshared)\\.a$ :: .* :: libssp"
  "^([SMg]?crt1|crti|crtn)\\.o$ ::  :: glibc"
  "^libc_nonshared\\.a$ :: .* :: glibc"
  "^libclang_rt\\..*\\.a$ :: .* :: compiler-rt"
  "^(crt2|dllcrt2)\\.o$ ::  :: mingw-w64-crt"
  "^libmingw32\\.a$ :: .* :: mingw-w64-crt"
  "^libmingwex\\.a$ :: -(mingw_pformat|mingw_v?[fs]?n?printf|basename|dirname)\\.o$ :: mingw-w64-printf"
  "^libmingwex\\.a$ :: -(arithchk|dmisc|dtoa|g__fmt|g_dfmt|g_ffmt|g_xfmt|gdtoa|gethex|gmisc|hd_init|hexnan|misc|smisc|strtodg|strtof|strtopx|sum|ulp)\\.o$ :: gdtoa"
  "^libmingwex\\.a$ :: -(qnan|strtodnrp|s_erf|sf_erf|e_fmodf?|e_powf?|e_remainderf?|getopt|strtok_r|gmon|mcount|profil|gcrt0)\\.o$ :: none"
  "^libmingwex\\.a$ :: .* :: mingw-w64"
  "^lib(msvcrt|kernel32|advapi32|user32|moldname|mingwthrd)\\.a$ :: .* :: mingw-w64")

# The inputs a link map shows went into a program, as "file|member"
# (member empty for an object file linked as itself).  The map is read by
# its shape, never by its headings, which GNU ld translates; a line where
# an input is listed that is not understood is an error, so that nothing
# linked in can pass unseen.
#
# lld: a heading of column names, then every line "VMA LMA Size Align"
# and an output section, an input section ("file:(section)" or
# "archive(member):(section)", 8 columns in) or a symbol (16 in).
# GNU ld: first, where any archive member was taken, a heading, an empty
# line and the members, each "archive(member)" at the start of a line
# with what needed it on the same line or the next, indented; then, among
# the rest, a LOAD line for each file on the command line.
function(rod_linked_inputs map out)
  # Read whole, not by file(STRINGS), which splits a line at any byte it
  # takes for binary, such as a translated heading's.  No file name has a
  # semicolon, which a list would split a line at.
  file(READ ${map} text)
  string(REPLACE ";" "," text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(LENGTH lines count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${map} is empty: not a link map")
  endif()
  set(inputs "")
  list(GET lines 0 first)
  if(first MATCHES "^ +VMA +LMA +Size +Align +Out +In +Symbol$")
    set(n 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(n EQUAL 1)
        continue()
      endif()
      if(NOT line MATCHES "^ *[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9]+ (.*)$")
        message(FATAL_ERROR "${map}:${n}: not understood: ${line}")
      endif()
      set(item "${CMAKE_MATCH_1}")
      if(item MATCHES "^[^ ]" OR item MATCHES "^                [^ ]")
        continue()	# an output section, a symbol
      elseif(NOT item MATCHES "^        ([^ ].*):\\(.*\\)$")
        message(FATAL_ERROR "${map}:${n}: not understood: ${line}")
      endif()
      set(file "${CMAKE_MATCH_1}")
      if(file STREQUAL "<internal>")
        continue()	# made by the linker
      elseif(file MATCHES "^(.+\\.a)\\(([^()]+)\\)$")
        list(APPEND inputs "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
      elseif(file MATCHES "\\.(o|obj)$")
        list(APPEND inputs "${file}|")
      else()
        message(FATAL_ERROR "${map}:${n}: not an object or an archive member: ${line}")
      endif()
    endforeach()
  else()
    # The members, up to the first empty line after them.
    set(members OFF)
    if(count GREATER 2)
      list(GET lines 1 second)
      list(GET lines 2 third)
      if(second STREQUAL "" AND third MATCHES "^[^ ].*\\.a\\(")
        set(members ON)
      endif()
    endif()
    set(n 0)
    set(loads 0)
    foreach(line IN LISTS lines)
      math(EXPR n "${n} + 1")
      if(members AND n GREATER 2)
        if(line STREQUAL "")
          set(members OFF)
        elseif(line MATCHES "^([^ ][^()]*\\.a)\\(([^()]+)\\)(  +[^ ].*)?$")
          list(APPEND inputs "${CMAKE_MATCH_1}|${CMAKE_MATCH_2}")
        elseif(NOT line MATCHES "^  +[^ ]")
          message(FATAL_ERROR "${map}:${n}: not understood: ${line}")
        endif()
      elseif(line MATCHES "^LOAD (.*)$")
        set(file "${CMAKE_MATCH_1}")
        math(EXPR loads "${loads} + 1")
        if(file MATCHES "\\.(o|obj|res)$")
          list(APPEND inputs "${file}|")
        elseif(NOT file MATCHES "\\.a$|\\.so(\\.[0-9]+)*$|^(linker stubs|dll stuff)$")
          # Archives show their members above; shared libraries and the
          # linker's own inputs put nothing into the program.
          message(FATAL_ERROR "${map}:${n}: not an object, an archive or a shared library: ${line}")
        endif()
      endif()
    endforeach()
    if(loads EQUAL 0)
      message(FATAL_ERROR "${map} lists no LOAD lines: not a link map")
    endif()
  endif()
  list(REMOVE_DUPLICATES inputs)
  set(${out} "${inputs}" PARENT_SCOPE)
endfunction()

# The components of a program whose link map is MAP, in the table's
# order, and for each the files it came from (COMPONENT_FILES).
function(rod_placed_components map out)
  rod_linked_inputs(${map} inputs)
  if(NOT inputs)
    message(FATAL_ERROR "${map} shows nothing linked: not a link map")
  endif()
  foreach(component IN LISTS ROD_COMPONENTS)
    set(files_${component} "")
  endforeach()
  foreach(input IN LISTS inputs)
    string(REPLACE "|" ";" parts "${input}")
    list(GET parts 0 file)
    list(LENGTH parts n)
    set(member "")
    if(n GREATER 1)
      list(GET parts 1 member)
    endif()
    get_filename_component(name "${file}" NAME)
    set(placed "")
    foreach(row IN LISTS ROD_PLACES)
      string(REPLACE " :: " ";" fields "${row}")
      list(GET fields 0 name_re)
      list(GET fields 1 member_re)
      list(GET fields 2 components)
      string(REPLACE "," ";" components "${components}")
      if(NOT name MATCHES "${name_re}")
        continue()
      endif()
      if(member_re STREQUAL "" AND NOT member STREQUAL "")
        continue()
      endif()
      if(NOT member_re STREQUAL "" AND NOT member MATCHES "${member_re}")
        continue()
      endif()
      set(placed ${components})
      break()
    endforeach()
    if(NOT placed OR placed STREQUAL "none")
      if(NOT member STREQUAL "")
        string(APPEND file "(${member})")
      endif()
      message(FATAL_ERROR "${file} is linked in, and no notice is "
        "known for it: place it in packaging/linked.cmake")
    endif()
    foreach(component IN LISTS placed)
      list(APPEND files_${component} "${file}")
    endforeach()
  endforeach()
  set(found "")
  foreach(component IN LISTS ROD_COMPONENTS)
    if(files_${component})
      list(APPEND found ${component})
      list(REMOVE_DUPLICATES files_${component})
      set(${component}_FILES "${files_${component}}" PARENT_SCOPE)
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# A licence's text, checked against its digest.
function(rod_licence_text source id out)
  if(id STREQUAL "Expat")
    file(READ ${source}/LICENSE text)
    # Less the title and the copyright line, which the notices give apart.
    string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" text "${text}")
  else()
    file(READ ${source}/packaging/licences/${id}.txt text)
  endif()
  string(SHA256 digest "${text}")
  if(NOT digest STREQUAL "${${id}_DIGEST}")
    message(FATAL_ERROR "the text of ${id} is not the one its digest in "
      "packaging/linked.cmake was taken of (${digest})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A text as a paragraph of the Debian copyright format: each line indented
# by one space, an empty one as " .".
function(rod_dep5_body text out)
  string(REGEX REPLACE "\n+$" "" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  # Twice, for empty lines in a row.
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "${text}\n" PARENT_SCOPE)
endfunction()
