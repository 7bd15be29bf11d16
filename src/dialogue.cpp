// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include <limits>

#include "formula.h"
#include "number_text.h"

namespace {

void ask(Reader &in, Output &out, const std::string &question, double &length,
    const Asking &asking)
{
	if (asking)
		asking(question);
	out.write(question);
	out.flush();
	in.read(length);
}

} // namespace

std::string converse(Reader &in, Output &out, const Prompts &prompts,
    int min_exponent_digits, const Asking &asking)
{
	// A length that no read stores (the input ended, or an earlier read
	// failed) makes V print as nan, the same on every run.
	double L = std::numeric_limits<double>::quiet_NaN();
	double x = std::numeric_limits<double>::quiet_NaN();

	// Each question is on the screen, or in the pipe of a program that
	// answers it, before its read waits.
	ask(in, out, prompts.rod, L, asking);
	ask(in, out, prompts.bend, x, asking);

	// Ahead of whatever the key wait writes, also when output is a file.
	const std::string result = "V = "
	    + number_text(formula_v(L, x), min_exponent_digits) + "\n";
	out.write(result);
	out.flush();
	return result;
}
