// SPDX-License-Identifier: MIT
#ifndef ROD_MESSAGES_H
#define ROD_MESSAGES_H

// Marks what rod says of itself for the translators' catalogue (po/).
// The prompts and the result line are not among it: they are fixed bytes.
#define N_(text) text

// The exit status after a run whose input ended on read_error and whose
// output failed with write_error (errno values, 0 for none): each failure
// is told on standard error, the read error first, as "rod: <what>:
// <reason>" in the user's own language and character set, and any makes
// the status 1.
int exit_status(int read_error, int write_error);

#endif
