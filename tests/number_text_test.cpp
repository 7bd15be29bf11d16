// SPDX-License-Identifier: MIT
#include "number_text.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Checks exponent_digits and number_text, first against tables of hand-picked cases, then against
// the C library. For the second part agree() formats a value with two and with three exponent
// digits and compares each text with oracle(), which rewrites snprintf's output into the expected
// form. The tests after it only choose values: random bits, subnormals, rounding boundaries and
// plain numbers.
TEST(ExponentDigits, FirstCharacterOfTheVariableDecides)
{
	// Only the first character counts, and no blank or sign is skipped: "29" gives 2 like "2",
	// while " 2" and "-1" give 3 like an unset variable.
	const struct {
		const char *value;
		int digits;
	} cases[] = {
		{ nullptr, 3 }, { "", 3 }, { "0", 2 }, { "1", 2 }, { "2", 2 },
		{ "3", 3 }, { "9", 3 }, { "29", 2 }, { "2x", 2 }, { "x", 3 },
		{ " 2", 3 }, { "-1", 3 },
	};
	for (auto &c : cases)
		EXPECT_EQ(exponent_digits(c.value), c.digits)
		    << (c.value ? c.value : "(unset)");
}

struct Rule {
	double v;
	// The least number of exponent digits, not an exact width: 1e100 with 2 still needs all three.
	int digits;
	const char *text;
	const char *why;
};

const double inf = std::numeric_limits<double>::infinity();

// The two rows around 9.999995e-5 are neighbouring doubles, one last bit apart, so they are given
// as bits.
const Rule rules[] = {
	{ 999.9197916666667, 3, "999.92", "trailing zero of 999.920 dropped" },
	{ 1332.795061728395, 3, "1332.8", "rounded up into fewer digits" },
	{ 100000, 3, "100000", "largest power of ten in fixed notation" },
	{ 999999.4, 3, "999999", "six digits, still fixed" },
	{ 999998.5, 3, "999998", "exact tie rounds to the even digit" },
	{ 999999.5, 3, "1e+006", "exact tie rounds up to 1e6: exponent form" },
	{ 1e6, 3, "1e+006", "exponent 6 is exponent form" },
	{ 1e6, 2, "1e+06", "two digits asked for" },
	{ 0.0001, 3, "0.0001", "exponent -4 is still fixed" },
	{ from_bits(0x3f1a36e20f35445d), 3, "9.99999e-005", "just below 9.999995e-5" },
	{ from_bits(0x3f1a36e20f35445e), 3, "0.0001", "just above 9.999995e-5: rounds into fixed" },
	{ 1e-5, 3, "1e-005", "exponent -5 is exponent form" },
	{ 1.9997000000001e-06, 3, "1.9997e-006", "trailing zeros dropped in exponent form" },
	{ 1.9997000000001e-06, 2, "1.9997e-06", "" },
	{ 1.00002099950e11, 3, "1.00002e+011", "" },
	{ 1e100, 3, "1e+100", "three digits needed anyway" },
	{ 1e100, 2, "1e+100", "two asked for, three needed" },
	{ 1.7976931348623157e308, 3, "1.79769e+308", "largest double" },
	{ 4.9406564584124654e-324, 3, "4.94066e-324", "smallest subnormal" },
	{ -1000.1114583333333, 3, "-1000.11", "negative" },
	{ -1.5e-7, 2, "-1.5e-07", "negative, exponent form" },
	{ 0.5, 3, "0.5", "" },
	{ 0.0, 3, "0", "" },
	{ -0.0, 3, "-0", "negative zero keeps its sign" },
	{ inf, 3, "inf", "" },
	{ -inf, 3, "-inf", "" },
	{ std::numeric_limits<double>::quiet_NaN(), 3, "nan", "" },
	{ -std::numeric_limits<double>::quiet_NaN(), 3, "nan", "x86's default NaN is negative" },
	{ from_bits(0x7ff0000000000001), 3, "nan", "signalling NaN" },
};

TEST(NumberTextRules, TableOfForms)
{
	for (const Rule &r : rules)
		EXPECT_EQ(number_text(r.v, r.digits), r.text) << r.why;
}

// The C library's %.6g, with what differs on purpose taken out: every
// exponent written with exactly `digits` digits at the least (glibc writes
// two, MinGW three) and NaN unsigned.  glibc and MinGW's own printf round
// correctly, so the digits themselves must agree.
std::string oracle(double v, int digits)
{
	// Must come before the formatting, since printf may write a NaN with a sign.
	if (std::isnan(v))
		return "nan";
	char buf[64];
	std::snprintf(buf, sizeof buf, "%.6g", v);
	std::string s = buf;
	auto e = s.find('e');
	// Fixed notation and "inf" have no 'e' and need no change.
	if (e == std::string::npos)
		return s;
	// Skips the 'e' and the sign. For "1e+006" and two digits, "006" is stripped to "6", padded to
	// "06" and joined to "1e+" again.
	std::string exp = s.substr(e + 2);
	exp.erase(0, exp.find_first_not_of('0'));
	// The test also keeps the unsigned subtraction below from wrapping when the exponent is
	// already longer than asked.
	if (exp.size() < static_cast<std::size_t>(digits))
		exp.insert(0, digits - exp.size(), '0');
	return s.substr(0, e + 2) + exp;
}

// A failed ASSERT leaves only this function, so the caller's loop goes on with its next value.
void agree(double v)
{
	for (int digits : { 2, 3 })
		ASSERT_EQ(number_text(v, digits), oracle(v, digits))
		    << std::hexfloat << v;
}

TEST(NumberTextOracle, RandomBitPatterns)
{
	// The fixed seed makes each run test the same values. Random bits spread over all exponents,
	// and about 1 in 2048 is a NaN.
	std::mt19937_64 gen(20261221);
	for (int i = 0; i < 200000; i++)
		agree(from_bits(gen()));
}

TEST(NumberTextOracle, Subnormals)
{
	std::mt19937_64 gen(4);
	// The mask keeps the sign and the 52 fraction bits and clears the exponent.
	for (int i = 0; i < 20000; i++)
		agree(from_bits(gen() & 0x800fffffffffffff));
	for (std::uint64_t u = 1; u < 64; u++)
		agree(from_bits(u));
}

// Around every power of ten and every 9.999995 * 10^k, where the sixth
// digit carries into a new decade and where fixed turns into exponent form.
TEST(NumberTextOracle, EitherSideOfRoundingBoundaries)
{
	char text[32];
	// The ends go past the range of a double on purpose: 1e-324 reads as 0 and 5e308 as infinity.
	for (int k = -324; k <= 308; k++) {
		for (const char *mantissa : { "1", "9.999995", "9.999985", "5" }) {
			std::snprintf(text, sizeof text, "%se%d", mantissa, k);
			double d = std::strtod(text, nullptr);
			// Together the steps cover d, its neighbour towards zero and the next two doubles
			// above it.
			for (int step = 0; step < 3; step++) {
				agree(d);
				agree(-d);
				agree(std::nextafter(d, 0.0));
				d = std::nextafter(d, inf);
			}
		}
	}
}

TEST(NumberTextOracle, SmallIntegersAndHalves)
{
	// Halves with six integer digits are exact ties: -199999.5 must round to the even -200000.
	for (int i = -200000; i <= 1200000; i += 7) {
		agree(i);
		agree(i + 0.5);
	}
}

} // namespace
