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

// The worked example the tests answer with: a rod of 1 and a bend of 0.5,
// each answer on its own line or both on one, and its result line; and a
// rod of 3 with the same bend, where a test must tell which length was
// read.  tests/CMakeLists.txt reads the first pair from here for the
// tests that are CMake scripts.
inline const std::string rod_answer = "1\n";
inline const std::string bend_answer = "0.5\n";
inline const std::string both_answers = "1 0.5\n";
inline const std::string result_line = "V = 999.92\n";
inline const std::string other_rod_answer = "3\n";
inline const std::string other_result_line = "V = 333.309\n";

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
