// SPDX-License-Identifier: MIT
/*
 * rod: asks, in Russian, for the length of a rod and the length of a
 * bend, and prints
 *
 *	V = value
 *
 * where V = E*S*x/L + A0 + A1 + A2 + A3 (formula.cpp) with E = 20000,
 * S = 0.1, in printf's %g form with six significant digits.  Then it
 * waits for a key, where a person is at the console.  The exit status is
 * 0, or 1 if standard input could not be read or standard output could
 * not be written, which standard error is told.
 */

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "dialogue.h"
#include "messages.h"
#include "number_text.h"
#include "output.h"
#include "prompts.h"
#include "reader.h"
#include "terminal.h"

int main()
{
	// rod has always selected Windows' "Russian" (glibc maps it through
	// locale.alias), and what of the C library follows the locale keeps
	// behaving as it always has.  The reader and the number's text follow
	// none: the tests run with and without a Russian locale installed.
	std::setlocale(LC_ALL, "Russian");

	Terminal terminal;
	Output out(stdout, terminal.console_writer());
	Reader in(terminal.input(out));

	const std::string result = converse(in, out,
	    { terminal.for_output(rod_prompt), terminal.for_output(bend_prompt) },
	    exponent_digits(std::getenv("PRINTF_EXPONENT_DIGITS")),
	    [&](const std::string &question) { terminal.asking(question); });

	// Nothing to wait over where the answer could not be read or shown.
	if (in.error() == 0 && out.error() == 0)
		terminal.wait_for_key(out, result);

	return report_errors(in.error(), out.close());
}
