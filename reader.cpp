// SPDX-License-Identifier: MIT
#include "reader.h"

#include <cerrno>
#include <cfloat>
#include <cmath>

#include "decimal.h"

namespace {

bool is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

bool is_digit(int c)
{
	return c >= '0' && c <= '9';
}

} // namespace

int StreamSource::get()
{
	errno = 0;
	const int c = std::getc(in_);
	if (c == EOF && !std::ferror(in_))
		errno = 0;
	else if (c == EOF && errno == 0)
		errno = EIO;
	return c;
}

void StreamSource::unget(int c)
{
	std::ungetc(c, in_);
}

int Reader::next()
{
	const int c = in_->get();
	if (c == EOF) {
		ended_ = true;
		if (errno != 0 && error_ == 0)
			error_ = errno;
	}
	return c;
}

void Reader::read(double &length)
{
	if (!good()) {
		failed_ = true;
		return;
	}
	while (!take(length))
		;
}

// One answer; false where it was cut short by the question being asked
// again, with nothing stored.
bool Reader::take(double &length)
{
	int c;
	do
		c = next();
	while (is_space(c));
	if (c == ByteSource::again)
		return false;
	if (c == EOF) {
		failed_ = true;
		return true;
	}

	Decimal number;
	bool mantissa = false, point = false, exponent = false;
	bool exponent_digits = false;
	if (c == '+' || c == '-') {
		if (c == '-')
			number.set_negative();
		c = next();
	}
	for (;;) {
		if (c == ByteSource::again)
			return false;
		if (is_digit(c) && !exponent) {
			number.add_digit(c - '0', point);
			mantissa = true;
		} else if (is_digit(c)) {
			number.add_exponent_digit(c - '0');
			exponent_digits = true;
		} else if (c == '.' && !point && !exponent) {
			point = true;
		} else if ((c == 'e' || c == 'E') && mantissa && !exponent) {
			exponent = true;
			c = next();
			if (c != '+' && c != '-')
				continue;	// c may be the exponent's first digit
			if (c == '-')
				number.set_exponent_negative();
		} else {
			break;
		}
		c = next();
	}
	// Only the byte that ended the number goes back; one byte of
	// pushback is all a stream promises.
	if (c != EOF)
		in_->unget(c);

	if (!mantissa || (exponent && !exponent_digits)) {
		length = 0;
		failed_ = true;
		return true;
	}
	const double v = number.nearest();
	if (std::isinf(v)) {
		length = std::copysign(DBL_MAX, v);
		failed_ = true;
		return true;
	}
	length = v;
	return true;
}
