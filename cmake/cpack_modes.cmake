# SPDX-License-Identifier: MIT
# Run by cpack twice, so that nothing in a package follows the builder:
# not the umask, the user, the file system's order of a folder's entries,
# nor the time zone.  Before packing (CPACK_PACKAGE_FILES not yet set):
# the folders that cpack and the installation made with mkdir, which a
# package gives 0755.  After packing: the .deb, for its Static-Built-Using
# and the modes of its ar members; and the zip and the tarball, which
# cpack writes in the order the folders list their entries, with the
# builder's uid and gid, are written again from what they hold, in name
# order, owned by 0.
if(NOT DEFINED CPACK_PACKAGE_FILES)
  file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  return()
endif()

# Runs the shell SCRIPT in WORK, where PACKAGE was taken apart, to write
# it again (the script's $0), in the C locale's order; then WORK goes.
function(write_again package work script)
  execute_process(COMMAND sh -c "set -e\nexport LC_ALL=C\n${script}" ${package}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot write ${package} again")
  endif()
  file(REMOVE_RECURSE ${work})
endfunction()

function(repack package)
  set(work ${package}.contents)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot unpack ${package}")
  endif()
  if(package MATCHES "\\.zip$")
    # No uid, gid or extra time field (-X); the entries' times in UTC.
    set(pack "find $(ls -A) | sort | zip -q -X -@ \"$0\"")
  else()
    set(pack "tar --sort=name --owner=0 --group=0 --numeric-owner --format=gnu --mtime=@$SOURCE_DATE_EPOCH -cf - $(ls -A) | gzip -9n > \"$0\"")
  endif()
  file(REMOVE ${package})
  write_again(${package} ${work} "
    find . -type d -exec chmod 0755 {} +
    find . -type f -perm -u=x -exec chmod 0755 {} +
    find . -type f ! -perm -u=x -exec chmod 0644 {} +
    find . -exec touch -h -d @$SOURCE_DATE_EPOCH {} +
    ${pack}")
endfunction()

# The source packages of what is linked into usr/bin/rod statically, from
# the table the notices were made from, for the .deb's Static-Built-Using;
# the C library's start-up files, which every program carries, are not
# among them.
function(static_built_using out)
  set(used "")
  include("${CPACK_ROD_LINKED_TABLE}" OPTIONAL)
  foreach(c IN LISTS ROD_LINKED_COMPONENTS)
    set(source "${ROD_LINKED_${c}_SOURCE}")
    if(NOT c MATCHES "^(rod|glibc)$" AND NOT source STREQUAL "")
      list(APPEND used "${source} (= ${ROD_LINKED_${c}_SOURCE_VERSION})")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES used)
  list(SORT used)
  list(JOIN used ", " used)
  set(${out} "${used}" PARENT_SCOPE)
endfunction()

# The .deb written again: Static-Built-Using in its control file, and its
# ar members, whose modes cpack takes from the files it wrote them from,
# 0644 as dpkg-deb writes them; the control archive in name order, owned
# by root, at the package time.
function(rewrite_deb package)
  set(work ${package}.members)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/control)
  execute_process(COMMAND ar x ${package} WORKING_DIRECTORY ${work}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT EXISTS ${work}/control.tar.gz)
    message(FATAL_ERROR "cannot take ${package} apart")
  endif()
  execute_process(COMMAND tar -xzf ../control.tar.gz
    WORKING_DIRECTORY ${work}/control RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot unpack the control archive of ${package}")
  endif()
  static_built_using(used)
  if(NOT used STREQUAL "")
    file(READ ${work}/control/control control)
    string(REPLACE "\nVersion: " "\nStatic-Built-Using: ${used}\nVersion: " control "${control}")
    file(WRITE ${work}/control/control "${control}")
  endif()
  write_again(${package} ${work} "
    cd control
    chmod 0644 ./*
    tar --sort=name --owner=root:0 --group=root:0 --format=gnu --mtime=@$SOURCE_DATE_EPOCH -cf - $(ls -A | sed 's|^|./|') | gzip -9n > ../control.tar.gz
    cd ..
    {
      printf '!<arch>\\n'
      for member in debian-binary control.tar.gz data.tar.*; do
        size=$(stat -c %s \"$member\")
        printf '%-16s%-12s%-6s%-6s%-8s%-10s`\\n' \"$member\" \"$SOURCE_DATE_EPOCH\" 0 0 100644 \"$size\"
        cat \"$member\"
        if [ $((size % 2)) = 1 ]; then printf '\\n'; fi
      done
    } > \"$0\"")
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.(zip|tar\\.gz)$")
    repack(${package})
  elseif(package MATCHES "\\.deb$")
    rewrite_deb(${package})
  endif()
endforeach()
