// SPDX-License-Identifier: MIT
// Any bytes as standard input: the reader must take from them what
// libstdc++'s `in >> double` takes (the same bits, the same state, the next
// read starting at the same byte), and the dialogue must still write both
// prompts and one well-formed result line whose value is V of those reads.

#include "dialogue.h"
#include "formula.h"
#include "number_text.h"
#include "prompts.h"

#include "../tests/bits.h"

#include <cmath>
#include <cstdio>
#include <cstring>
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

// The bytes as a C stream, as the program reads standard input.
std::FILE *stream_of(const std::string &bytes)
{
	static char nothing;
	return fmemopen(bytes.empty() ? &nothing : const_cast<char *>(bytes.data()),
	    bytes.size(), "r");
}

} // namespace

// A stream's bytes as the reader takes them and gives them back: where its
// next read starts, whether the byte given back is in the stream again or
// held by the source.
class Counted final : public ByteSource {
public:
	explicit Counted(std::FILE *f) : in_(f) {}
	int get() override
	{
		const int c = in_.get();
		if (c != EOF)
			at_++;
		return c;
	}
	void unget(int c) override
	{
		in_.unget(c);
		at_--;
	}
	long at() const { return at_; }

private:
	StreamSource in_;
	long at_ = 0;
};

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	const std::string input(reinterpret_cast<const char *>(data), size);
	const int exponent_digits = size % 2 == 0 ? 3 : 2;
	const double unset = std::numeric_limits<double>::quiet_NaN();

	// Read by read, against the extraction.
	std::istringstream plain(input);
	std::FILE *f = stream_of(input);
	Counted counted(f);
	Reader reader(counted);
	double lengths[2] = { unset, unset };
	for (double &length : lengths) {
		double expected = unset;
		plain >> expected;
		reader.read(length);
		if (bits(length) != bits(expected))
			fail("not the value the extraction reads", input);
		if (reader.failed() != plain.fail() || reader.ended() != plain.eof())
			fail("not the state the extraction leaves", input);
		const auto at = plain.rdbuf()->pubseekoff(0, std::ios_base::cur,
		    std::ios_base::in);
		if (static_cast<long>(at) != counted.at())
			fail("the next read starts elsewhere", input);
	}
	std::fclose(f);
	const double v = formula_v(lengths[0], lengths[1]);

	// The whole dialogue.
	char *written = nullptr;
	std::size_t written_size = 0;
	std::FILE *out_file = open_memstream(&written, &written_size);
	std::FILE *in_file = stream_of(input);
	{
		Reader in(in_file);
		Output out(out_file);
		converse(in, out, { rod_prompt, bend_prompt }, exponent_digits);
		out.close();
	}
	std::fclose(in_file);
	const std::string got(written, written_size);
	std::free(written);

	const std::string head = std::string(rod_prompt) + bend_prompt + "V = ";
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
