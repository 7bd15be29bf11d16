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

int Reader::next()
{
	errno = 0;
	const int c = std::getc(in_);
	if (c == EOF) {
		ended_ = true;
		if (std::ferror(in_) && error_ == 0)
			error_ = errno != 0 ? errno : EIO;
	}
	return c;
}

void Reader::read(double &length)
{
	if (!good()) {
		failed_ = true;
		return;
	}
	int c;
	do
		c = next();
	while (is_space(c));
	if (c == EOF) {
		failed_ = true;
		return;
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
		std::ungetc(c, in_);

	if (!mantissa || (exponent && !exponent_digits)) {
		length = 0;
		failed_ = true;
		return;
	}
	const double v = number.nearest();
	if (std::isinf(v)) {
		length = std::copysign(DBL_MAX, v);
		failed_ = true;
		return;
	}
	length = v;
}
