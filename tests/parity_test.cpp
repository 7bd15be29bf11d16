// SPDX-License-Identifier: MIT
// V's bits over many inputs, the same on every target: they change when a
// compiler option or an architecture changes how the formula rounds (x87's
// 80-bit intermediates, a fused multiply-add).  One digest covers all the
// inputs; a stored table of rows from each class of them says which
// inputs broke, and how.

#include "formula.h"

#include "bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The inputs, by class: every pair of specials, then draws at everyday
// magnitudes and at far ones (where the powers of h overflow or
// underflow), each followed by two just beside the poles x = L and x = -L.
struct Input {
	const char *kind;
	double L, x;
};

template <class Each>
void for_each_input(Each each)
{
	for (double L : specials)
		for (double x : specials)
			each(Input { "specials", L, x });

	std::mt19937_64 gen(1997);
	for (int i = 0; i < 120000; i++) {
		const bool far = i % 4 == 0;
		double L = draw(gen, far ? 400 : 24);
		double x = draw(gen, far ? 400 : 24);
		each(Input { far ? "far magnitudes" : "everyday magnitudes", L, x });
		double near = L + L * 0x1p-30;
		each(Input { "near the poles", L, near });
		each(Input { "near the poles", L, -near });
	}
}

// NaN's sign and payload are the hardware's, and never printed.
std::uint64_t canonical_bits(double v)
{
	return std::isnan(v) ? 0x7ff8000000000000u : bits(v);
}

// Stored from a build whose arithmetic is plain IEEE double.
constexpr std::uint64_t expected_digest = 0xa3f476eb0e157912;

TEST(Parity, DigestOfVIsTheSameOnEveryTarget)
{
	Digest digest;
	for_each_input([&](const Input &in) { digest.add(formula_v(in.L, in.x)); });

	char got[32];
	std::snprintf(got, sizeof got, "0x%016llx",
	    static_cast<unsigned long long>(digest.value()));
	EXPECT_EQ(digest.value(), expected_digest)
	    << "digest of " << digest.count() << " values: " << got
	    << "; Parity.StoredRows names inputs that differ";
}

struct Row {
	const char *kind;
	std::uint64_t L, x, v;	// bits
};

// The first rows_per_kind inputs of each class, with V's bits from the
// same build as the digest: made by Parity.DISABLED_PrintStoredRows.
constexpr int rows_per_kind = 250;
const Row stored_rows[] = {
#include "parity_rows.inc"
};

std::string describe(const Row &row, std::uint64_t got)
{
	char line[256];
	std::snprintf(line, sizeof line,
	    "%s: L = %.17g (0x%016llx), x = %.17g (0x%016llx): "
	    "V wanted 0x%016llx, got 0x%016llx\n", row.kind,
	    from_bits(row.L), static_cast<unsigned long long>(row.L),
	    from_bits(row.x), static_cast<unsigned long long>(row.x),
	    static_cast<unsigned long long>(row.v),
	    static_cast<unsigned long long>(got));
	return line;
}

TEST(Parity, StoredRows)
{
	int wrong = 0;
	std::string first;
	for (const Row &row : stored_rows) {
		const std::uint64_t got =
		    canonical_bits(formula_v(from_bits(row.L), from_bits(row.x)));
		if (got != row.v && ++wrong <= 10)
			first += describe(row, got);
	}
	EXPECT_EQ(wrong, 0) << "of " << std::size(stored_rows) << " rows, the first:\n"
			    << first;
}

// The rows above, as they are to be stored after a deliberate change of
// the formula: --gtest_also_run_disabled_tests --gtest_filter=*PrintStored*.
TEST(Parity, DISABLED_PrintStoredRows)
{
	std::vector<std::string> printed;
	int taken[4] = {};
	const char *kinds[] = { "specials", "everyday magnitudes", "far magnitudes",
		"near the poles" };
	for_each_input([&](const Input &in) {
		int k = 0;
		while (std::strcmp(kinds[k], in.kind) != 0)
			k++;
		if (k != 0 && taken[k] >= rows_per_kind)
			return;
		taken[k]++;
		std::printf("{ \"%s\", 0x%016llx, 0x%016llx, 0x%016llx },\n", in.kind,
		    static_cast<unsigned long long>(bits(in.L)),
		    static_cast<unsigned long long>(bits(in.x)),
		    static_cast<unsigned long long>(canonical_bits(formula_v(in.L, in.x))));
	});
}

} // namespace
