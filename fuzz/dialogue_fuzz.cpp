// Any bytes as standard input: the dialogue must still write both prompts
// and one well-formed result line, whose value is V of what a plain
// extraction makes of the same bytes.

#include "dialogue.h"
#include "formula.h"
#include "number_text.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void fail(const char *why, const std::string &got)
{
	std::fprintf(stderr, "%s: \"%s\"\n", why, got.c_str());
	std::abort();
}

bool digits(const std::string &s, std::size_t from, std::size_t to)
{
	if (from >= to)
		return false;
	for (std::size_t i = from; i < to; i++)
		if (s[i] < '0' || s[i] > '9')
			return false;
	return true;
}

// -?D(.D*)?(e[+-]DDD+)?, at most six significant digits, no trailing zero
// after a point and no bare point.
void check_form(const std::string &t, int exponent_digits)
{
	if (t == "nan" || t == "inf" || t == "-inf")
		return;
	std::size_t i = t[0] == '-' ? 1 : 0;
	std::size_t e = t.find('e');
	std::size_t mantissa_end = e == std::string::npos ? t.size() : e;
	std::size_t point = t.find('.', i);
	if (point != std::string::npos && point < mantissa_end) {
		if (!digits(t, i, point) || !digits(t, point + 1, mantissa_end)
		    || t[mantissa_end - 1] == '0')
			fail("bad fraction", t);
	} else if (!digits(t, i, mantissa_end))
		fail("bad digits", t);
	std::string significant;
	for (std::size_t k = i; k < mantissa_end; k++)
		if (t[k] != '.')
			significant += t[k];
	significant.erase(0, significant.find_first_not_of('0'));
	if (significant.size() > 6)
		fail("more than six significant digits", t);
	if (e != std::string::npos) {
		if (e + 1 >= t.size() || (t[e + 1] != '+' && t[e + 1] != '-')
		    || !digits(t, e + 2, t.size())
		    || t.size() - (e + 2) < static_cast<std::size_t>(exponent_digits)
		    || (t.size() - (e + 2) > 3 && t[e + 2] == '0'))
			fail("bad exponent", t);
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string input(reinterpret_cast<const char *>(data), size);
	const int exponent_digits = size % 2 == 0 ? 3 : 2;

	std::istringstream in(input);
	std::ostringstream out;
	converse(in, out, { rod_prompt, bend_prompt }, exponent_digits);

	std::istringstream plain(input);
	double L = std::numeric_limits<double>::quiet_NaN();
	double x = std::numeric_limits<double>::quiet_NaN();
	plain >> L;
	plain >> x;
	const double v = formula_v(L, x);

	const std::string head = std::string(rod_prompt) + bend_prompt + "V = ";
	const std::string got = out.str();
	if (got.compare(0, head.size(), head) != 0 || got.back() != '\n')
		fail("not prompts and one result line", got);
	const std::string text = got.substr(head.size(), got.size() - head.size() - 1);
	if (text.find('\n') != std::string::npos)
		fail("more than one line", got);
	check_form(text, exponent_digits);
	if (text != number_text(v, exponent_digits))
		fail("not the text of V", text);

	// The text reads back, whole, as V to six digits.
	if (text != "nan") {
		char *end;
		double back = std::strtod(text.c_str(), &end);
		if (*end != '\0')
			fail("does not read back whole", text);
		if (std::isinf(v) ? back != v
				  : std::fabs(back - v) > std::fabs(v) * 5e-6)
			fail("reads back as another value", text);
	} else if (!std::isnan(v)) {
		fail("nan for a number", text);
	}
	return 0;
}
