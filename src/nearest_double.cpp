// SPDX-License-Identifier: MIT
#include "nearest_double.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#if !ROD_HAVE_FROM_CHARS_DOUBLE
#include <clocale>
#if defined(__has_include) && __has_include(<xlocale.h>)
#include <xlocale.h>
#endif
#endif

namespace {

#if ROD_HAVE_FROM_CHARS_DOUBLE

// from_chars is locale-independent by definition.  Where the number is
// beyond the double range either way it stores nothing, so which way is
// told by where the first digit stands.
double convert(const std::string &text, std::size_t count, int power)
{
	double v = 0;
	const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
	(void)end;
	if (ec == std::errc::result_out_of_range) {
		const bool above_one = static_cast<long long>(count) + power > 0;
		v = above_one ? HUGE_VAL : 0.0;
		if (text[0] == '-')
			v = -v;
	}
	return v;
}

#else

// A C library without from_chars for double: its strtod, in a "C" locale
// of its own so that the user's decimal point does not count.
double convert(const std::string &text, std::size_t, int)
{
	static const locale_t classic = newlocale(LC_ALL_MASK, "C", locale_t{});
	return strtod_l(text.c_str(), nullptr, classic);
}

#endif

} // namespace

double nearest_double(bool negative, const char *digits, std::size_t count, int power)
{
	std::string text;
	text.reserve(count + 16);
	if (negative)
		text += '-';
	text.append(digits, count);
	char exponent[16] = "e";
	const auto [end, ec] = std::to_chars(exponent + 1, exponent + sizeof exponent, power);
	(void)ec;
	text.append(exponent, end);
	return convert(text, count, power);
}
