// SPDX-License-Identifier: MIT
// A person at a POSIX terminal: the wait for a key, and the signals and
// job control that must leave the terminal as the person had it.
#include "terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// What Windows' "pause" says in Russian, kept in the same character set
// as the prompts.
constexpr char press_any_key[] =
    "\xC4\xEB\xFF \xEF\xF0\xEE\xE4\xEE\xEB\xE6\xE5\xED\xE8\xFF "
    "\xED\xE0\xE6\xEC\xE8\xF2\xE5 \xEB\xFE\xE1\xF3\xFE "
    "\xEA\xEB\xE0\xE2\xE8\xF8\xF3 . . . ";

// What isatty() asks, without another symbol for the dynamic linker to
// look up at every start.
bool is_terminal(int fd)
{
	struct termios modes;
	return tcgetattr(fd, &modes) == 0;
}

// What the signal handlers share with the program.
struct termios saved_modes, key_modes;
volatile sig_atomic_t keyed = 0;	// the terminal is in key mode
volatile sig_atomic_t suspended = 0;	// stopped by Ctrl-Z, not yet shown again
volatile sig_atomic_t continued = 0;	// SIGCONT came since that Ctrl-Z
const std::string *volatile question = nullptr;	// on the screen, unanswered
struct sigaction suspend_action;

// Sets the terminal's modes only while rod's process group is the one in
// the terminal's foreground.  A background job's modes would be the
// shell's to suffer, and the kernel would stop rod for the attempt with
// SIGTTOU, also a stopped wait that a signal continues only to end it.
// Gives whether the terminal was rod's.
bool set_modes(int when, const struct termios &modes)
{
	sigset_t ttou, before;
	sigemptyset(&ttou);
	sigaddset(&ttou, SIGTTOU);
	sigprocmask(SIG_BLOCK, &ttou, &before);
	const bool ours = tcgetpgrp(STDIN_FILENO) == getpgrp();
	if (ours)
		tcsetattr(STDIN_FILENO, when, &modes);
	sigprocmask(SIG_SETMASK, &before, nullptr);
	return ours;
}

void show(const std::string &text)
{
	const char *p = text.data();
	std::size_t left = text.size();
	for (ssize_t n; left > 0; p += n, left -= static_cast<std::size_t>(n))
		if ((n = write(STDOUT_FILENO, p, left)) <= 0)
			break;
}

// Every signal whose default action ends the program: the terminal gets
// its modes back, then the signal does what it would have done, a core
// dump included.  (Shells like dash repair no terminal after a job.)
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
	if (keyed)
		set_modes(TCSANOW, saved_modes);
	// SA_RESETHAND has put back the default action, and the signal is
	// blocked until this handler returns: then it acts.
	raise(sig);
}

// Ctrl-Z: the shell gets the terminal as it was, and the program stops.
// The handler is put back once the program goes on, for the next Ctrl-Z.
extern "C" void restore_modes_and_stop(int)
{
	const int saved_errno = errno;
	if (keyed)
		set_modes(TCSANOW, saved_modes);
	suspended = 1;
	continued = 0;
	struct sigaction stop = {};
	stop.sa_handler = SIG_DFL;
	sigemptyset(&stop.sa_mask);
	sigaction(SIGTSTP, &stop, nullptr);
	sigset_t tstp;
	sigemptyset(&tstp);
	sigaddset(&tstp, SIGTSTP);
	sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
	raise(SIGTSTP);
	sigaction(SIGTSTP, &suspend_action, nullptr);
	// Not stopped at all: the kernel discards the stop where no shell
	// could continue rod (a terminal that runs rod as its only program,
	// as `xterm -e rod` or `ssh -t host rod` do), and the wait goes on.
	if (!continued) {
		suspended = 0;
		if (keyed)
			set_modes(TCSANOW, key_modes);
	}
	errno = saved_errno;
}

// Continued in the foreground (fg): key mode again, what was typed
// meanwhile (to the shell, most likely) does not answer the question, and
// the question is asked again below the shell's lines.  Continued in the
// background, rod leaves the terminal alone; reading it stops rod again
// until fg.  A SIGCONT with no Ctrl-Z before it asks nothing.
extern "C" void take_the_terminal_back(int)
{
	const int saved_errno = errno;
	continued = 1;
	if (suspended) {
		const bool ours = keyed ? set_modes(TCSAFLUSH, key_modes)
		    : tcgetpgrp(STDIN_FILENO) == getpgrp();
		if (ours) {
			suspended = 0;
			if (const std::string *q = question)
				show(*q);
		}
	}
	errno = saved_errno;
}

// The handlers, put in while a person is at the terminal.  A signal that
// whoever started the program ignores (nohup's hangup, a background job's
// interrupt) stays ignored.  Reads and waits interrupted by Ctrl-Z and
// fg go on.
class Signals {
public:
	void take()
	{
		struct sigaction die = {};
		die.sa_handler = restore_modes_and_die;
		die.sa_flags = SA_RESETHAND;
		sigemptyset(&die.sa_mask);
		for (int sig : fatal_signals)
			take(sig, die);
#ifdef SIGRTMIN
		for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
			take(sig, die);
#endif

		suspend_action = {};
		suspend_action.sa_handler = restore_modes_and_stop;
		suspend_action.sa_flags = SA_RESTART;
		sigemptyset(&suspend_action.sa_mask);
		take(SIGTSTP, suspend_action);

		struct sigaction resume = {};
		resume.sa_handler = take_the_terminal_back;
		resume.sa_flags = SA_RESTART;
		sigemptyset(&resume.sa_mask);
		take(SIGCONT, resume);
	}

	void give_back()
	{
		for (int sig = 1; sig < NSIG; sig++)
			if (taken_[sig])
				sigaction(sig, &previous_[sig], nullptr);
	}

private:
	void take(int sig, const struct sigaction &action)
	{
		struct sigaction before;
		if (sig <= 0 || sig >= NSIG || sigaction(sig, nullptr, &before) != 0
		    || before.sa_handler == SIG_IGN)
			return;
		previous_[sig] = before;
		taken_[sig] = sigaction(sig, &action, nullptr) == 0;
	}

	struct sigaction previous_[NSIG];
	bool taken_[NSIG] = {};
} signals;

} // namespace

// Files and pipes get the stored bytes whatever the environment says: a
// program reading them expects the same bytes on every system.
Terminal::Terminal()
{
	if (!is_terminal(STDOUT_FILENO))
		return;
	std::string codeset = terminal_codeset(std::getenv("LC_ALL"),
	    std::getenv("LC_CTYPE"), std::getenv("LANG"));
	if (!is_cp1251(codeset))
		codeset_ = codeset;
	interactive_ = is_terminal(STDIN_FILENO);
	if (interactive_)
		signals.take();
}

Terminal::~Terminal()
{
	if (interactive_)
		signals.give_back();
}

std::string Terminal::text(std::string_view cp1251) const
{
	return from_cp1251(cp1251, codeset_);
}

ConsoleWriter Terminal::console() const
{
	return nullptr;
}

void Terminal::asking(const std::string *text)
{
	question = text;
}

// A person at a terminal gets the wait; a script feeding a pipe, or
// writing to a file, does not.  No "pause" command is looked up on PATH.
void Terminal::wait_for_key(Output &out) const
{
	if (!interactive_ || tcgetattr(STDIN_FILENO, &saved_modes) != 0)
		return;

	// One key, unechoed; TCSAFLUSH drops what was typed ahead, so only
	// a key pressed once the question is asked answers it.
	key_modes = saved_modes;
	key_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
	key_modes.c_cc[VMIN] = 1;
	key_modes.c_cc[VTIME] = 0;
	const std::string wait_text = text(press_any_key);
	asking(&wait_text);
	keyed = 1;
	set_modes(TCSAFLUSH, key_modes);

	out.write(wait_text);
	out.flush();
	// A terminal left non-blocking by another program still waits.
	char key;
	while (read(STDIN_FILENO, &key, 1) < 0) {
		pollfd key_pressed = { STDIN_FILENO, POLLIN, 0 };
		if (errno == EAGAIN)
			poll(&key_pressed, 1, -1);
		else if (errno != EINTR)
			break;
	}

	// The flush drops the rest of a key that sends several bytes
	// (arrows, function keys, non-ASCII letters).
	set_modes(TCSAFLUSH, saved_modes);
	keyed = 0;
	asking(nullptr);
	out.write("\n");
	out.flush();
}
