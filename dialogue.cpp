#include "dialogue.h"

#include <istream>
#include <limits>
#include <ostream>

#include "formula.h"
#include "number_text.h"

void converse(std::istream &in, std::ostream &out, const Prompts &prompts,
    int min_exponent_digits)
{
	// A length that no read stores (the input ended, or an earlier read
	// failed) makes V print as nan, the same on every run.
	double L = std::numeric_limits<double>::quiet_NaN();
	double x = std::numeric_limits<double>::quiet_NaN();

	out << prompts.rod;
	in >> L;
	out << prompts.bend;
	in >> x;

	out << "V = " << number_text(formula_v(L, x), min_exponent_digits)
	    << '\n';
	// Ahead of whatever the key wait writes, also when output is a file.
	out.flush();
}
