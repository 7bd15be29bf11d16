// SPDX-License-Identifier: MIT
#include "formula.h"

// The grouping below is the formula's own and must not be "simplified":
// M / E is recomputed rather than replaced by S * x, powers are repeated
// products, and products chain left to right.  Any rewrite changes the
// last bits of V, and for extreme inputs whether V overflows.
double formula_v(double L, double x)
{
	const int E = 20000;
	const double S = 0.1;

	double M = E * S * x;
	double h = x / L;

	double A[4];
	A[0] = ((M / E * -2 * h * h * h * h - M / E * h * h * h) + M / E * 3 * h)
	    / (2 * h * h - 2);
	A[1] = ((M / E * 3 * h + M / E * 2 * h * h * h * h * h * h)
	    - M / E * 6 * h * h * h * h) / (2 * h * h - 2);
	A[2] = (M / E * 1.5 * h * h) * ((h * h + 1) / (h * h - 1));
	A[3] = ((M / E * h * h * h * h - M / E * h * h) * 2.5) / (h * h - 1);

	double summ = 0;
	for (int i = 0; i < 4; i++)
		summ = summ + A[i];

	return M / L + summ;
}
