// SPDX-License-Identifier: MIT
#ifndef ROD_TERMINAL_H
#define ROD_TERMINAL_H

#include <memory>
#include <string>
#include <string_view>

#include "output.h"
#include "reader.h"

// The console a person may be sitting at, behind standard input and
// output.  What differs between POSIX and Windows lives behind this.
class Terminal {
public:
	// Where a person is at a POSIX terminal, also takes the signals that
	// would leave it in a state of rod's making.
	Terminal();
	~Terminal();
	Terminal(const Terminal &) = delete;
	Terminal &operator=(const Terminal &) = delete;

	// A Windows-1251 text as standard output should get it: on a POSIX
	// terminal in the user's character set; byte for byte as stored for
	// files, pipes and Windows consoles.
	std::string for_output(std::string_view cp1251) const;

	// The writer for a Windows console that standard output is, in place
	// of the C runtime; null elsewhere.
	ConsoleWriter console_writer() const;

	// Where the answers come from: where a person is at a POSIX terminal,
	// the terminal itself, whose waits see Ctrl-Z and fg and ask the
	// question again on out; otherwise standard input's C stream.
	ByteSource &input(Output &out);

	// Called just before question is written, which is then the one to
	// ask again until the next.
	void asking(const std::string &question);

	// Holds the program, once the answer is shown, until a key is
	// pressed, as Windows' "pause" does; only where a person is at the
	// console, with both standard input and output on it.  result is the
	// line being waited over, shown again where Ctrl-Z may have lost it.
	void wait_for_key(Output &out, const std::string &result);

private:
	// A person at the console, where one is: on POSIX, what the terminal
	// needs kept between reads and waits; on Windows, only that one is.
	struct Interactive;
	std::unique_ptr<Interactive> interactive_;
	std::string codeset_;	// empty: Windows-1251 goes out unchanged
	StreamSource stream_;
};

#endif
