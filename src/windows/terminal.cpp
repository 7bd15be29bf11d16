// SPDX-License-Identifier: MIT
// A person at a Windows console: the text rod writes there itself, and
// cmd's "pause".
#include "terminal.h"

#include <cstdlib>

#include <windows.h>

#include "windows/console.h"

namespace {

// A console handle, not a file, a pipe or NUL (which _isatty takes for a
// console too).
bool is_console(DWORD which)
{
	DWORD mode;
	return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

} // namespace

// A Windows console has no Ctrl-Z that stops a program, and so nothing to
// ask again: only whether a person is there.
struct Terminal::Interactive {
};

// Only a person at the console is held.  A program that reads rod's
// output from a pipe, or a file that takes it, gets the answer and the end
// of it at once, and no pause text in another code page after it.
Terminal::Terminal()
    : stream_(stdin)
{
	if (is_console(STD_INPUT_HANDLE) && is_console(STD_OUTPUT_HANDLE))
		interactive_ = std::make_unique<Interactive>();
}

Terminal::~Terminal() = default;

// Files and pipes get the stored bytes; the console gets them from
// write_console.
std::string Terminal::for_output(std::string_view cp1251) const
{
	return std::string(cp1251);
}

// Whether the C runtime converts its bytes for the console, and for which
// code page, depends on the Windows and the msvcrt.dll it runs on; rod
// writes there in UTF-16, which every console since XP shows, whatever
// its code page.
ConsoleWriter Terminal::console_writer() const
{
	return is_console(STD_OUTPUT_HANDLE) ? write_console : nullptr;
}

ByteSource &Terminal::input(Output &)
{
	return stream_;
}

void Terminal::asking(const std::string &)
{
}

// cmd.exe's "pause" says what it waits for in the user's language.
void Terminal::wait_for_key(Output &out, const std::string &)
{
	if (!interactive_)
		return;
	out.flush();
	std::system("pause");
}
