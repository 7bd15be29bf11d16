// SPDX-License-Identifier: MIT
#ifndef ROD_DECIMAL_H
#define ROD_DECIMAL_H

// A decimal number gathered one digit at a time, of any length, and the
// double nearest to it.  Memory stays bounded however many digits come:
// past the first 800 significant digits only whether any of the rest is
// non-zero is kept, which is all that rounding to a double can need (a
// point halfway between two doubles has at most 767 significant digits).
class Decimal {
public:
	static constexpr int kept_digits = 800;

	void set_negative() { negative_ = true; }
	void set_exponent_negative() { exponent_negative_ = true; }
	// A digit of the mantissa, and whether the decimal point came first.
	void add_digit(int digit, bool after_point);
	void add_exponent_digit(int digit);

	// Rounded to nearest, ties to even, as a correctly rounding strtod
	// does; +-inf past the largest double, +-0 or a subnormal below the
	// smallest normal one.
	double nearest() const;

private:
	unsigned char digits_[kept_digits];	// values 0-9, leading zeros dropped
	int count_ = 0;				// of digits_ in use
	long long point_ = 0;	// value = 0.d1d2... * 10^point_ * 10^exponent
	bool dropped_ = false;	// a non-zero digit past digits_ was seen
	bool negative_ = false;
	long long exponent_ = 0;
	bool exponent_negative_ = false;
};

#endif
