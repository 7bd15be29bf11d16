// SPDX-License-Identifier: MIT
#include "messages.h"

#include <cstdio>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <libintl.h>
#include <limits.h>
#include <locale.h>
#include <unistd.h>
#endif

namespace {

#ifndef _WIN32
// Found from where the program is, so that an installed tree may be moved
// (a prefix, a DESTDIR, the package's /usr) and still find its catalogue.
std::string locale_dir()
{
	char exe[PATH_MAX];
	const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe);
	if (n <= 0 || n == static_cast<ssize_t>(sizeof exe))
		return ROD_LOCALEDIR;
	std::string dir(exe, static_cast<std::size_t>(n));
	return dir.erase(dir.rfind('/') + 1) + ROD_LOCALEDIR_FROM_BINDIR;
}
#endif

} // namespace

void complain(const char *what, int error)
{
	std::string line = "rod: ";
#ifndef _WIN32
	// The user's own locale, not the one the program selected for itself:
	// glibc makes "Russian" KOI8-R, which a UTF-8 terminal cannot show.
	locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
	if (user == nullptr)
		user = newlocale(LC_ALL_MASK, "C", nullptr);
	if (user != nullptr) {
		const locale_t before = uselocale(user);
		bindtextdomain("rod", locale_dir().c_str());
		line.append(dgettext("rod", what)).append(": ");
		line.append(strerror_l(error, user)).append("\n");
		uselocale(before);
		freelocale(user);
		std::fputs(line.c_str(), stderr);
		return;
	}
#endif
	// Windows' C runtime has its reasons in English only, and so has rod.
	line.append(what).append(": ").append(std::strerror(error)).append("\n");
	std::fputs(line.c_str(), stderr);
}

int exit_status(int read_error, int write_error)
{
	if (read_error != 0)
		complain(N_("read error"), read_error);
	if (write_error != 0)
		complain(N_("write error"), write_error);
	return read_error != 0 || write_error != 0 ? 1 : 0;
}
