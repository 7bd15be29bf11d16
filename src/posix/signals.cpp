// SPDX-License-Identifier: MIT
#include "posix/signals.h"

#include <cerrno>
#include <csignal>

#include <sys/select.h>
#include <unistd.h>

namespace signals {

namespace {

// What the handlers share with the main path.
struct termios exit_modes;
volatile sig_atomic_t restore_modes = 0;	// exit_modes hold, and go back
volatile sig_atomic_t stop_request = 0;	// Ctrl-Z came

// Every signal whose default action ends the program: the terminal gets
// its modes back, then the signal does what it would have done, a core
// dump included.  (Shells like dash repair no terminal after a job.)
// SIGKILL and SIGSTOP cannot be caught, and the C library keeps two
// real-time signals below SIGRTMIN for itself.
constexpr int fatal_signals[] = {
	SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
	SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE,
	SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGSYS, SIGTRAP,
#ifdef SIGPOLL
	SIGPOLL,
#endif
#ifdef SIGPWR
	SIGPWR,
#endif
#ifdef SIGSTKFLT
	SIGSTKFLT,
#endif
};

extern "C" void restore_modes_and_die(int sig)
{
	if (restore_modes)
		set_modes(TCSANOW, exit_modes);
	// SA_RESETHAND has put back the default action, and the signal is
	// blocked until this handler returns: then it acts.
	raise(sig);
}

extern "C" void record_stop(int)
{
	stop_request = 1;
}

sigset_t job_signals()
{
	sigset_t set;
	sigemptyset(&set);
	sigaddset(&set, SIGTSTP);
	sigaddset(&set, SIGCONT);
	return set;
}

// The mask as install() found it, and the one the wait lets Ctrl-Z in with.
// Kept out everywhere else, a SIGCONT that continues rod after its own
// stop waits to be seen; let in, with its default action, it is gone.
sigset_t mask_before, wait_mask;
struct sigaction previous[NSIG];
bool installed[NSIG];

void install_handler(int sig, void (*handler)(int), int flags)
{
	struct sigaction before;
	if (sig <= 0 || sig >= NSIG || sigaction(sig, nullptr, &before) != 0
	    || before.sa_handler == SIG_IGN)
		return;
	struct sigaction action = {};
	action.sa_handler = handler;
	action.sa_flags = flags;
	sigemptyset(&action.sa_mask);
	previous[sig] = before;
	installed[sig] = sigaction(sig, &action, nullptr) == 0;
}

} // namespace

void install()
{
	const sigset_t job = job_signals();
	sigprocmask(SIG_BLOCK, &job, &mask_before);
	wait_mask = mask_before;
	sigdelset(&wait_mask, SIGTSTP);
	sigdelset(&wait_mask, SIGCONT);

	for (int sig : fatal_signals)
		install_handler(sig, restore_modes_and_die, SA_RESETHAND);
#ifdef SIGRTMIN
	for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
		install_handler(sig, restore_modes_and_die, SA_RESETHAND);
#endif
	install_handler(SIGTSTP, record_stop, 0);
}

void uninstall()
{
	for (int sig = 1; sig < NSIG; sig++)
		if (installed[sig]) {
			sigaction(sig, &previous[sig], nullptr);
			installed[sig] = false;
		}
	sigprocmask(SIG_SETMASK, &mask_before, nullptr);
}

void restore_on_exit(const struct termios *modes)
{
	restore_modes = 0;
	if (modes != nullptr) {
		exit_modes = *modes;
		restore_modes = 1;
	}
}

bool terminal_is_ours()
{
	const pid_t foreground = tcgetpgrp(STDIN_FILENO);
	return foreground == getpgrp() || (foreground < 0 && errno == ENOTTY);
}

// A background job's modes would be the shell's to suffer, and the kernel
// would stop rod for the attempt with SIGTTOU.
bool set_modes(int when, const struct termios &modes)
{
	const int saved_errno = errno;
	sigset_t ttou, before;
	sigemptyset(&ttou);
	sigaddset(&ttou, SIGTTOU);
	sigprocmask(SIG_BLOCK, &ttou, &before);
	const bool ours = terminal_is_ours();
	if (ours)
		tcsetattr(STDIN_FILENO, when, &modes);
	sigprocmask(SIG_SETMASK, &before, nullptr);
	errno = saved_errno;
	return ours;
}

bool wait_for_input()
{
	fd_set ready;
	FD_ZERO(&ready);
	FD_SET(STDIN_FILENO, &ready);
	// An error other than a signal is the read's to tell.
	return pselect(STDIN_FILENO + 1, &ready, nullptr, nullptr, nullptr,
	    &wait_mask) >= 0 || errno != EINTR;
}

// POSIX has a signal that the new mask lets in delivered before
// sigprocmask returns.
void let_in_pending()
{
	sigset_t blocked;
	sigprocmask(SIG_SETMASK, &wait_mask, &blocked);
	sigprocmask(SIG_SETMASK, &blocked, nullptr);
}

bool stop_asked()
{
	const bool asked = stop_request != 0;
	stop_request = 0;
	return asked;
}

bool stop(int sig)
{
	struct sigaction dfl = {}, mine;
	dfl.sa_handler = SIG_DFL;
	sigemptyset(&dfl.sa_mask);
	sigaction(sig, &dfl, &mine);
	if (mine.sa_handler == SIG_IGN) {
		sigaction(sig, &mine, nullptr);
		return false;
	}

	// Raised while blocked, the stop acts when let in alone, and
	// discards any SIGCONT that was waiting; the one that continues rod
	// then waits, blocked, to be seen.
	sigset_t only, before;
	sigemptyset(&only);
	sigaddset(&only, sig);
	sigprocmask(SIG_BLOCK, &only, &before);
	raise(sig);
	sigprocmask(SIG_UNBLOCK, &only, nullptr);
	sigprocmask(SIG_SETMASK, &before, nullptr);
	sigaction(sig, &mine, nullptr);

	sigset_t pending;
	sigpending(&pending);
	return sigismember(&pending, SIGCONT) == 1;
}

} // namespace signals
