# SPDX-License-Identifier: MIT
# README.md's install line names the packages of the native build as
# .ci/install's list does, in its first two lines: the one list, told
# twice only where a newcomer reads it.
# The line may go on over lines ended by a backslash, and comes after
# apt-get update, without which a fresh machine knows no packages.
file(READ ${SOURCE}/README.md text)
string(REGEX MATCHALL "\n    apt-get install ([^\n\\\\]|\\\\\n)*" readme "${text}")
list(LENGTH readme count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "README.md has ${count} install lines, not one")
endif()
string(FIND "${text}" "\n    apt-get update\n    apt-get install " at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md's install line does not follow apt-get update")
endif()
string(REGEX REPLACE "^\n    apt-get install +" "" readme "${readme}")
string(REGEX REPLACE "[ \\\\\n]+" ";" readme "${readme}")

file(READ ${SOURCE}/.ci/install script)
if(NOT script MATCHES "\npackages=\\(\n([^\n]*)\n([^\n]*)\n")
  message(FATAL_ERROR ".ci/install has no list of packages")
endif()
set(listed "")
foreach(line "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "#.*" "" line "${line}")
  string(STRIP "${line}" line)
  string(REGEX REPLACE "[ \t]+" ";" line "${line}")
  list(APPEND listed ${line})
endforeach()
if(NOT readme STREQUAL listed)
  message(FATAL_ERROR "README.md installs \"${readme}\", .ci/install's "
    "native build \"${listed}\"")
endif()
