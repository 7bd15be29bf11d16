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

	// The magnitude, as both the gathering and the conversion hold it:
	// 0.digit[0]digit[1]... * 10^point, with no leading zero.
	struct Digits {
		unsigned char digit[kept_digits];	// values 0-9
		int count = 0;		// of digit[] in use
		long long point = 0;
		bool dropped = false;	// a non-zero digit past digit[count - 1]
	};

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
	Digits mantissa_;	// its point before the exponent is applied
	bool negative_ = false;
	long long exponent_ = 0;
	bool exponent_negative_ = false;
};

#endif
