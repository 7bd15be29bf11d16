// SPDX-License-Identifier: MIT
#include "reader.h"

#include <utility>

#include <cerrno>
#include <cfloat>
#include <cmath>

#include "nearest_double.h"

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

// The number as it is read: the significant digits, at most kept_digits
// of them, and a power of ten, so that memory stays bounded however many
// digits come.  Digits past the kept ones count only for whether any of
// them is not zero; one non-zero digit then stands in for all of them.
// That rounds as the whole number would: a point halfway between two
// doubles, like a double itself, has at most 767 significant digits, so
// it cannot lie strictly between the kept digits and the kept digits with
// one more unit in their last place, where both the whole number and the
// stand-in lie.
class Reader::Number {
public:
	static constexpr int kept_digits = 800;

	void negate() { negative_ = true; }
	void start_exponent() { exponent_mark_ = true; }
	bool in_exponent() const { return exponent_mark_; }
	void negate_exponent() { exponent_negative_ = true; }

	void add_digit(int digit, bool after_point)
	{
		mantissa_ = true;
		if (count_ == 0 && digit == 0) {
			if (after_point)
				scale_ = saturated(scale_ - 1);
		} else if (count_ < kept_digits) {
			digits_[count_++] = static_cast<char>('0' + digit);
			if (after_point)
				scale_ = saturated(scale_ - 1);
		} else {
			dropped_ = dropped_ || digit != 0;
			if (!after_point)
				scale_ = saturated(scale_ + 1);
		}
	}

	void add_exponent_digit(int digit)
	{
		exponent_digits_ = true;
		exponent_ = exponent_ > bound / 10 ? bound : exponent_ * 10 + digit;
	}

	bool has_mantissa() const { return mantissa_; }
	// "-", ".", "1e" and "1e+" begin a number but do not make one.
	bool complete() const
	{
		return mantissa_ && (!exponent_mark_ || exponent_digits_);
	}

	// The nearest double; +-inf past the largest one.
	double nearest()
	{
		if (count_ == 0)
			return negative_ ? -0.0 : 0.0;
		long long power = scale_ + (exponent_negative_ ? -exponent_ : exponent_);
		int count = count_;
		if (dropped_) {
			digits_[count++] = '1';
			power--;
		}
		// Past 10^+-limit, with at most 801 digits, the number is far
		// beyond the double range either way, and the power then fits
		// the conversion's int.
		constexpr long long limit = 100000;
		if (power > limit)
			power = limit;
		if (power < -limit)
			power = -limit;
		return nearest_double(negative_, digits_, static_cast<std::size_t>(count),
		    static_cast<int>(power));
	}

private:
	// No count of digits reaches it, but an exponent may, and neither
	// may wrap round.
	static constexpr long long bound = 1000000000000000000LL;

	static long long saturated(long long n)
	{
		return n > bound ? bound : n < -bound ? -bound : n;
	}

	char digits_[kept_digits + 1];	// the stand-in may follow them
	int count_ = 0;
	long long scale_ = 0;	// the power of ten of the last kept digit
	bool dropped_ = false;
	bool mantissa_ = false;
	bool negative_ = false;
	bool exponent_mark_ = false;
	long long exponent_ = 0;
	bool exponent_negative_ = false;
	bool exponent_digits_ = false;
};

int StreamSource::get()
{
	errno = 0;
	if (held_ != EOF)
		return std::exchange(held_, EOF);
	const int c = std::getc(in_);
	if (c == EOF && !std::ferror(in_))
		errno = 0;
	else if (c == EOF && errno == 0)
		errno = EIO;
	return c;
}

void StreamSource::unget(int c)
{
	held_ = c;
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
	if (c == ByteSource::asked_again)
		return false;
	if (c == EOF) {
		failed_ = true;
		return true;
	}
	Number number;
	if (!gather(c, number))
		return false;
	store(number, length);
	return true;
}

// The bytes of a number from c on, up to the first that cannot continue
// it, which stays unread; false where the question was asked again.
bool Reader::gather(int c, Number &number)
{
	bool point = false;
	if (c == '+' || c == '-') {
		if (c == '-')
			number.negate();
		c = next();
	}
	for (;;) {
		if (c == ByteSource::asked_again)
			return false;
		if (is_digit(c) && !number.in_exponent()) {
			number.add_digit(c - '0', point);
		} else if (is_digit(c)) {
			number.add_exponent_digit(c - '0');
		} else if (c == '.' && !point && !number.in_exponent()) {
			point = true;
		} else if ((c == 'e' || c == 'E') && number.has_mantissa()
		    && !number.in_exponent()) {
			number.start_exponent();
			c = next();
			if (c != '+' && c != '-')
				continue;	// c may be the exponent's first digit
			if (c == '-')
				number.negate_exponent();
		} else {
			break;
		}
		c = next();
	}
	// Only the byte that ended the number goes back; one byte of
	// pushback is all a stream promises.
	if (c != EOF)
		in_->unget(c);
	return true;
}

// An unfinished number stores 0 and one beyond the double range the
// largest double; either fails the input.
void Reader::store(Number &number, double &length)
{
	if (!number.complete()) {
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
