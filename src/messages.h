// SPDX-License-Identifier: MIT
#ifndef ROD_MESSAGES_H
#define ROD_MESSAGES_H

// Tells on standard error of a run whose input ended on read_error and
// whose output failed with write_error (errno values, 0 for none), the
// read error first, each as "rod: <what>: <reason>" in the user's own
// language and character set; gives the exit status: 1 after any failure,
// else 0.
int report_errors(int read_error, int write_error);

#endif
