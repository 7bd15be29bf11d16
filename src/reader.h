// SPDX-License-Identifier: MIT
#ifndef ROD_READER_H
#define ROD_READER_H

#include <cstdio>

// The bytes a Reader reads.
class ByteSource {
public:
	// From get(): the question was asked again, and its answer begins
	// afresh.
	static constexpr int asked_again = -2;

	// The next byte, or EOF at the end of the input (errno 0) or on a
	// failure (errno set), or asked_again.
	virtual int get() = 0;
	// c, the last byte that get() gave, is read again next.
	virtual void unget(int c) = 0;

protected:
	~ByteSource() = default;
};

// A C stream's bytes, with one byte of pushback, which the source keeps
// itself: nothing but rod reads the stream, and every start is spared the
// lookup of ungetc.
class StreamSource final : public ByteSource {
public:
	explicit StreamSource(std::FILE *in) : in_(in) {}
	int get() override;
	void unget(int c) override;

private:
	std::FILE *in_;
	int held_ = EOF;	// the byte given back, if any
};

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
//    nothing and fails;
//  - where the question is asked again (a person's terminal, after Ctrl-Z),
//    what was taken of its answer is dropped and the answer read afresh.
class Reader {
public:
	explicit Reader(std::FILE *in) : stream_(in), in_(&stream_) {}
	explicit Reader(ByteSource &in) : stream_(nullptr), in_(&in) {}
	Reader(const Reader &) = delete;
	Reader &operator=(const Reader &) = delete;

	void read(double &length);

	bool good() const { return !failed_ && !ended_; }
	bool failed() const { return failed_; }
	bool ended() const { return ended_; }
	// The errno of the failure that ended the input, or 0.
	int error() const { return error_; }

private:
	class Number;

	bool take(double &length);
	bool gather(int c, Number &number);
	void store(Number &number, double &length);
	int next();

	StreamSource stream_;
	ByteSource *in_;
	bool failed_ = false;
	bool ended_ = false;
	int error_ = 0;
};

#endif
