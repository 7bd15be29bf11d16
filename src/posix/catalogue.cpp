// SPDX-License-Identifier: MIT
#include "catalogue.h"

#include <climits>
#include <cstddef>

#include <unistd.h>

// Found from where the program is, so that an installed tree may be moved
// (a prefix, a DESTDIR, the package's /usr) and still find its catalogue.
std::string catalogue_dir()
{
	char exe[PATH_MAX];
	const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
	if (n <= 0 || n == static_cast<ssize_t>(sizeof exe))
		return ROD_LOCALEDIR;
	std::string dir(exe, static_cast<std::size_t>(n));
	return dir.erase(dir.rfind('/') + 1) + ROD_LOCALEDIR_FROM_BINDIR;
}
