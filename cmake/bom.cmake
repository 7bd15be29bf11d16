# SPDX-License-Identifier: MIT
# Run by the release target once the packages are made: beside each
# package in DIR that PACKAGES names (shell patterns of names), an SPDX 2.3 document
# in JSON, PACKAGE.spdx.json, made from what the notices were made from
# (TABLE, written when rod was linked, and packaging/linked.cmake): rod,
# and each component
# linked into it with its version, licence and, where Debian supplied it,
# the package URL of the Debian package it came from.  A source package
# holds rod's sources alone.  Then SUMS (SHA256SUMS-PLATFORM) over the packages and
# documents.
cmake_minimum_required(VERSION 3.25)
include(${SOURCE}/packaging/linked.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package_steps.cmake)

# The same time as the packages carry.
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
endif()
string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)

function(json_string text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\n" "\\n" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A package URL's part, with what the URL must not hold as itself encoded.
function(purl_part text out)
  string(REPLACE "%" "%25" text "${text}")
  string(REPLACE "+" "%2B" text "${text}")
  string(REPLACE ":" "%3A" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(spdx_id name out)
  string(REGEX REPLACE "[^A-Za-z0-9.]" "-" name "${name}")
  set(${out} "SPDXRef-${name}" PARENT_SCOPE)
endfunction()

include(${TABLE})
string(REPLACE "|" ";" PACKAGES "${PACKAGES}")	# as make_release.cmake joined them
set(documents "")
set(packages "")
foreach(pattern IN LISTS PACKAGES)
  names_in(${DIR} ${pattern} found)
  list(APPEND packages ${found})
endforeach()
if(NOT packages)
  message(FATAL_ERROR "no packages in ${DIR} for ${PACKAGES}")
endif()
list(SORT packages)

foreach(package IN LISTS packages)
  file(SHA256 ${DIR}/${package} digest)
  json_string("${package}" name)
  set(json "{}")
  string(JSON json SET "${json}" spdxVersion "\"SPDX-2.3\"")
  string(JSON json SET "${json}" dataLicense "\"CC0-1.0\"")
  string(JSON json SET "${json}" SPDXID "\"SPDXRef-DOCUMENT\"")
  string(JSON json SET "${json}" name "${name}")
  string(JSON json SET "${json}" creationInfo
    "{\"created\": \"${created}\", \"creators\": [\"Organization: the rod authors\", \"Tool: rod-bom-${VERSION}\"]}")

  # The package file, which holds rod.
  # JSON fragments are joined as strings: licence texts hold semicolons,
  # which a CMake list would split them at.
  set(entries "")
  set(relations "")
  string(CONCAT entry "{\"SPDXID\": \"SPDXRef-Package-file\", \"name\": ${name}, "
    "\"packageFileName\": ${name}, \"versionInfo\": \"${VERSION}\", "
    "\"supplier\": \"Organization: the rod authors\", "
    "\"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": false, "
    "\"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"${digest}\"}], "
    "\"licenseConcluded\": \"NOASSERTION\", \"licenseDeclared\": \"NOASSERTION\", "
    "\"copyrightText\": \"NOASSERTION\"}")
  string(APPEND entries "${entry}")
  string(APPEND relations "{\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-Package-file\"}")

  set(refs "")
  foreach(component IN LISTS ROD_LINKED_COMPONENTS)
    set(title "${${component}_TITLE}")
    set(version "${ROD_LINKED_${component}_VERSION}")
    set(licence "${${component}_SPDX}")
    # A source package carries rod's sources, nothing linked.
    if(package MATCHES "^rod-[^-]+\\.tar\\.gz$" AND NOT component STREQUAL "rod")
      continue()
    endif()
    spdx_id(${component} id)
    json_string("${component}" component_name)
    json_string("${title}" summary)
    json_string("${${component}_COPYRIGHT}" holder)
    # What is known of where it came from, and nothing that is not.
    set(known "")
    if(NOT version STREQUAL "")
      string(APPEND known "\"versionInfo\": \"${version}\", ")
    endif()
    set(debian "${ROD_LINKED_${component}_PACKAGE}")
    if(component STREQUAL "rod")
      string(APPEND known "\"supplier\": \"Organization: the rod authors\", ")
    elseif(NOT debian STREQUAL "")
      purl_part("${debian}" purl_name)
      purl_part("${ROD_LINKED_${component}_PACKAGE_VERSION}" purl_version)
      string(APPEND known "\"supplier\": \"Organization: Debian\", "
        "\"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", "
        "\"referenceType\": \"purl\", \"referenceLocator\": "
        "\"pkg:deb/debian/${purl_name}@${purl_version}?arch=${ROD_LINKED_${component}_ARCH}\"}], ")
    endif()
    string(CONCAT entry "{\"SPDXID\": \"${id}\", \"name\": ${component_name}, "
      "\"summary\": ${summary}, ${known}"
      "\"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": false, "
      "\"licenseConcluded\": \"${licence}\", \"licenseDeclared\": \"${licence}\", "
      "\"copyrightText\": ${holder}}")
    string(APPEND entries ", ${entry}")
    if(component STREQUAL "rod")
      string(APPEND relations ", {\"spdxElementId\": \"SPDXRef-Package-file\", \"relationshipType\": \"CONTAINS\", \"relatedSpdxElement\": \"${id}\"}")
    else()
      string(APPEND relations ", {\"spdxElementId\": \"SPDXRef-rod\", \"relationshipType\": \"STATIC_LINK\", \"relatedSpdxElement\": \"${id}\"}")
    endif()
    string(REGEX MATCHALL "LicenseRef-[A-Za-z0-9.-]+" found "${licence}")
    list(APPEND refs ${found})
  endforeach()
  string(JSON json SET "${json}" packages "[${entries}]")
  string(JSON json SET "${json}" relationships "[${relations}]")

  # The texts of licences SPDX has no identifier for.
  list(REMOVE_DUPLICATES refs)
  set(extracted "")
  set(separator "")
  foreach(ref IN LISTS refs)
    rod_licence_text(${SOURCE} ${ref} text)
    json_string("${text}" text)
    string(APPEND extracted "${separator}{\"licenseId\": \"${ref}\", \"extractedText\": ${text}}")
    set(separator ", ")
  endforeach()
  if(NOT extracted STREQUAL "")
    string(JSON json SET "${json}" hasExtractedLicensingInfos "[${extracted}]")
  endif()
  # A namespace of its own for every document, the same for the same
  # document: a name-based UUID of all the document says but the
  # namespace.
  string(SHA256 content "${json}")
  string(UUID uuid NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8
    NAME "rod-${content}" TYPE SHA1)
  string(JSON json SET "${json}" documentNamespace
    "\"https://spdx.org/spdxdocs/${package}-${uuid}\"")
  file(WRITE ${DIR}/${package}.spdx.json "${json}\n")
  list(APPEND documents ${package}.spdx.json)
endforeach()

set(sums "")
foreach(file IN LISTS packages documents)
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND sums "${digest}  ${file}\n")
endforeach()
file(WRITE ${DIR}/${SUMS} "${sums}")
# What the release published, where it lies: the work folder's files,
# the source package's among them, are not.
foreach(file IN LISTS packages documents ITEMS ${SUMS})
  message(STATUS "published: ${DIR}/${file}")
endforeach()
