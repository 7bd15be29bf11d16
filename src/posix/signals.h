// SPDX-License-Identifier: MIT
// The signals that a person's terminal brings rod, for posix/terminal.cpp.
// The handlers of Ctrl-Z (SIGTSTP) and of SIGCONT only record them; those
// of the signals that end the program put the terminal's modes back
// first.  Everything
// else is the main path's: it blocks waiting in one place,
// wait_for_input(), with Ctrl-Z and SIGCONT let in, lets a pending one in
// between reads (let_in_pending()), and acts on what was recorded,
// stopping rod itself.
#ifndef ROD_POSIX_SIGNALS_H
#define ROD_POSIX_SIGNALS_H

#include <termios.h>

namespace signals {

// Puts the handlers in, for each signal that whoever started rod does not
// ignore, and keeps Ctrl-Z and SIGCONT out but for the waits.
void install();
// The handlers and the signal mask as install() found them.
void uninstall();

// The modes that a signal that ends rod puts back first, while rod's key
// mode is on the terminal (modes) or no longer is (null).
void restore_on_exit(const struct termios *modes);

// Whether the terminal on standard input is rod's to set modes on and
// write questions to: rod's process group has it in the foreground, or it
// is not rod's controlling terminal at all (rod has no job control there,
// whatever a shell may have over the program that started it).
bool terminal_is_ours();

// Sets the terminal's modes where it is ours; whether it was.
bool set_modes(int when, const struct termios &modes);
// Drops what is typed and not yet read, where the terminal is ours;
// whether it was.
bool discard_input();

// Waits, with Ctrl-Z and SIGCONT let in, until standard input has a byte
// (true) or a signal came (false).
bool wait_for_input();

// Whether standard input has a byte within ms milliseconds: for the rest
// of a key already begun, with the signals kept out, and for a paste that
// follows it, with Ctrl-Z and SIGCONT let in, since a Ctrl-Z there is one
// at the wait.
bool more_within(int ms, bool let_stops_in = false);

// Lets in a Ctrl-Z that came while the main path was busy.
void let_in_pending();

// Whether Ctrl-Z came since the last call.
bool stop_asked();
// Whether Ctrl-Z came and waits for stop_asked() to take it.
bool stop_pending();

// Whether rod was continued since the last call without a stop of its own
// (SIGSTOP, a cgroup freezer): a shell may have taken the terminal and
// given it back in its own modes meanwhile.
bool continued();

// Stops rod as sig (SIGTSTP, SIGTTIN) does by default, and gives whether
// rod was continued; false where the kernel discarded the stop, as it
// does where no shell could continue rod (an orphaned process group), or
// where sig is ignored.
bool stop(int sig);

} // namespace signals

#endif
