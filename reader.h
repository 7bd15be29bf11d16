// SPDX-License-Identifier: MIT
#ifndef ROD_READER_H
#define ROD_READER_H

#include <cstdio>

// Lengths read from a stream of bytes the way C++'s `in >> double` reads
// them in the classic locale, whatever library built the program and
// whatever C locale is selected:
//
//  - white space (space, \t, \n, \v, \f, \r) is skipped;
//  - then an optional sign, digits with at most one '.', and, after at
//    least one digit, an optional 'e' or 'E' with an optional sign and
//    digits; the first byte that cannot continue the number stays unread;
//  - text that begins no number stores 0 and fails the input; so does a
//    number left unfinished ("-", ".", "1e", "1e+"), whose bytes are taken;
//  - a number beyond the double range stores the largest double with its
//    sign and fails the input; one below it stores the nearest subnormal
//    or zero, and the input stays good;
//  - input that ends before a number fails and stores nothing;
//  - a byte that cannot be read (an error from the C library) ends the
//    input there, and the error is kept for error();
//  - once the input has failed or ended, a read stores nothing, takes
//    nothing and fails.
class Reader {
public:
	explicit Reader(std::FILE *in) : in_(in) {}

	void read(double &length);

	bool good() const { return !failed_ && !ended_; }
	bool failed() const { return failed_; }
	bool ended() const { return ended_; }
	// The errno of the failure that ended the input, or 0.
	int error() const { return error_; }

private:
	int next();

	std::FILE *in_;
	bool failed_ = false;
	bool ended_ = false;
	int error_ = 0;
};

#endif
