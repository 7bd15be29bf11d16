# SPDX-License-Identifier: MIT
# The bills of materials are made from what they describe, never from the
# clock or a name: two tables that differ only in a Debian revision give
# two documents with two namespaces; the same table made twice, seconds
# apart and without SOURCE_DATE_EPOCH, gives the same bytes.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
function(bom dir revision)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${dir}/rod_1.0.0_amd64.deb "a package\n")
  file(WRITE ${dir}/table.cmake
    "set(ROD_LINKED_COMPONENTS \"rod;libstdc++\")\n"
    "set(ROD_LINKED_rod_VERSION 1.0.0)\n"
    "set(ROD_LINKED_libstdc++_VERSION 12.2.0-${revision})\n"
    "set(ROD_LINKED_libstdc++_PACKAGE libstdc++-12-dev)\n"
    "set(ROD_LINKED_libstdc++_PACKAGE_VERSION 12.2.0-${revision})\n"
    "set(ROD_LINKED_libstdc++_ARCH amd64)\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=SOURCE_DATE_EPOCH
    ${CMAKE_COMMAND} -DDIR=${dir} -DPACKAGES=rod_1.0.0_amd64.deb
    -DTABLE=${dir}/table.cmake -DSOURCE=${SOURCE} -DVERSION=1.0.0
    -DEPOCH=1797897600 -DSUMS=SHA256SUMS-linux -P ${SOURCE}/cmake/bom.cmake
    RESULT_VARIABLE status ERROR_VARIABLE why OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "bom.cmake failed: ${why}")
  endif()
  file(READ ${dir}/rod_1.0.0_amd64.deb.spdx.json json)
  set(json "${json}" PARENT_SCOPE)
endfunction()

bom(${WORK}/a 14)
set(first "${json}")
execute_process(COMMAND sleep 2)
bom(${WORK}/b 14)
if(NOT json STREQUAL first)
  message(FATAL_ERROR "the same table made two documents:\n${first}\n${json}")
endif()
string(JSON created GET "${json}" creationInfo created)
if(NOT created STREQUAL "2026-12-22T00:00:00Z")
  message(FATAL_ERROR "created ${created}, not the release's 2026-12-22T00:00:00Z")
endif()
string(JSON namespace GET "${first}" documentNamespace)
bom(${WORK}/c 15)
string(JSON other GET "${json}" documentNamespace)
if(other STREQUAL namespace)
  message(FATAL_ERROR "two tables, one namespace: ${namespace}")
endif()
