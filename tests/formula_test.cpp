// SPDX-License-Identifier: MIT
#include "formula.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Checks formula_v against two constant tables, one of inputs with a result fixed to the last bit
// and one of inputs that must give NaN. The first test passes each result through bits() and
// compares integers; the second asks only std::isnan. The rows do not depend on each other, so
// their order is free.
struct Exact {
	double L, x;
	// Comparing integers tells +0 from -0, which == on doubles would not: a result of -0 has the
	// bits 0x8000000000000000 and fails a row that stores 0.
	std::uint64_t v;	// the bits of V
	const char *why;
};

// Exact bits, not a tolerance: a fused multiply-add, a reassociated
// product or x87's wider intermediates all move the last bits.
const Exact exact[] = {
	{ 1, 0.5, 0x408f3f5bbbbbbbbc, "the worked example, 999.9197916666667" },
	{ 2, 1, 0x408f3eb777777777, "same h as the example, twice the size" },
	{ 10, 3, 0x4082bde5bd2fff3d, "h = 0.3, no term exact" },
	{ 1000, 1, 0x3ffffec58823c0fd, "small h, leading term dominates" },
	{ 3, 2, 0x4094d32e24a96708, "h = 2/3 rounded" },
	{ 1, 2, 0x40af484444444444, "h above 1: denominators change sign" },
	{ 5, 5.5, 0x40a140bdc3fedc65, "h = 1.1, close to the pole" },
	{ 1, -0.5, 0xc08f40e444444444, "negative bend" },
	{ 0.001, 1, 0x42374896f2ee0010, "large V" },
	{ 1e9, 1, 0x3ec0c652b376d36b, "tiny h, V near 2e-6" },
	{ 1, 0, 0x0000000000000000, "no bend: +0" },
	{ -1, 0, 0x0000000000000000, "no bend on a negative rod: +0" },
	{ 1, -0.0, 0x0000000000000000, "negative zero bend: +0" },
	{ 1e-60, 1, 0x7ff0000000000000, "h^6 overflows a double (not an 80-bit register)" },
	{ 1e300, -1e-300, 0x0000000000000000, "M / L underflows to -0, summ is +0" },

	// Each changes its last bits when one product or sum is grouped
	// otherwise than the formula writes it (2*h*h, being exact in
	// binary, is the one grouping that no input tells apart).
	{ 1, 0.75, 0x40976edd8ea0ea0f, "E * S * x as E * (S * x); M / L + summ as one sum of five" },
	{ 25.890625, 219.328125, 0x410009c232b89d76, "A0: M/E * -2 * h^4 as M/E * (-2 * h^4)" },
	{ 820.046875, 881.921875, 0x40adfb3f44ab400a, "A0: M/E * h^3 as M/E * (h^3)" },
	{ 659.984375, 942.59375, 0x40ace27700783a99, "A0: M/E * 3 * h as M/E * (3 * h)" },
	{ 75.703125, 75.0625, 0x408bcf69b51c5762, "A0: (p - q) + r as p - (q - r)" },
	{ 89.375, 104.640625, 0x40a32830170bf67d, "A1: M/E * 3 * h as M/E * (3 * h)" },
	{ 1, 5.5, 0x40c67f557e77e77f, "A1: M/E * 2 * h^6 as M/E * (2 * h^6)" },
	{ 548.140625, 556.09375, 0x40bb1e4df0950843, "A1: (p + q) - r as p + (q - r)" },
	{ 15, 5.25, 0x4085dba78ccab1a3, "A1: M/E * 6 * h^4 as M/E * (6 * h^4)" },
	{ 8, 6.25, 0x40985ef30605feb8, "A2: f * (n / d) as (f * n) / d" },
	{ 2, 7, 0x40bbc8f02d82d82d, "A2: M/E * 1.5 * h * h as 1.5 * M / E * h * h" },
	{ 291.390625, 526.90625, 0x40b1396a5f3abc9b, "A3: (n * 2.5) / d as n * (2.5 / d)" },
	{ 518.5, 443.875, 0x4095c79ea5420efb, "A3: M/E * h^4 as M/E * (h*h) * (h*h)" },
	{ 1, 10, 0x40dd63d0295fad41, "summ: ((A0 + A1) + A2) + A3 as A0 + (A1 + A2) + A3" },
	{ 1, 4.25, 0x40c0e2d916846846, "M / E replaced by S * x" },
};

TEST(FormulaExactBits, MatchStoredPatterns)
{
	for (const Exact &e : exact)
		EXPECT_EQ(hex_bits(bits(formula_v(e.L, e.x))), hex_bits(e.v))
		    << e.why << " (L = " << e.L << ", x = " << e.x << ")";
}

// A length as a C++ literal of the same double.
std::string literal(double d)
{
	char text[32];
	std::snprintf(text, sizeof text, "%.17g", d);
	std::string s = text;
	if (s.find_first_of(".en") == std::string::npos)
		s += ".0";	// -0.0 must stay a double
	return s;
}

// The rows above, as they are to be stored after a deliberate change of
// the formula: --gtest_also_run_disabled_tests --gtest_filter=*PrintStored*.
TEST(FormulaExactBits, DISABLED_PrintStoredRows)
{
	for (const Exact &e : exact)
		std::printf("\t{ %s, %s, %s, \"%s\" },\n", literal(e.L).c_str(),
		    literal(e.x).c_str(), hex_bits(bits(formula_v(e.L, e.x))).c_str(), e.why);
}

struct Pole {
	double L, x;
	const char *why;
};

// With h = x / L, both 4 / 4 and -4 / 4 give h*h = 1. Overflow alone does not put a row here: {
// 1e-60, 1 } makes h 1e60 and h^6 infinite, yet its result is +inf, which has a single bit pattern
// and so stands in the exact table.
const Pole poles[] = {
	{ 4, 4, "x = L: h*h - 1 is 0" },
	{ 4, -4, "x = -L: h*h - 1 is 0" },
	{ 0, 0.5, "L = 0: h is inf, inf - inf in A[0]" },
	{ -0.0, 0.5, "L = -0: h is -inf" },
	{ 0, -0.5, "L = 0, negative bend" },
	{ 0, 0, "0 / 0" },
	{ 1, 1.7976931348623157e308, "largest bend: h*h overflows" },
};

TEST(FormulaNotANumber, WhereTheFormulaHasNoValue)
{
	// A NaN's sign and payload can vary with the processor and the operation that made it, so no
	// pattern is stored for these rows.
	for (const Pole &p : poles)
		EXPECT_TRUE(std::isnan(formula_v(p.L, p.x))) << p.why;
}

} // namespace
