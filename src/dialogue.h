// SPDX-License-Identifier: MIT
#ifndef ROD_DIALOGUE_H
#define ROD_DIALOGUE_H

#include <functional>
#include <string>

#include "output.h"
#include "reader.h"

struct Prompts {
	std::string rod;
	std::string bend;
};

// Told of each question just before it is written.
using Asking = std::function<void(const std::string &question)>;

// Asks for the rod's length and the bend's, reads each, and writes
// "V = ", V and a line end, which it gives.  Nothing read is checked: what
// the reader makes of the input is what V is computed from.
std::string converse(Reader &in, Output &out, const Prompts &prompts,
    int min_exponent_digits, const Asking &asking = {});

#endif
