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
	// Where a person is at the console, also takes the signals that
	// would leave it in a state of rod's making (POSIX).
	Terminal();
	~Terminal();
	Terminal(const Terminal &) = delete;
	Terminal &operator=(const Terminal &) = delete;

	// A Windows-1251 text as standard output should get it: on a POSIX
	// terminal in the user's character set; byte for byte as stored for
	// files, pipes and Windows consoles.
	std::string text(std::string_view cp1251) const;

	// What writes to a Windows console that standard output is, in
	// place of the C runtime; null elsewhere.
	ConsoleWriter console() const;

	// The question whose answer is being read, shown again when the
	// person brings rod back after Ctrl-Z (the terminal dropped what was
	// typed); null once the answers are in.
	static void asking(const std::string *question);

	// Holds the program, once the answer is shown, until a key is
	// pressed, as Windows' "pause" does; only where a person is at the
	// console, with both standard input and output on it.
	void wait_for_key(Output &out) const;

private:
	bool interactive_ = false;	// standard input and output are the console
	std::string codeset_;	// empty: Windows-1251 goes out unchanged
};

#ifndef _WIN32
// The character set that a terminal of a user with these environment
// values (null where unset) shows: the user's locale's, else the one its
// name gives; UTF-8 where neither is one iconv can write and a terminal
// can show.
std::string terminal_codeset(const char *lc_all, const char *lc_ctype,
    const char *lang);

// Whether codeset is Windows-1251 under one of its names, which needs
// the stored bytes unconverted.
bool is_cp1251(const std::string &codeset);

// cp1251 in codeset by iconv; unchanged where iconv cannot convert it.
std::string from_cp1251(std::string_view cp1251, const std::string &codeset);
#else
// cp1251 as a Windows console takes it: UTF-16, each line end CR LF, as
// the C runtime's text mode would have made it.
std::wstring console_text(std::string_view cp1251);

// Writes cp1251 to the console that standard output is; false, with
// errno set, where it cannot.
bool write_console(std::string_view cp1251);
#endif

#endif
