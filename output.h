// SPDX-License-Identifier: MIT
#ifndef ROD_OUTPUT_H
#define ROD_OUTPUT_H

#include <cstdio>
#include <string_view>

// The program's output, through the C library's stream (on Windows in
// text mode, which makes each line end CR LF and lets the C runtime
// convert for the console).  A write error does not stop the dialogue:
// the first one is kept and reported once, at the end.
class Output {
public:
	explicit Output(std::FILE *out) : out_(out) {}

	void write(std::string_view text);
	void flush();

	// Flushes and closes, and gives the errno of the first write that
	// failed, or 0.
	int close();

private:
	void check(bool ok);

	std::FILE *out_;
	int error_ = 0;
};

#endif
