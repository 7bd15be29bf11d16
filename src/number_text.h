// SPDX-License-Identifier: MIT
#ifndef ROD_NUMBER_TEXT_H
#define ROD_NUMBER_TEXT_H

#include <string>

// How many exponent digits the result line uses at the least: 3, as
// Windows' C runtime writes them, or 2 when PRINTF_EXPONENT_DIGITS (whose
// value, or null, is passed in) begins with 0, 1 or 2.
int exponent_digits(const char *printf_exponent_digits);

// v as printf's %.6g writes it, but the same everywhere: '.' whatever the
// locale, at least min_exponent_digits in an exponent, and any NaN as
// plain "nan".
std::string number_text(double v, int min_exponent_digits);

#endif
