// SPDX-License-Identifier: MIT
#ifndef ROD_MESSAGES_H
#define ROD_MESSAGES_H

// Marks what rod says of itself for the translators' catalogue (po/).
// The prompts and the result line are not among it: they are fixed bytes.
#define N_(text) text

// Tells standard error, in the user's language and character set, what
// could not be done and why: "rod: <what, translated>: <reason>".
void complain(const char *what, int error);

// The exit status after a run whose input ended on read_error and whose
// output failed with write_error (errno values, 0 for none): each failure
// is told, the read error first, and any makes the status 1.
int exit_status(int read_error, int write_error);

#endif
