// SPDX-License-Identifier: MIT
#include "posix/signals.h"

#include <cerrno>
#include <chrono>
#include <csignal>

#include <sys/resource.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

namespace signals {

namespace {

// What the handlers share with the main path.
struct termios exit_modes;
volatile sig_atomic_t restore_modes = 0;	// exit_modes hold, and go back
volatile sig_atomic_t stop_request = 0;	// Ctrl-Z came
volatile sig_atomic_t continue_seen = 0;	// SIGCONT, not after rod's own stop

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

extern "C" void record_continue(int)
{
	continue_seen = 1;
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
// stop waits to be seen, and stop() drops it; one let in is a continue
// that rod saw no stop for.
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
	// The wait's mask is the one rod found, less the job signals (which
	// `env --block-signal=TSTP rod` would have blocked), as the kernel
	// reads it back: every symbol rod imports costs each start its lookup.
	const sigset_t job = job_signals();
	sigprocmask(SIG_UNBLOCK, &job, &mask_before);
	sigprocmask(SIG_BLOCK, &job, &wait_mask);

	for (int sig : fatal_signals)
		install_handler(sig, restore_modes_and_die, SA_RESETHAND);
#ifdef SIGRTMIN
	// The real-time signals, past the classic ones; the C library's own
	// among them, which it keeps below SIGRTMIN, cannot be caught:
	// sigaction refuses them.
	for (int sig = 32; sig < NSIG; sig++)
		install_handler(sig, restore_modes_and_die, SA_RESETHAND);
#endif
	install_handler(SIGTSTP, record_stop, 0);
	install_handler(SIGCONT, record_continue, 0);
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

namespace {

// A background job's modes and input would be the shell's to suffer, and
// the kernel would stop rod for the attempt with SIGTTOU.
template <class Change>
bool if_ours(Change change)
{
	const int saved_errno = errno;
	sigset_t ttou, before;
	sigemptyset(&ttou);
	sigaddset(&ttou, SIGTTOU);
	sigprocmask(SIG_BLOCK, &ttou, &before);
	const bool ours = terminal_is_ours();
	if (ours)
		change();
	sigprocmask(SIG_SETMASK, &before, nullptr);
	errno = saved_errno;
	return ours;
}

} // namespace

bool set_modes(int when, const struct termios &modes)
{
	return if_ours([&] { tcsetattr(STDIN_FILENO, when, &modes); });
}

bool discard_input()
{
	return if_ours([] { tcflush(STDIN_FILENO, TCIFLUSH); });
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

bool more_within(int ms, bool let_stops_in)
{
	fd_set ready;
	FD_ZERO(&ready);
	FD_SET(STDIN_FILENO, &ready);
	// The wait as pselect takes it: whole seconds, and the nanoseconds left.
	const std::chrono::milliseconds wait(ms);
	const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
	const struct timespec limit = { static_cast<time_t>(seconds.count()),
		static_cast<long>(std::chrono::nanoseconds(wait - seconds).count()) };
	return pselect(STDIN_FILENO + 1, &ready, nullptr, nullptr, &limit,
	    let_stops_in ? &wait_mask : nullptr) > 0;
}

// POSIX has a signal that the new mask lets in delivered before
// sigprocmask returns.
void let_in_pending()
{
	sigset_t blocked;
	sigprocmask(SIG_SETMASK, &wait_mask, &blocked);
	sigprocmask(SIG_SETMASK, &blocked, nullptr);
}

bool stop_pending()
{
	return stop_request != 0;
}

bool stop_asked()
{
	const bool asked = stop_request != 0;
	stop_request = 0;
	return asked;
}

bool continued()
{
	const bool seen = continue_seen != 0;
	continue_seen = 0;
	return seen;
}

namespace {

// Whether a SIGCONT was waiting, let in and so taken: its handler records
// it, where the flag is read and cleared again.
bool take_pending_continue()
{
	continue_seen = 0;
	sigset_t cont, before;
	sigemptyset(&cont);
	sigaddset(&cont, SIGCONT);
	sigprocmask(SIG_UNBLOCK, &cont, &before);
	sigprocmask(SIG_SETMASK, &before, nullptr);
	const bool taken = continue_seen != 0;
	continue_seen = 0;
	return taken;
}

} // namespace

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
	struct rusage running, after;
	getrusage(RUSAGE_SELF, &running);
	sigprocmask(SIG_BLOCK, &only, &before);
	raise(sig);
	sigprocmask(SIG_UNBLOCK, &only, nullptr);
	sigprocmask(SIG_SETMASK, &before, nullptr);
	getrusage(RUSAGE_SELF, &after);
	sigaction(sig, &mine, nullptr);

	// A SIGCONT sent just after a stop that was discarded (`kill -TSTP`,
	// `kill -CONT`, no shell above rod) waits there too.  A process that
	// stopped gave up the processor for it, which it counts as a
	// voluntary switch; one that ran on did not.  Either way the SIGCONT
	// is taken here, not left for a continue that rod saw no stop for.
	return take_pending_continue() && after.ru_nvcsw != running.ru_nvcsw;
}

} // namespace signals
