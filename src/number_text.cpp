// SPDX-License-Identifier: MIT
#include "number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

int exponent_digits(const char *printf_exponent_digits)
{
	const char *s = printf_exponent_digits;
	return s != nullptr && *s >= '0' && *s <= '2' ? 2 : 3;
}

std::string number_text(double v, int min_exponent_digits)
{
	// The sign of a NaN is an accident of how it was made (x86 makes
	// negative ones), so it is not shown.
	if (std::isnan(v))
		return "nan";

	// %.6g can need 13 characters ("-1.23457e-308"); room to spare.
	char buf[32];
	auto res = std::to_chars(buf, buf + sizeof buf, v,
	    std::chars_format::general, 6);
	std::string text(buf, res.ptr);

	// to_chars writes two exponent digits at the least, like glibc.
	auto e = text.find('e');
	if (e != std::string::npos) {
		auto digits_at = e + 2;		// past 'e' and the sign
		auto have = static_cast<int>(text.size() - digits_at);
		if (have < min_exponent_digits)
			text.insert(digits_at,
			    static_cast<std::size_t>(min_exponent_digits - have),
			    '0');
	}
	return text;
}
