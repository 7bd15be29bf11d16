// SPDX-License-Identifier: MIT
#include "messages.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#if ROD_NLS
#include <libintl.h>

#include "catalogue.h"
#endif

// Marks what rod says of itself for the translators' catalogue (po/).
// The prompts and the result line are not among it: they are fixed bytes.
#define N_(text) text

namespace {

// In the language of the C library's locale.
void complain(const char *what, int error)
{
	std::string line = "rod: ";
#if ROD_NLS
	bindtextdomain("rod", catalogue_dir().c_str());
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
