// SPDX-License-Identifier: MIT
#include "decimal.h"

#include <cstdint>
#include <cstring>

// The exact conversion is the "simple decimal conversion": the digits are
// scaled by powers of two, exactly, until they hold the 53 bits of the
// double and whatever decides their rounding.  It is slow only next to
// the shortcut in nearest(), which covers what a person types.

namespace {

struct Digits {
	unsigned char d[Decimal::kept_digits];
	int nd;		// digits in use
	int dp;		// value = 0.d[0]d[1]... * 10^dp
	bool trunc;	// non-zero digits were dropped past d[nd - 1]
};

constexpr unsigned max_shift = 60;	// 9 << 60 and a carry fit 64 bits

void trim(Digits &a)
{
	while (a.nd > 0 && a.d[a.nd - 1] == 0)
		a.nd--;
	if (a.nd == 0)
		a.dp = 0;
}

// a * 2^k, working from the last digit up.
void left_shift(Digits &a, unsigned k)
{
	// 2^60 < 10^19: at most 19 new digits in front.
	unsigned char out[Decimal::kept_digits + 19];
	int w = sizeof out;
	std::uint64_t n = 0;
	for (int r = a.nd - 1; r >= 0; r--) {
		n += static_cast<std::uint64_t>(a.d[r]) << k;
		std::uint64_t q = n / 10;
		out[--w] = static_cast<unsigned char>(n - 10 * q);
		n = q;
	}
	for (; n > 0; n /= 10)
		out[--w] = static_cast<unsigned char>(n % 10);

	int len = static_cast<int>(sizeof out) - w;
	a.dp += len - a.nd;
	if (len > Decimal::kept_digits) {
		for (int i = Decimal::kept_digits; i < len; i++)
			if (out[w + i] != 0)
				a.trunc = true;
		len = Decimal::kept_digits;
	}
	std::memcpy(a.d, out + w, static_cast<std::size_t>(len));
	a.nd = len;
	trim(a);
}

// a / 2^k, by long division from the first digit down.
void right_shift(Digits &a, unsigned k)
{
	int r = 0, w = 0;
	std::uint64_t n = 0;
	for (; (n >> k) == 0; r++) {
		if (r >= a.nd) {
			if (n == 0) {
				a.nd = 0;
				return;
			}
			while ((n >> k) == 0) {
				n *= 10;
				r++;
			}
			break;
		}
		n = n * 10 + a.d[r];
	}
	a.dp -= r - 1;

	const std::uint64_t mask = (std::uint64_t(1) << k) - 1;
	for (; r < a.nd; r++) {
		a.d[w++] = static_cast<unsigned char>(n >> k);
		n &= mask;
		n = n * 10 + a.d[r];
	}
	for (; n > 0; n *= 10) {
		auto digit = static_cast<unsigned char>(n >> k);
		n &= mask;
		if (w < Decimal::kept_digits)
			a.d[w++] = digit;
		else if (digit != 0)
			a.trunc = true;
	}
	a.nd = w;
	trim(a);
}

void shift(Digits &a, int k)
{
	if (a.nd == 0)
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

// Whether a, cut after its first nd digits, rounds up: above half, or
// exactly half with an odd last digit kept.
bool rounds_up(const Digits &a, int nd)
{
	if (nd < 0 || nd >= a.nd)
		return false;
	if (a.d[nd] == 5 && nd + 1 == a.nd)
		return a.trunc || (nd > 0 && a.d[nd - 1] % 2 != 0);
	return a.d[nd] >= 5;
}

std::uint64_t rounded_integer(const Digits &a)
{
	std::uint64_t n = 0;
	int i = 0;
	for (; i < a.dp && i < a.nd; i++)
		n = n * 10 + a.d[i];
	for (; i < a.dp; i++)
		n *= 10;
	return rounds_up(a, a.dp) ? n + 1 : n;
}

constexpr int mantissa_bits = 52;
constexpr int min_exponent = -1022;	// of a normal double, for [1, 2)
constexpr int max_exponent = 1023;

// The bits of |a| rounded to a double; a is non-zero, within 10^-330 and
// 10^310, and is used up.
std::uint64_t double_bits(Digits &a)
{
	constexpr std::uint64_t inf = std::uint64_t(0x7ff) << mantissa_bits;
	// Binary exponents that take 10^n, n < 9, below 1, keeping a >= 0.5.
	static const int steps[] = { 1, 3, 6, 9, 13, 16, 19, 23, 26 };

	int exp = 0;
	while (a.dp > 0) {
		int n = a.dp >= 9 ? 27 : steps[a.dp];
		shift(a, -n);
		exp += n;
	}
	while (a.dp < 0 || (a.dp == 0 && a.d[0] < 5)) {
		int n = -a.dp >= 9 ? 27 : steps[-a.dp];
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
	if (count_ == 0 && digit == 0) {
		if (after_point)
			point_--;
		return;
	}
	if (count_ < kept_digits)
		digits_[count_++] = static_cast<unsigned char>(digit);
	else if (digit != 0)
		dropped_ = true;
	if (!after_point)
		point_++;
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
	int nd = count_;
	while (nd > 0 && digits_[nd - 1] == 0)
		nd--;
	const long long dp = point_ + (exponent_negative_ ? -exponent_ : exponent_);

	std::uint64_t bits;
	if (nd == 0 || dp < -330) {
		bits = 0;
	} else if (dp > 310) {
		bits = std::uint64_t(0x7ff) << mantissa_bits;
	} else if (!dropped_ && nd <= 15 && dp - nd >= -22 && dp - nd <= 22) {
		// Up to 15 digits are an exact double, and so is 10^e up to
		// 10^22: one correctly rounded multiplication or division.
		static const double powers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5,
			1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
			1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
		std::uint64_t w = 0;
		for (int i = 0; i < nd; i++)
			w = w * 10 + digits_[i];
		const int e = static_cast<int>(dp - nd);
		double v = e >= 0 ? static_cast<double>(w) * powers[e]
				  : static_cast<double>(w) / powers[-e];
		return negative_ ? -v : v;
	} else {
		Digits a;
		std::memcpy(a.d, digits_, static_cast<std::size_t>(nd));
		a.nd = nd;
		a.dp = static_cast<int>(dp);
		a.trunc = dropped_;
		bits = double_bits(a);
	}
	if (negative_)
		bits |= std::uint64_t(1) << 63;
	double v;
	std::memcpy(&v, &bits, sizeof v);
	return v;
}
