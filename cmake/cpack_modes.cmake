# SPDX-License-Identifier: MIT
# Run by cpack once the files are laid out, before they are packed: the
# folders it and the installation made carry the builder's umask, which a
# package must not (Debian wants 0755, and so does any unzip).
file(CHMOD_RECURSE ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
  GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
