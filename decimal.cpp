// SPDX-License-Identifier: MIT
#include "decimal.h"

#include <cstdint>
#include <cstring>

// The exact conversion is the "simple decimal conversion": the digits are
// multiplied or divided by powers of two, exactly, in decimal, until the
// number is in [0.5, 1); then 53 more doublings bring the significand's
// bits in front of the point, and the digits after it decide the rounding.
// It is slow only next to the shortcut in nearest(), which covers what a
// person types.

namespace {

using Digits = Decimal::Digits;

// Neither shift below can overflow 64 bits: 9 << 60 and a carry fit.
constexpr unsigned max_shift = 60;

// Zeros at the end say nothing; a number without digits is 0 at point 0.
void trim(Digits &a)
{
	while (a.count > 0 && a.digit[a.count - 1] == 0)
		a.count--;
	if (a.count == 0)
		a.point = 0;
}

// a * 2^k, exactly, but for digits past the kept ones (dropped notes
// whether any was non-zero).  Each digit, from the last up, is shifted and
// added to the carry; the digit written is the sum's last decimal digit,
// and the rest carries on.  What carries out of the first digit becomes
// new leading digits, each of which moves the point one place right.
void left_shift(Digits &a, unsigned k)
{
	// 2^60 < 10^19: at most 19 new digits in front.
	unsigned char out[Decimal::kept_digits + 19];
	int first = sizeof out;
	std::uint64_t carry = 0;
	for (int i = a.count - 1; i >= 0; i--) {
		carry += static_cast<std::uint64_t>(a.digit[i]) << k;
		const std::uint64_t rest = carry / 10;
		out[--first] = static_cast<unsigned char>(carry - 10 * rest);
		carry = rest;
	}
	for (; carry > 0; carry /= 10)
		out[--first] = static_cast<unsigned char>(carry % 10);

	int count = static_cast<int>(sizeof out) - first;
	a.point += count - a.count;
	if (count > Decimal::kept_digits) {
		for (int i = Decimal::kept_digits; i < count; i++)
			if (out[first + i] != 0)
				a.dropped = true;
		count = Decimal::kept_digits;
	}
	std::memcpy(a.digit, out + first, static_cast<std::size_t>(count));
	a.count = count;
	trim(a);
}

// a / 2^k, exactly, but for digits past the kept ones, by long division
// from the first digit down.  Digits are brought into the remainder until
// it reaches 2^k, so the quotient's first digit is not 0 (digits past the
// end are zeros); each one brought in before that moves the point one place
// left.  Then each quotient digit is the remainder's top (remainder >> k,
// below 10), the rest stays, and the next digit comes down; once the
// digits are used up, zeros come down until nothing remains, so the
// quotient is exact, kept to kept_digits.
void right_shift(Digits &a, unsigned k)
{
	int read = 0, written = 0;
	std::uint64_t remainder = 0;
	for (; (remainder >> k) == 0; read++) {
		if (read >= a.count) {
			if (remainder == 0) {
				a.count = 0;
				return;
			}
			while ((remainder >> k) == 0) {
				remainder *= 10;
				read++;
			}
			break;
		}
		remainder = remainder * 10 + a.digit[read];
	}
	a.point -= read - 1;

	const std::uint64_t mask = (std::uint64_t(1) << k) - 1;
	for (; read < a.count; read++) {
		a.digit[written++] = static_cast<unsigned char>(remainder >> k);
		remainder &= mask;
		remainder = remainder * 10 + a.digit[read];
	}
	for (; remainder > 0; remainder *= 10) {
		auto digit = static_cast<unsigned char>(remainder >> k);
		remainder &= mask;
		if (written < Decimal::kept_digits)
			a.digit[written++] = digit;
		else if (digit != 0)
			a.dropped = true;
	}
	a.count = written;
	trim(a);
}

// a * 2^k for k of either sign, in steps that fit the shifts.
void shift(Digits &a, int k)
{
	if (a.count == 0)
		return;
	const int most = static_cast<int>(max_shift);
	if (k > 0) {
		for (; k > most; k -= most)
			left_shift(a, max_shift);
		left_shift(a, static_cast<unsigned>(k));
	} else {
		for (; k < -most; k += most)
			right_shift(a, max_shift);
		if (k < 0)
			right_shift(a, static_cast<unsigned>(-k));
	}
}

// Whether a, cut after its first count digits, rounds up: above half, or
// exactly half with an odd last digit kept.  (a has no trailing zeros, so
// a 5 that is its last digit, with nothing dropped, is exactly half.)
bool rounds_up(const Digits &a, long long count)
{
	if (count < 0 || count >= a.count)
		return false;
	const auto i = static_cast<int>(count);
	if (a.digit[i] == 5 && i + 1 == a.count)
		return a.dropped || (i > 0 && a.digit[i - 1] % 2 != 0);
	return a.digit[i] >= 5;
}

// The integer part of a, rounded to nearest, ties to even.
std::uint64_t rounded_integer(const Digits &a)
{
	std::uint64_t n = 0;
	int i = 0;
	for (; i < a.point && i < a.count; i++)
		n = n * 10 + a.digit[i];
	for (; i < a.point; i++)
		n *= 10;
	return rounds_up(a, a.point) ? n + 1 : n;
}

constexpr int mantissa_bits = 52;
constexpr int min_exponent = -1022;	// of a normal double, for [1, 2)
constexpr int max_exponent = 1023;

// The bits of |a| rounded to a double; a is non-zero, within 10^-330 and
// 10^310, and is used up.
std::uint64_t double_bits(Digits &a)
{
	constexpr std::uint64_t inf = std::uint64_t(0x7ff) << mantissa_bits;
	// steps[n], for n from 1, is the largest k with 2^k <= 10^n (27 for
	// n of 9 or more, whose 2^27 < 10^9 is a step that fits a shift).  a
	// lies in [10^(point-1), 10^point): halving it steps[point] times
	// leaves it at 0.1 or more, and doubling a number below 10^point
	// (point < 0) steps[-point] times leaves it below 1.  At point 0 the
	// second loop doubles only what is below 0.5, once (steps[0]).  So
	// the first loop ends with a below 1 and the second with a in
	// [0.5, 1), each step losing nothing.
	static const int steps[] = { 1, 3, 6, 9, 13, 16, 19, 23, 26 };

	int exp = 0;
	while (a.point > 0) {
		int n = a.point >= 9 ? 27 : steps[a.point];
		shift(a, -n);
		exp += n;
	}
	while (a.point < 0 || (a.point == 0 && a.digit[0] < 5)) {
		int n = -a.point >= 9 ? 27 : steps[-a.point];
		shift(a, n);
		exp -= n;
	}
	// a is in [0.5, 1); a double's significand is in [1, 2).
	exp--;

	// Below the normal range the significand loses bits instead.
	if (exp < min_exponent) {
		shift(a, -(min_exponent - exp));
		exp = min_exponent;
	}
	if (exp > max_exponent)
		return inf;

	shift(a, 1 + mantissa_bits);
	std::uint64_t mant = rounded_integer(a);
	if (mant == std::uint64_t(2) << mantissa_bits) {
		mant >>= 1;
		if (++exp > max_exponent)
			return inf;
	}
	const std::uint64_t hidden = std::uint64_t(1) << mantissa_bits;
	const std::uint64_t biased = (mant & hidden) == 0 ? 0 : exp + max_exponent;
	return (mant & (hidden - 1)) | biased << mantissa_bits;
}

} // namespace

void Decimal::add_digit(int digit, bool after_point)
{
	Digits &m = mantissa_;
	if (m.count == 0 && digit == 0) {
		if (after_point)
			m.point--;
		return;
	}
	if (m.count < kept_digits)
		m.digit[m.count++] = static_cast<unsigned char>(digit);
	else if (digit != 0)
		m.dropped = true;
	if (!after_point)
		m.point++;
}

void Decimal::add_exponent_digit(int digit)
{
	// Far beyond any exponent that leaves a non-zero finite double, yet
	// far from overflowing once the digits' own point is added.
	if (exponent_ < 100000000000000000LL)
		exponent_ = exponent_ * 10 + digit;
}

double Decimal::nearest() const
{
	// Only the digits in use are copied.
	Digits a;
	std::memcpy(a.digit, mantissa_.digit, static_cast<std::size_t>(mantissa_.count));
	a.count = mantissa_.count;
	a.point = mantissa_.point + (exponent_negative_ ? -exponent_ : exponent_);
	a.dropped = mantissa_.dropped;
	trim(a);

	std::uint64_t bits;
	if (a.count == 0 || a.point < -330) {
		bits = 0;
	} else if (a.point > 310) {
		bits = std::uint64_t(0x7ff) << mantissa_bits;
	} else if (!a.dropped && a.count <= 15 && a.point - a.count >= -22
	    && a.point - a.count <= 22) {
		// Up to 15 digits are an exact double, and so is 10^e up to
		// 10^22: one correctly rounded multiplication or division.
		static const double powers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
			1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
			1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
		std::uint64_t w = 0;
		for (int i = 0; i < a.count; i++)
			w = w * 10 + a.digit[i];
		const int e = static_cast<int>(a.point - a.count);
		double v = e >= 0 ? static_cast<double>(w) * powers[e]
				  : static_cast<double>(w) / powers[-e];
		return negative_ ? -v : v;
	} else {
		bits = double_bits(a);
	}
	if (negative_)
		bits |= std::uint64_t(1) << 63;
	double v;
	std::memcpy(&v, &bits, sizeof v);
	return v;
}
