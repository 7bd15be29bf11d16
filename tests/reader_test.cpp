// SPDX-License-Identifier: MIT
#include "reader.h"

#include "bits.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <process.h>
#endif

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <string_view>

using namespace std::string_literals;

namespace {

// The bytes in a real stream (a temporary file, which every C library
// has), read through the program's own source of a stream's bytes, so
// that what is left unread is what the next read would get.
class Stream {
public:
	explicit Stream(const std::string &bytes)
	{
#ifdef _WIN32
		// The C runtime's tmpfile names repeat between processes, and
		// ctest runs several at once.
		static int made;
		name_ = "reader-test-" + std::to_string(_getpid()) + "-"
		    + std::to_string(made++) + ".tmp";
		f_ = std::fopen(name_.c_str(), "w+b");
#else
		f_ = std::tmpfile();
#endif
		std::fwrite(bytes.data(), 1, bytes.size(), f_);
		std::rewind(f_);
		source_.emplace(f_);
	}
	~Stream()
	{
		std::fclose(f_);
#ifdef _WIN32
		std::remove(name_.c_str());
#endif
	}
	Stream(const Stream &) = delete;
	Stream &operator=(const Stream &) = delete;

	StreamSource &source() { return *source_; }

	std::string rest()
	{
		std::string s;
		for (int c; (c = source_->get()) != EOF;)
			s += static_cast<char>(c);
		return s;
	}

private:
	std::FILE *f_;
	std::optional<StreamSource> source_;
#ifdef _WIN32
	std::string name_;
#endif
};

// 2.5 * 2^-1074 (times 10^1075), exactly: halfway between the second and
// the third smallest subnormal, whose significands are 2 and 3.
const std::string two_and_a_half_smallest_subnormals =
    "1235164114603116360441421982170553430912649506535811911063964206"
    "2516887681755218796632495909040899809494914117386142943273166417"
    "7588984949099693699002695469531575178297577851131961454291962245"
    "5259221796590142496826807625015968522883912460968281183493182924"
    "0378500792884634951853155964139779275666463917169204675989007765"
    "6232986317897873113832326364136100281870032427499885482997352270"
    "1041408311311892869672536816950398388096528875337008816233680048"
    "4475670267768729258330567111883339302081079840230957233645920150"
    "2650287654245243826958556932958231197624563118269409398181196866"
    "4021194550933617424883411754493169429396281415137799782876222775"
    "3627594656845418127389593474333997484162024852910514256592725698"
    "1069188614130727188467062660492956638336181640625";

// (2^53 + 1) * 2^900, exactly: halfway between 2^953 and the double above.
const std::string halfway_above_2_953 =
    "7613526571406250126797329807591885031615708098922670060521273577"
    "4920515693984048352295058609800956740873788860572886534973594656"
    "6859580343564514777954112008487117624379431760800524881675973908"
    "2746052964687945043333839526517116192688209614977083911526456708"
    "9671835792169194080223119802368";

// "0." and as many zeros as put the first significant digit at 10^-n.
std::string fraction(int n, const std::string &digits)
{
	return "0." + std::string(static_cast<std::size_t>(n - 1), '0') + digits;
}

constexpr std::uint64_t untouched = 0x7ff4000000000bad;	// a NaN no read makes
constexpr std::uint64_t dbl_max = 0x7fefffffffffffff;

enum State { good, ended, failed, failed_and_ended };

State state_of(const Reader &r)
{
	if (r.failed())
		return r.ended() ? failed_and_ended : failed;
	return r.ended() ? ended : good;
}

struct Read {
	std::string input;
	std::uint64_t value;	// bits stored, or `untouched`
	State state;
	std::string unread;
	const char *why;
};

const Read reads[] = {
	// White space, and only those six bytes of it.
	{ " \t\n\v\f\r1 ", 0x3ff0000000000000, good, " ", "all six white-space bytes skipped" },
	{ "\xA0" "1", 0, failed, "\xA0" "1", "no byte above 0x7F is white space" },
	{ "\0" "1"s, 0, failed, "\0" "1"s, "NUL is not white space" },

	// The grammar, and where it stops.
	{ "1\n0.5", 0x3ff0000000000000, good, "\n0.5", "the line end stays for the next read" },
	{ "+2e0", 0x4000000000000000, ended, "", "plus sign; number up to the end of input" },
	{ "-0", 0x8000000000000000, ended, "", "negative zero keeps its sign" },
	{ "0001.x", 0x3ff0000000000000, good, "x", "leading zeros and a bare point" },
	{ ".5 ", 0x3fe0000000000000, good, " ", "no digit before the point" },
	{ "1.5.5", 0x3ff8000000000000, good, ".5", "a second point ends the number" },
	{ "1,5", 0x3ff0000000000000, good, ",5", "a comma is no decimal point, whatever the locale" },
	{ "2E+1x", 0x4034000000000000, good, "x", "capital E, signed exponent" },
	{ "25e-1", 0x4004000000000000, ended, "", "negative exponent" },
	{ "1e5e5", 0x40f86a0000000000, good, "e5", "a second exponent ends the number" },
	{ "1e5.5", 0x40f86a0000000000, good, ".5", "no point in an exponent" },
	{ "1e0000000000000000000000000000005", 0x40f86a0000000000, ended, "", "long exponent" },
	{ "3 2xyz", 0x4008000000000000, good, " 2xyz", "letters after a number are not taken" },
	{ "0x10", 0, good, "x10", "no hexadecimal: 0 is read, the x left" },
	{ "1-2", 0x3ff0000000000000, good, "-2", "a sign only leads" },

	// Text that begins no number: 0, failed, nothing taken.
	{ "abc", 0, failed, "abc", "letters" },
	{ "inf", 0, failed, "inf", "no infinity" },
	{ "nan", 0, failed, "nan", "no NaN" },
	{ "e5", 0, failed, "e5", "an exponent without a mantissa" },

	// A number begun but not finished: its bytes are taken, 0 stored.
	{ "-\n", 0, failed, "\n", "lone minus" },
	{ "+x", 0, failed, "x", "lone plus" },
	{ ". ", 0, failed, " ", "lone point" },
	{ "-.e1", 0, failed, "e1", "sign and point, no digit" },
	{ "1e ", 0, failed, " ", "exponent mark without digits" },
	{ "1e+ 2", 0, failed, " 2", "exponent sign without digits" },
	{ "1ex", 0, failed, "x", "exponent mark then a letter" },
	{ "1e", 0, failed_and_ended, "", "exponent mark at the end of input" },
	{ "-", 0, failed_and_ended, "", "lone minus at the end of input" },

	// Beyond the double range.
	{ "1e400 1", dbl_max, failed, " 1", "overflow: the largest double" },
	{ "-1e400", dbl_max | 1ULL << 63, failed_and_ended, "", "negative overflow" },
	{ "1.7976931348623158e308", dbl_max, ended, "", "rounds down to the largest double" },
	{ "1.797693134862315808e308", dbl_max, failed_and_ended, "", "just past halfway to 2^1024: overflow" },
	{ "1e-400 1", 0, good, " 1", "underflow to zero: still good" },
	{ "-1e-400", 0x8000000000000000, ended, "", "underflow to negative zero" },
	{ "4.9e-324", 1, ended, "", "smallest subnormal" },
	{ "2.4703282292062328e-324", 1, ended, "", "just above half the smallest subnormal" },
	{ "2.4703282292062327e-324", 0, ended, "", "just below half of it" },
	{ "2.2250738585072011e-308", 0x000fffffffffffff, ended, "", "largest subnormal" },
	{ "2.2250738585072012e-308", 0x0010000000000000, ended, "", "smallest normal" },

	// The deciding digit where the reader keeps none (past the 800th
	// significant digit) or only just keeps it.  2^53 + 1 is halfway
	// between two doubles: zeros after it must not count as a remainder,
	// and a 1 after them must, however far out.
	{ "9007199254740993." + std::string(800, '0'), 0x4340000000000000, ended, "",
	    "a tie, then zeros past the kept digits: to even" },
	{ "9007199254740993." + std::string(800, '0') + "1", 0x4340000000000001, ended, "",
	    "a tie, then a 1 past the kept digits: up" },
	{ "9007199254740993." + std::string(760, '0') + "1" + std::string(200, '0'),
	    0x4340000000000001, ended, "", "a tie, then a 1 as the 777th digit: up" },
	// 5e22 is itself a tie, and so the double of the short path only if
	// nothing follows its digits.
	{ "5" + std::string(799, '0') + "1e-778", 0x44a52d02c7e14af7, ended, "",
	    "5e22 and a dropped 1: up, not the short path's answer" },
	{ "5e22", 0x44a52d02c7e14af6, ended, "", "5e22 alone: the tie to even" },
	// Ties between subnormals, whose rounding happens in the shift that
	// takes them out of the normal range.
	{ fraction(323, two_and_a_half_smallest_subnormals) + std::string(1000000, '0'),
	    2, ended, "", "2.5 smallest subnormals, then a million zeros: to even" },
	{ fraction(323, two_and_a_half_smallest_subnormals) + std::string(1000000, '0') + "1",
	    3, ended, "", "2.5 smallest subnormals, then a million zeros and a 1: up" },
	{ fraction(323, two_and_a_half_smallest_subnormals) + std::string(46, '0') + "1",
	    3, ended, "", "2.5 smallest subnormals, the deciding 1 as the 800th digit: up" },
	// The remainder of a large number must survive its shifts right.
	{ halfway_above_2_953 + "." + std::string(512, '0') + "1", 0x7b80000000000001, ended, "",
	    "(2^53 + 1) * 2^900 and a 1 as the 800th digit: up" },
	{ halfway_above_2_953, 0x7b80000000000000, ended, "", "(2^53 + 1) * 2^900: to even" },

	// Exponents far past the double range, which must saturate rather
	// than wrap round.
	{ "1e-9999999999999999999 ", 0, good, " ", "huge negative exponent: 0, still good" },
	{ "1e9999999999999999999 ", dbl_max, failed, " ", "huge exponent: the largest double" },
	// Rounding carries into the next binade, here the top one.
	{ "8.9884656743115795e307 ", 0x7fe0000000000000, good, " ", "a carry up to 2^1023" },

	// Input that ends before a number: nothing stored.
	{ "", untouched, failed_and_ended, "", "no input" },
	{ " \n\t", untouched, failed_and_ended, "", "only white space" },
};

TEST(ReaderOneRead, TableOfInputs)
{
	for (const Read &c : reads) {
		Stream in(c.input);
		Reader r(in.source());
		double v = from_bits(untouched);
		r.read(v);
		EXPECT_EQ(bits(v), c.value) << c.why;
		EXPECT_EQ(state_of(r), c.state) << c.why;
		EXPECT_EQ(in.rest(), c.unread) << c.why;
	}
}

// Once the input has failed or ended, a read takes nothing and stores
// nothing.
TEST(ReaderTwoReads, LaterReadsAfterAFailureOrTheEnd)
{
	const struct {
		std::string input;
		std::uint64_t first, second;
		std::string unread;
		const char *why;
	} cases[] = {
		{ "1 0.5\n", 0x3ff0000000000000, 0x3fe0000000000000, "\n", "both read" },
		{ "1,5\n", 0x3ff0000000000000, 0, ",5\n", "the comma fails the second read and stays" },
		{ "abc 1", 0, untouched, "abc 1", "after a failure nothing is taken" },
		{ "1e400 1", dbl_max, untouched, " 1", "overflow fails the input" },
		{ "1e-400 1", 0, 0x3ff0000000000000, "", "underflow does not" },
		{ "1", 0x3ff0000000000000, untouched, "", "ended right behind the first number" },
		{ "1 ", 0x3ff0000000000000, untouched, "", "ended in white space" },
	};
	for (auto &c : cases) {
		Stream in(c.input);
		Reader r(in.source());
		double a = from_bits(untouched), b = from_bits(untouched);
		r.read(a);
		r.read(b);
		EXPECT_EQ(bits(a), c.first) << c.why;
		EXPECT_EQ(bits(b), c.second) << c.why;
		EXPECT_EQ(in.rest(), c.unread) << c.why;
	}
}

// 1.5 * 2^-1074 (times 10^324), exactly: halfway between the two smallest
// subnormals.
const std::string halfway_subnormal =
    "7.41098468761869816264853189302332058547589703921487146638378523"
    "7510132609053131277979497545424539885696948470431685765963899850"
    "6553390969459816219401617281718945106978546710679176872575177347"
    "3155533077954085498096084575009581113730347476580968710095909754"
    "4227100475730780971111893578483867565399878350301522805593404659"
    "3739791790738723868299395818481660169122019456499931289798411362"
    "0624844986787135721803522090170239032857917325202205289740208029"
    "0685402160661237554998340267130003581248647904138574340187552090"
    "1590172592547146296175134159774938718574737870961645638908718119"
    "8412716730560170454930047052695901657637768849082679869725733665"
    "2176556794107250876433756084600398490497214911746308553955635418"
    "8641513168478436313080237596295773983001708984375";

// A million digits are read whole, in one pass and without keeping them.
TEST(ReaderLongNumbers, MillionsOfDigits)
{
	const std::size_t million = 1000000;
	const struct {
		std::string input;
		std::uint64_t value;
		const char *why;
	} cases[] = {
		{ std::string(million, '0') + "1 ", 0x3ff0000000000000, "leading zeros" },
		{ "0." + std::string(million, '0') + "1e1000001 ", 0x3ff0000000000000, "zeros after the point" },
		{ "1" + std::string(million, '0') + "e-1000000 ", 0x3ff0000000000000, "trailing zeros" },
		{ "1" + std::string(million, '0') + " ", dbl_max, "too large" },
		// 1.5 * 2^-1074 is halfway between the two smallest subnormals:
		// a non-zero digit a million places on tips it upwards.
		{ halfway_subnormal + std::string(million, '0') + "1e-324 ",
		    2, "halfway, tipped by the last of a million digits" },
		{ halfway_subnormal + std::string(million, '0') + "e-324 ",
		    2, "exactly halfway: ties to the even one" },
	};
	for (auto &c : cases) {
		Stream in(c.input);
		Reader r(in.source());
		double v = 0;
		r.read(v);
		EXPECT_EQ(bits(v), c.value) << c.why;
		EXPECT_EQ(in.rest(), " ") << c.why;
	}
}

double nearest(const std::string &text)
{
	Stream in(text);
	Reader r(in.source());
	double v = from_bits(untouched);
	r.read(v);
	return v;
}

// Halfway between two doubles, the tie goes to the even one; a digit
// either side of it decides.
TEST(DecimalRounding, EitherSideOfHalfway)
{
	const struct {
		const char *text;
		std::uint64_t value;
	} cases[] = {
		// 2^53 + 1: halfway between 2^53 and 2^53 + 2.
		{ "9007199254740993", 0x4340000000000000 },
		{ "9007199254740993.0000000000000000000000001", 0x4340000000000001 },
		{ "9007199254740992.9999999999999999999999999", 0x4340000000000000 },
		// 2^53 + 3: halfway between 2^53 + 2 and 2^53 + 4, even is + 4.
		{ "9007199254740995", 0x4340000000000002 },
		// 1 + 2^-53 and the digit below it.
		{ "1.00000000000000011102230246251565404236316680908203125", 0x3ff0000000000000 },
		{ "1.00000000000000011102230246251565404236316680908203124", 0x3ff0000000000000 },
		{ "1.00000000000000011102230246251565404236316680908203126", 0x3ff0000000000001 },
		// Values that once sent other parsers into loops or wrong bits.
		{ "2.2250738585072012e-308", 0x0010000000000000 },
		{ "2.2250738585072011e-308", 0x000fffffffffffff },
		{ "0.1", 0x3fb999999999999a },
		{ "123456789012345678901234567890", 0x45f8ee90ff6c373e },
		{ "1e23", 0x44b52d02c7e14af6 },
		{ "8.98846567431158e307", 0x7fe0000000000000 },
	};
	for (auto &c : cases)
		EXPECT_EQ(bits(nearest(c.text)), c.value) << c.text;
}

#ifdef __GLIBC__
// glibc's strtod rounds correctly: every string of digits must give its
// bits, with overflow mapped to the largest double as the reader does.
void agree_with_strtod(const std::string &text)
{
	char *end;
	double want = std::strtod(text.c_str(), &end);
	ASSERT_EQ(*end, '\0') << text;
	if (std::isinf(want))
		want = std::copysign(DBL_MAX, want);
	ASSERT_EQ(bits(nearest(text)), bits(want)) << text;
}

TEST(DecimalOracle, RandomDigitStrings)
{
	std::mt19937_64 gen(8);
	for (int i = 0; i < 50000; i++) {
		std::string s = gen() % 2 ? "-" : "";
		const int lengths[] = { 17, 25, 40, 400, 900 };
		const int nd = 1 + static_cast<int>(gen() % lengths[i % 5]);
		for (int k = 0; k < nd; k++)
			s += static_cast<char>('0' + gen() % 10);
		if (gen() % 2)
			s.insert(s.size() - gen() % nd, ".");
		s += "e" + std::to_string(static_cast<int>(gen() % 700) - 360);
		agree_with_strtod(s);
	}
}

// The exact midpoint of two neighbouring doubles, written out in full by
// glibc, and the same cut short: the hardest inputs for rounding.
TEST(DecimalOracle, MidpointsOfNeighbouringDoubles)
{
	if (sizeof(long double) == sizeof(double))
		GTEST_SKIP() << "no long double wide enough for a midpoint";
	std::mt19937_64 gen(9);
	char text[1100];
	for (int i = 0; i < 10000; i++) {
		double lo = from_bits(gen() >> 1);
		double hi = std::nextafter(lo, INFINITY);
		if (std::isinf(hi) || std::isnan(lo))
			continue;
		// lo + half an ulp, exactly: the ulp is a power of two.
		const int exp = std::ilogb(hi - lo);
		for (int digits : { 17, 25, 40, 780 }) {
			long double mid = static_cast<long double>(lo)
			    + std::ldexp(static_cast<long double>(1), exp - 1);
			std::snprintf(text, sizeof text, "%.*Le", digits, mid);
			agree_with_strtod(text);
		}
	}
}
#endif

} // namespace
