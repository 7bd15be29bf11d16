# SPDX-License-Identifier: MIT
# Run by cpack twice, so that nothing in a package follows the builder:
# not the umask, the user, the file system's order of a folder's entries,
# nor the time zone.  Before packing (CPACK_PACKAGE_FILES not yet set):
# the folders that cpack and the installation made with mkdir, which a
# package gives 0755.  After packing: the members of a .deb's ar archive,
# which cpack gives the modes of the files it wrote them from (dpkg-deb
# writes 0644); and the zip and the tarball, which cpack writes in the
# order the folders list their entries, with the builder's uid and gid,
# are written again from what they hold, in name order, owned by 0.
if(NOT DEFINED CPACK_PACKAGE_FILES)
  file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  return()
endif()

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
  execute_process(
    COMMAND sh -c "set -e
      export LC_ALL=C
      find . -type d -exec chmod 0755 {} +
      find . -type f -perm -u=x -exec chmod 0755 {} +
      find . -type f ! -perm -u=x -exec chmod 0644 {} +
      find . -exec touch -h -d @$SOURCE_DATE_EPOCH {} +
      ${pack}" ${package}
    WORKING_DIRECTORY ${work} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot write ${package} again")
  endif()
  file(REMOVE_RECURSE ${work})
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.(zip|tar\\.gz)$")
    repack(${package})
    continue()
  endif()
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(mode_file ${package}.mode)
  file(WRITE ${mode_file} "100644  ")
  file(SIZE ${package} size)
  # "!<arch>\n", then each member: a 60-byte header (name 16, time 12,
  # owner 6, group 6, mode 8, size 10, "`\n") and its bytes, padded to
  # an even length.
  set(at 8)
  while(at LESS size)
    file(READ ${package} header OFFSET ${at} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    if(NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at ${at}")
    endif()
    math(EXPR mode_at "${at} + 40")
    execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
      INPUT_FILE ${mode_file} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dd could not set a member's mode in ${package}")
    endif()
    math(EXPR at "${at} + 60 + ${length} + ${length} % 2")
  endwhile()
  file(REMOVE ${mode_file})
endforeach()
