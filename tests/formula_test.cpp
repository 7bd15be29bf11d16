// SPDX-License-Identifier: MIT
#include "formula.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

struct Exact {
	double L, x;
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
};

TEST(FormulaExactBits, MatchStoredPatterns)
{
	for (const Exact &e : exact)
		EXPECT_EQ(bits(formula_v(e.L, e.x)), e.v)
		    << e.why << " (L = " << e.L << ", x = " << e.x << ")";
}

struct Pole {
	double L, x;
	const char *why;
};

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
	for (const Pole &p : poles)
		EXPECT_TRUE(std::isnan(formula_v(p.L, p.x))) << p.why;
}

} // namespace
