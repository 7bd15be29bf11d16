// SPDX-License-Identifier: MIT
#include "prompts.h"
#include "runner/texts.h"
#ifdef _WIN32
#include "windows/console.h"
#else
#include "posix/charset.h"
#endif

#include <gtest/gtest.h>

#ifndef _WIN32
#include <iconv.h>
#else
#include <windows.h>
#endif

#include <clocale>
#include <initializer_list>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Windows-1251 by its table, as an oracle of its own: ASCII as itself,
// the letters А to я at 0xC0 to 0xFF, Ё at 0xA8 and ё at 0xB8.
std::string shown_in_utf8(const char *cp1251)
{
	static const char *const letters[64] = {
		"А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й", "К", "Л", "М",
		"Н", "О", "П", "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ",
		"Ъ", "Ы", "Ь", "Э", "Ю", "Я", "а", "б", "в", "г", "д", "е", "ж",
		"з", "и", "й", "к", "л", "м", "н", "о", "п", "р", "с", "т", "у",
		"ф", "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я",
	};
	std::string out;
	for (const char *p = cp1251; *p != '\0'; p++) {
		unsigned char byte = static_cast<unsigned char>(*p);
		if (byte < 0x80)
			out += *p;
		else if (byte >= 0xC0)
			out += letters[byte - 0xC0];
		else if (byte == 0xA8)
			out += "Ё";
		else if (byte == 0xB8)
			out += "ё";
		else
			out += "?";
	}
	return out;
}

// A text that rod shows, changed where rod stores it and nowhere else,
// fails here first, with the files that spell it for the tests.
TEST(StoredTexts, AreTheOnesTheTestsExpect)
{
	const char *const also = ", and the KOI8-R bytes of FromCp1251 in "
	    "tests/terminal_test.cpp and of OnTerminal.CharacterSetComesFromTheEnvironment "
	    "in tests/on_terminal_test.cpp";
	EXPECT_EQ(shown_in_utf8(rod_prompt), rod_prompt_text)
	    << "src/prompts.h's rod_prompt is not what tests/runner/texts.h's "
	       "rod_prompt_text shows: change that too" << also;
	EXPECT_EQ(shown_in_utf8(bend_prompt), bend_prompt_text)
	    << "src/prompts.h's bend_prompt is not what tests/runner/texts.h's "
	       "bend_prompt_text shows: change that too" << also;
	EXPECT_EQ(shown_in_utf8(press_any_key), pause_text)
	    << "src/posix/wait_text.h's press_any_key is not what "
	       "tests/runner/texts.h's pause_text shows: change that too";
}

} // namespace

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
		{ rod_prompt, "UTF-8", rod_prompt_text.c_str() },
		{ bend_prompt, "UTF-8", bend_prompt_text.c_str() },
		{ bend_prompt, "utf8", bend_prompt_text.c_str() },
		{ press_any_key, "UTF-8", pause_text.c_str() },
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

// A character set's name as locales and users spell it: case, dashes and
// underscores do not count (glibc's "utf8", a remote login's "Utf-8").
TEST(CodesetNames, AreReadWhateverTheirSpelling)
{
	const struct {
		const char *name;
		bool utf8, cp1251;
	} cases[] = {
		{ "UTF-8", true, false }, { "utf8", true, false }, { "Utf-8", true, false },
		{ "UTF_8", true, false }, { "CP1251", false, true }, { "cp1251", false, true },
		{ "windows-1251", false, true }, { "WINDOWS_1251", false, true },
		{ "KOI8-R", false, false }, { "UTF-16", false, false }, { "", false, false },
	};
	for (auto &c : cases) {
		EXPECT_EQ(is_utf8(c.name), c.utf8) << c.name;
		EXPECT_EQ(is_cp1251(c.name), c.cp1251) << c.name;
	}
}

struct CodesetCase {
	const char *lc_all, *lc_ctype, *lang;
	const char *want;
};

void expect_codesets(std::initializer_list<CodesetCase> cases)
{
	for (auto &c : cases)
		EXPECT_EQ(terminal_codeset(c.lc_all, c.lc_ctype, c.lang), c.want)
		    << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
		    << " " << (c.lang ? c.lang : "-");
}

// The variable that decides, and where it says nothing a terminal can
// use, UTF-8.  Only C.UTF-8, which every glibc has, is taken as
// installed; UTF-8 is a converter every iconv has.
TEST(TerminalCodeset, FromTheEnvironment)
{
	expect_codesets({
		{ nullptr, nullptr, "C.UTF-8", "UTF-8" },
		{ nullptr, "C.UTF-8", "de_DE.ISO-8859-1", "UTF-8" },
		{ "C.UTF-8", "xx_XX.KOI8-R", nullptr, "UTF-8" },
		{ "", "", "C.UTF-8", "UTF-8" },
		{ nullptr, "UTF-8", nullptr, "UTF-8" },
		// A name without a character set, not installed here: nothing
		// is known of the terminal, as with C.
		{ nullptr, nullptr, "xx_XX", "UTF-8" },
		{ nullptr, nullptr, "en_US", "UTF-8" },
		{ "ru_RU@euro", nullptr, nullptr, "UTF-8" },
		{ nullptr, nullptr, nullptr, "UTF-8" },
		{ "C", nullptr, nullptr, "UTF-8" },
		{ "POSIX", nullptr, "xx_XX.KOI8-R", "UTF-8" },
		// A character set iconv does not know would leave the prompts
		// in Windows-1251; a wide one fills the screen with NULs.
		{ nullptr, nullptr, "ru_RU.bogus", "UTF-8" },
		{ "en_GB.NOSUCHSET", nullptr, nullptr, "UTF-8" },
		{ nullptr, nullptr, "ru_RU.UTF-16", "UTF-8" },
		{ nullptr, nullptr, "ru_RU.utf16le", "UTF-8" },
		{ nullptr, "xx_XX.UTF-32", nullptr, "UTF-8" },
		{ nullptr, nullptr, "ru_RU.UCS-2", "UTF-8" },
		{ "ru_RU.UCS-4BE", nullptr, nullptr, "UTF-8" },
		{ nullptr, "UTF-16", nullptr, "UTF-8" },
	});
}

// The character set a name gives, also where the locale it names is not
// installed (a remote login carries the client's), once iconv knows it.
TEST(TerminalCodeset, NamedCharacterSet)
{
	if (missing_cp1251_converter())
		GTEST_SKIP() << "this C library has no converter from CP1251";
	expect_codesets({
		// An empty value is passed over, as if unset.
		{ "", nullptr, "xx_XX.KOI8-R", "KOI8-R" },
		{ nullptr, "", "xx_XX.KOI8-R", "KOI8-R" },
		{ nullptr, nullptr, "xx_XX.KOI8-R", "KOI8-R" },
		{ nullptr, nullptr, "xx_XX.utf8@euro", "utf8" },
		// A bare character set that iconv knows is the terminal's.
		{ nullptr, "KOI8-R", nullptr, "KOI8-R" },
		{ nullptr, nullptr, "ru_RU.ISO-8859-5", "ISO-8859-5" },
		{ nullptr, nullptr, "ru_RU.CP866", "CP866" },
		{ nullptr, nullptr, "zh_CN.GB18030", "GB18030" },
		// One that no terminal shows: UTF-8.
		{ nullptr, nullptr, "ru_RU.CSUCS4", "UTF-8" },
		{ nullptr, nullptr, "ru_RU.UTF-7", "UTF-8" },
		{ nullptr, nullptr, "ru_RU.EBCDIC-CYRILLIC", "UTF-8" },
		{ nullptr, nullptr, "ru_RU.ISO-10646/UCS2", "UTF-8" },
		// A dot and no set after it: none named, and the stored
		// Windows-1251 would show as garbage.
		{ nullptr, nullptr, "xx_XX.", "UTF-8" },
		{ nullptr, nullptr, "xx_XX.@euro", "UTF-8" },
	});
}

// By what iconv writes, not by the name: a set serves where ASCII stays
// itself, nothing is NUL and the Cyrillic letters it has are bytes above
// 0x7F.
TEST(ShowsText, ByWhatTheConversionWrites)
{
	if (missing_cp1251_converter())
		GTEST_SKIP() << "this C library has no converter from CP1251";
	const struct {
		const char *codeset;
		bool shows;
	} cases[] = {
		{ "UTF-8", true }, { "KOI8-R", true }, { "ISO-8859-5", true },
		{ "CP866", true }, { "GB18030", true }, { "CP1251", true },
		// Latin-1 has no Cyrillic, but shows ASCII as it is.
		{ "ISO-8859-1", true },
		// NULs in every ASCII letter, or a byte-order mark first.
		{ "UCS-4", false }, { "CSUCS4", false }, { "ISO-10646", false },
		{ "ISO-10646/UCS4", false }, { "10646-1:1993", false },
		{ "ISO-10646/UCS2", false }, { "CSUNICODE", false }, { "UTF-16", false },
		{ "WCHAR_T", false },
		// ASCII changed: '+' is "+-"; or another code for every letter.
		{ "UTF-7", false }, { "UTF-7-IMAP", false },
		{ "IBM1025", false }, { "EBCDIC-CYRILLIC", false },
		{ "IBM037", false },	// Latin-1 EBCDIC: no Cyrillic to check
		// ASCII kept, but Cyrillic as escapes and 7-bit codes.
		{ "ISO-2022-JP", false },
		{ "no-such-charset", false },
	};
	for (auto &c : cases)
		EXPECT_EQ(shows_text(c.codeset), c.shows) << c.codeset;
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

#else

namespace {

// The tests' UTF-8 text as UTF-16, by Windows' own converter.
std::wstring utf16(const std::string &utf8)
{
	std::wstring wide(utf8.size(), L'\0');
	const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
	    static_cast<int>(utf8.size()), &wide[0], static_cast<int>(wide.size()));
	wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
	return wide;
}

// What a Windows console is handed: UTF-16 from Windows-1251, with the
// CR LF that text mode would have made of each line end.
TEST(ConsoleText, Utf16WithCrLf)
{
	EXPECT_EQ(console_text(rod_prompt), utf16(with_crlf(rod_prompt_text)));
	EXPECT_EQ(console_text(bend_prompt), utf16(with_crlf(bend_prompt_text)));
	EXPECT_EQ(console_text("V = 999.92\n"), L"V = 999.92\r\n");
	EXPECT_EQ(console_text(""), L"");
}

} // namespace

#endif
