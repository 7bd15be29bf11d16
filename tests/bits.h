// SPDX-License-Identifier: MIT
// A double's bits and back, for tests that name values exactly.
#ifndef ROD_TESTS_BITS_H
#define ROD_TESTS_BITS_H

#include <cstdint>
#include <cstring>

inline std::uint64_t bits(double d)
{
	std::uint64_t u;
	std::memcpy(&u, &d, sizeof u);
	return u;
}

inline double from_bits(std::uint64_t u)
{
	double d;
	std::memcpy(&d, &u, sizeof d);
	return d;
}

#endif
