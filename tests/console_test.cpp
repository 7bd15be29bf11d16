#include "console.h"
#include "dialogue.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>
#endif

#include <clocale>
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
		{ bend_prompt, "KOI8-R",
		    "\xF7\xD7\xC5\xC4\xC9\xD4\xC5 \xC4\xCC\xC9\xCE\xD5 "
		    "\xC9\xDA\xC7\xC9\xC2\xC1\n" },
		{ "V = ", "UTF-8", "V = " },
	};
	for (auto &c : cases)
		EXPECT_EQ(console::from_cp1251(c.cp1251, c.codeset), c.want)
		    << c.codeset;
}

// A terminal that cannot show Cyrillic gets the stored bytes rather than a
// prompt cut short.
TEST(FromCp1251, UnchangedWhereIconvCannot)
{
	for (const char *codeset : { "", "ANSI_X3.4-1968", "no-such-charset" })
		EXPECT_EQ(console::from_cp1251(rod_prompt, codeset), rod_prompt)
		    << codeset;
}

// The dialogue table is only worth running twice if one of the runs has the
// selection succeed and change the C library's decimal point.
TEST(RussianLocale, IsInstalledSoTheSelectionSucceeds)
{
	ASSERT_NE(std::setlocale(LC_ALL, "Russian"), nullptr)
	    << "install it: localedef -i ru_RU -f KOI8-R ru_RU.KOI8-R";
	EXPECT_STREQ(std::localeconv()->decimal_point, ",");
	std::setlocale(LC_ALL, "C");
}

} // namespace

#endif
