// SPDX-License-Identifier: MIT
#ifndef ROD_TERMINAL_H
#define ROD_TERMINAL_H

#include <string>
#include <string_view>

#include "output.h"

// The console a person may be sitting at, behind standard input and
// output.  What differs between POSIX and Windows lives here.
class Terminal {
public:
	Terminal();

	// A Windows-1251 text as standard output should get it: on a POSIX
	// terminal in the user's character set; byte for byte as stored for
	// files, pipes and Windows consoles.
	std::string text(std::string_view cp1251) const;

	// Holds the program, once the answer is shown, until a key is
	// pressed, as Windows' "pause" does; only where a person is at the
	// console, with both standard input and output on it.
	void wait_for_key(Output &out) const;

private:
	std::string codeset_;	// empty: Windows-1251 goes out unchanged
};

#ifndef _WIN32
// The character set that a terminal of a user with these environment
// values (null where unset) shows: the user's locale's, else the one its
// name gives (which iconv may not know).
std::string terminal_codeset(const char *lc_all, const char *lc_ctype,
    const char *lang);

// cp1251 in codeset by iconv; unchanged where iconv cannot convert it.
std::string from_cp1251(std::string_view cp1251, const std::string &codeset);
#endif

#endif
