// SPDX-License-Identifier: MIT
// rod's texts as the tests expect them: the stored bytes are the
// program's own, read from where it keeps them, and what a UTF-8 terminal
// shows of them is spelled out here, which terminal_test.cpp checks
// against the stored bytes letter by letter.
#ifndef ROD_TESTS_TEXTS_H
#define ROD_TESTS_TEXTS_H

#include "../../src/posix/wait_text.h"
#include "../../src/prompts.h"

#include <string>

// Windows-1251, as files and pipes get them.
inline const std::string rod_prompt_cp1251 = rod_prompt;
inline const std::string bend_prompt_cp1251 = bend_prompt;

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
