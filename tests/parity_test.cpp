// SPDX-License-Identifier: MIT
// One digest of V's bits over many inputs, the same on every target: it
// fails when a compiler option or an architecture changes how the formula
// rounds (x87's 80-bit intermediates, a fused multiply-add).

#include "formula.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace {

// FNV-1a over V's bits.  A NaN's sign and payload are the hardware's
// (x86's default NaN is negative, ARM's positive) and are never printed,
// so every NaN counts as one.
class Digest {
public:
	void add(double v)
	{
		std::uint64_t u = std::isnan(v) ? 0x7ff8000000000000u : bits(v);
		for (int i = 0; i < 8; i++) {
			hash_ ^= (u >> (8 * i)) & 0xff;
			hash_ *= 0x100000001b3u;
		}
		count_++;
	}
	std::uint64_t value() const { return hash_; }
	long count() const { return count_; }

private:
	std::uint64_t hash_ = 0xcbf29ce484222325u;
	long count_ = 0;
};

// A double of either sign with a random significand and a binary exponent
// in [-range, range], built from the generator's bits alone: no library
// conversion whose last bit could differ between C libraries.  One draw a
// statement, so the order of draws is the standard's, not the compiler's.
double draw(std::mt19937_64 &gen, int range)
{
	std::uint64_t r = gen();
	std::uint64_t e = gen() % static_cast<std::uint64_t>(2 * range + 1);
	std::uint64_t sign = r & 0x8000000000000000u;
	std::uint64_t significand = r & 0x000fffffffffffffu;
	std::uint64_t biased = 1023 + e - static_cast<std::uint64_t>(range);
	return from_bits(sign | biased << 52 | significand);
}

const double specials[] = {
	0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 4.0, 1e-60, 1e300, -1e-300,
	std::numeric_limits<double>::max(),
	std::numeric_limits<double>::min(),
	std::numeric_limits<double>::denorm_min(),
	std::numeric_limits<double>::infinity(),
	-std::numeric_limits<double>::infinity(),
	std::numeric_limits<double>::quiet_NaN(),
};

// Stored from a build whose arithmetic is plain IEEE double.
constexpr std::uint64_t expected_digest = 0xa3f476eb0e157912;

TEST(Parity, DigestOfVIsTheSameOnEveryTarget)
{
	Digest digest;
	for (double L : specials)
		for (double x : specials)
			digest.add(formula_v(L, x));

	std::mt19937_64 gen(1997);
	for (int i = 0; i < 120000; i++) {
		// Mostly everyday magnitudes, some far enough out that the
		// powers of h overflow or underflow.
		int range = i % 4 == 0 ? 400 : 24;
		double L = draw(gen, range);
		double x = draw(gen, range);
		digest.add(formula_v(L, x));
		// Just beside the poles x = L and x = -L.
		double near = L + L * 0x1p-30;
		digest.add(formula_v(L, near));
		digest.add(formula_v(L, -near));
	}

	char got[32];
	std::snprintf(got, sizeof got, "0x%016llx",
	    static_cast<unsigned long long>(digest.value()));
	EXPECT_EQ(digest.value(), expected_digest)
	    << "digest of " << digest.count() << " values: " << got;
}

} // namespace
