// SPDX-License-Identifier: MIT
// rod's texts as the tests expect them: the stored bytes written here from
// their values, not taken from the program (terminal_test.cpp checks the
// two agree), and what a UTF-8 terminal shows of them.
#ifndef ROD_TESTS_TEXTS_H
#define ROD_TESTS_TEXTS_H

#include <string>

// Windows-1251, as files and pipes get them.
inline const std::string rod_prompt_cp1251 =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5\x20\xE4\xEB\xE8\xED\xF3\x20\xF1\xF2"
    "\xE5\xF0\xE6\xED\xFF\x0A";
inline const std::string bend_prompt_cp1251 =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5\x20\xE4\xEB\xE8\xED\xF3\x20\xE8\xE7"
    "\xE3\xE8\xE1\xE0\x0A";

// The same, and the wait for a key, in UTF-8.
inline const std::string rod_prompt_text = "Введите длину стержня\n";
inline const std::string bend_prompt_text = "Введите длину изгиба\n";
inline const std::string pause_text = "Для продолжения нажмите любую клавишу . . . ";

// text with each line end as a terminal writes it: CR LF.
inline std::string with_crlf(const std::string &text)
{
	std::string out;
	for (char c : text) {
		if (c == '\n')
			out += '\r';
		out += c;
	}
	return out;
}

// How many UTF-16 units text is, at a Windows console: one for each
// character (all in the Basic Multilingual Plane), and the CR of each
// line end.
inline std::size_t utf16_units(const std::string &text)
{
	std::size_t units = 0;
	for (unsigned char c : with_crlf(text))
		if ((c & 0xC0) != 0x80)
			units++;
	return units;
}

#endif
