// SPDX-License-Identifier: MIT
#ifndef ROD_DIALOGUE_H
#define ROD_DIALOGUE_H

#include <functional>
#include <string>

#include "output.h"
#include "reader.h"

// The questions, as the program stores them: Windows-1251.
// "Введите длину стержня\n", "Введите длину изгиба\n".
inline constexpr char rod_prompt[] =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
    "\xF1\xF2\xE5\xF0\xE6\xED\xFF\n";
inline constexpr char bend_prompt[] =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
    "\xE8\xE7\xE3\xE8\xE1\xE0\n";

struct Prompts {
	std::string rod;
	std::string bend;
};

// Told of each question just before it is written.
using Asking = std::function<void(const std::string &question)>;

// Asks for the rod's length and the bend's, reads each, and writes
// "V = ", V and a line end.  Nothing read is checked: what the reader
// makes of the input is what V is computed from.
void converse(Reader &in, Output &out, const Prompts &prompts,
    int min_exponent_digits, const Asking &asking = {});

#endif
