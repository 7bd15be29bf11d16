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
#include "reader.h"
#include "terminal.h"

int main()
{
	// Windows' name for it; glibc maps it through locale.alias.  Nothing
	// below depends on whether the name is known.
	std::setlocale(LC_ALL, "Russian");

	// The console, if a person is at it; standard output, which keeps
	// its first write error for the end.
	const Terminal terminal;
	Output out(stdout, terminal.console());
	Reader in(stdin);

	// Ask for both lengths and answer with V.
	converse(in, out,
	    { terminal.text(rod_prompt), terminal.text(bend_prompt) },
	    exponent_digits(std::getenv("PRINTF_EXPONENT_DIGITS")),
	    Terminal::asking);

	// Leave the answer on the screen until the person has read it; input
	// that could not be read cannot answer the wait either.
	if (in.error() == 0)
		terminal.wait_for_key(out);

	// What could not be read or written is told once, at the end.
	return exit_status(in.error(), out.close());
}
