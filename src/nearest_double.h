// SPDX-License-Identifier: MIT
#ifndef ROD_NEAREST_DOUBLE_H
#define ROD_NEAREST_DOUBLE_H

#include <cstddef>

// The double nearest to the integer of the decimal digits given ('0' to
// '9', at least one), times 10^power, negated if asked: rounded to
// nearest, ties to even, by the C++ library's or the C library's own
// correctly rounded conversion, whatever C locale is selected.  +-inf
// past the largest double; +-0 or a subnormal below the smallest normal
// one.
double nearest_double(bool negative, const char *digits, std::size_t count, int power);

#endif
