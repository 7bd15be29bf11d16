// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <cstdlib>

// The program selected the Russian locale, so the C runtime converts the
// Windows-1251 text for the console's own code page; cmd.exe's "pause"
// says what it waits for in the user's language.
Terminal::Terminal() = default;

std::string Terminal::text(std::string_view cp1251) const
{
	return std::string(cp1251);
}

void Terminal::wait_for_key(Output &out) const
{
	out.flush();
	std::system("pause");
}
