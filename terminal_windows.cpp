// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <cstdlib>

#include <windows.h>

namespace {

// A console handle, not a file, a pipe or NUL (which _isatty takes for a
// console too).
bool is_console(DWORD which)
{
	DWORD mode;
	return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

// The program selected the Russian locale, so the C runtime converts the
// Windows-1251 text for the console's own code page; cmd.exe's "pause"
// says what it waits for in the user's language.
Terminal::Terminal() = default;

std::string Terminal::text(std::string_view cp1251) const
{
	return std::string(cp1251);
}

// Only a person at the console is held.  A program that reads rod's
// output from a pipe, or a file that takes it, gets the answer and the end
// of it at once, and no pause text in another code page after it.
void Terminal::wait_for_key(Output &out) const
{
	if (!is_console(STD_INPUT_HANDLE) || !is_console(STD_OUTPUT_HANDLE))
		return;
	out.flush();
	std::system("pause");
}
