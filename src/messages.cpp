// SPDX-License-Identifier: MIT
#include "messages.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#if ROD_NLS
#include <libintl.h>
#include <limits.h>
#include <unistd.h>
#endif

// Marks what rod says of itself for the translators' catalogue (po/).
// The prompts and the result line are not among it: they are fixed bytes.
#define N_(text) text

namespace {

#if ROD_NLS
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

// In the language of the C library's locale.
void complain(const char *what, int error)
{
	std::string line = "rod: ";
#if ROD_NLS
	bindtextdomain("rod", locale_dir().c_str());
	line.append(dgettext("rod", what));
#else
	// Built without native-language support, as for Windows, whose C
	// runtime has its reasons in English only.
	line.append(what);
#endif
	line.append(": ").append(std::strerror(error)).append("\n");
	std::fputs(line.c_str(), stderr);
}

} // namespace

int report_errors(int read_error, int write_error)
{
	if (read_error == 0 && write_error == 0)
		return 0;
	// The dialogue is over: what is said now is in the language and
	// character set of the user's own locale, not of the one rod selected
	// for the dialogue (which glibc makes KOI8-R, unreadable on a UTF-8
	// terminal).
	if (std::setlocale(LC_ALL, "") == nullptr)
		std::setlocale(LC_ALL, "C");
	if (read_error != 0)
		// TRANSLATORS: the middle of "rod: read error: <reason>", where
		// the reason is the C library's own text; keep it in lower case.
		complain(N_("read error"), read_error);
	if (write_error != 0)
		// TRANSLATORS: the middle of "rod: write error: <reason>", where
		// the reason is the C library's own text; keep it in lower case.
		complain(N_("write error"), write_error);
	return 1;
}
