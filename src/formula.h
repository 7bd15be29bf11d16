// SPDX-License-Identifier: MIT
#ifndef ROD_FORMULA_H
#define ROD_FORMULA_H

// V for a rod of length L bent over a length x, in whatever unit both
// were typed in.  Every operation is one IEEE double operation, in the
// order written, so the bits of V are the same on every target.
double formula_v(double L, double x);

#endif
