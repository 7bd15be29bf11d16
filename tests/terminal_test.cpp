// SPDX-License-Identifier: MIT
#include "dialogue.h"
#include "terminal.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>
#endif

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef _WIN32

namespace {

// A cross toolchain's C library under qemu comes without iconv's modules;
// a real system has them, and there the tests must run.
bool missing_cp1251_converter()
{
#ifdef ROD_TESTS_EMULATED
	iconv_t cd = iconv_open("UTF-8", "CP1251");
	if (cd == reinterpret_cast<iconv_t>(-1))
		return true;
	iconv_close(cd);
#endif
	return false;
}

TEST(FromCp1251, ConvertsPromptsForTheTerminal)
{
	if (missing_cp1251_converter())
		GTEST_SKIP() << "this C library has no converter from CP1251";
	const struct {
		const char *cp1251, *codeset, *want;
	} cases[] = {
		{ rod_prompt, "UTF-8", "Введите длину стержня\n" },
		{ bend_prompt, "UTF-8", "Введите длину изгиба\n" },
		{ bend_prompt, "utf8", "Введите длину изгиба\n" },
		{ bend_prompt, "KOI8-R",
		    "\xF7\xD7\xC5\xC4\xC9\xD4\xC5 \xC4\xCC\xC9\xCE\xD5 "
		    "\xC9\xDA\xC7\xC9\xC2\xC1\n" },
		{ "V = ", "UTF-8", "V = " },
	};
	for (auto &c : cases)
		EXPECT_EQ(from_cp1251(c.cp1251, c.codeset), c.want) << c.codeset;
}

// A terminal that cannot show Cyrillic gets the stored bytes rather than a
// prompt cut short.
TEST(FromCp1251, UnchangedWhereIconvCannot)
{
	for (const char *codeset : { "", "ANSI_X3.4-1968", "no-such-charset" })
		EXPECT_EQ(from_cp1251(rod_prompt, codeset), rod_prompt)
		    << codeset;
}

// The variable that decides, and the character set it names, also where
// the locale it names is not installed (a remote login carries the
// client's).  Only C.UTF-8, which every glibc has, is taken as installed.
TEST(TerminalCodeset, FromTheEnvironment)
{
	const struct {
		const char *lc_all, *lc_ctype, *lang;
		const char *want;
	} cases[] = {
		{ nullptr, nullptr, "C.UTF-8", "UTF-8" },
		{ nullptr, "C.UTF-8", "de_DE.ISO-8859-1", "UTF-8" },
		{ "C.UTF-8", "xx_XX.KOI8-R", nullptr, "UTF-8" },
		{ "", "", "C.UTF-8", "UTF-8" },
		// An empty value is passed over, as if unset.
		{ "", nullptr, "xx_XX.KOI8-R", "KOI8-R" },
		{ nullptr, "", "xx_XX.KOI8-R", "KOI8-R" },
		{ nullptr, nullptr, "xx_XX.KOI8-R", "KOI8-R" },
		{ nullptr, nullptr, "xx_XX.utf8@euro", "utf8" },
		{ nullptr, "UTF-8", nullptr, "UTF-8" },
		// A name without a character set, not installed here: nothing
		// is known of the terminal, as with C.
		{ nullptr, nullptr, "xx_XX", "UTF-8" },
		{ nullptr, nullptr, "en_US", "UTF-8" },
		{ "ru_RU@euro", nullptr, nullptr, "UTF-8" },
		{ nullptr, nullptr, nullptr, "UTF-8" },
		{ "C", nullptr, nullptr, "UTF-8" },
		{ "POSIX", nullptr, "xx_XX.KOI8-R", "UTF-8" },
	};
	for (auto &c : cases)
		EXPECT_EQ(terminal_codeset(c.lc_all, c.lc_ctype, c.lang), c.want)
		    << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
		    << " " << (c.lang ? c.lang : "-");
}

// A bare character set that iconv knows is the terminal's.
TEST(TerminalCodeset, BareCharacterSetName)
{
	if (missing_cp1251_converter())
		GTEST_SKIP() << "this C library has no converter from CP1251";
	EXPECT_EQ(terminal_codeset(nullptr, "KOI8-R", nullptr), "KOI8-R");
}

// The dialogue table is only worth running twice if one of the runs has the
// selection succeed and change the C library's decimal point.  The tests
// build the locale for themselves (LOCPATH).
TEST(RussianLocale, SelectionSucceedsWhereTheTestsBuiltIt)
{
	if (std::getenv("LOCPATH") == nullptr)
		GTEST_SKIP() << "run by ctest, which builds the locale";
	ASSERT_NE(std::setlocale(LC_ALL, "Russian"), nullptr)
	    << "LOCPATH=" << std::getenv("LOCPATH");
	EXPECT_STREQ(std::localeconv()->decimal_point, ",");
	std::setlocale(LC_ALL, "C");
}

} // namespace

#endif
