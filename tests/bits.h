// SPDX-License-Identifier: MIT
// A double's bits and back, for tests that name values exactly.
#ifndef ROD_TESTS_BITS_H
#define ROD_TESTS_BITS_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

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

// Bits as the tables store them, 0x and sixteen hex digits, so that a
// failure shows what a row must hold.
inline std::string hex_bits(std::uint64_t u)
{
	char text[19];
	std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(u));
	return text;
}

#endif
