// SPDX-License-Identifier: MIT
#ifndef ROD_OUTPUT_H
#define ROD_OUTPUT_H

#include <cstdio>
#include <string_view>

// Writes a text to a console by means of the platform's own; false, with
// errno set, where it cannot.
using ConsoleWriter = bool (*)(std::string_view text);

// The program's output, through the C library's stream (on Windows in
// text mode, which makes each line end CR LF), or, at a Windows console,
// through the console writer.  A write error does not stop the dialogue:
// the first one is kept and reported once, at the end.
class Output {
public:
	explicit Output(std::FILE *out, ConsoleWriter console = nullptr)
	    : out_(out), console_(console) {}

	void write(std::string_view text);
	void flush();

	// The errno of the first write that failed, or 0.
	int error() const { return error_; }

	// Flushes and closes, and gives the errno of the first write that
	// failed, or 0.
	int close();

private:
	void check(bool ok);

	std::FILE *out_;
	ConsoleWriter console_;
	int error_ = 0;
};

#endif
