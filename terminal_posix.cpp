// SPDX-License-Identifier: MIT
#include "terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <iterator>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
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

bool is_cp1251(const std::string &codeset)
{
	std::string name;
	for (char c : codeset)
		if (c >= 'a' && c <= 'z')
			name += static_cast<char>(c - 'a' + 'A');
		else if (c != '-' && c != '_')
			name += c;
	return name == "CP1251" || name == "WINDOWS1251";
}

// What isatty() asks, without another symbol for the dynamic linker to
// look up at every start.
bool is_terminal(int fd)
{
	struct termios modes;
	return tcgetattr(fd, &modes) == 0;
}

// The key wait's state, for the signal handlers.
struct termios saved_modes, key_modes;
struct sigaction suspend_action;
const std::string *wait_text;		// press_any_key, as the terminal shows it
volatile sig_atomic_t suspended = 0;	// stopped by Ctrl-Z, not yet shown again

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

// Signals that end the program by default: the terminal gets its modes
// back, then the signal does what it would have done.
constexpr int fatal_signals[] = { SIGHUP, SIGINT, SIGQUIT, SIGTERM };

extern "C" void restore_modes_and_die(int sig)
{
	set_modes(TCSANOW, saved_modes);
	// SA_RESETHAND has put back the default action; it acts as soon as
	// this handler returns.
	raise(sig);
}

// Ctrl-Z: the shell gets the terminal as it was, and the program stops.
// The handler is put back once the program goes on, for the next Ctrl-Z.
extern "C" void restore_modes_and_stop(int)
{
	const int saved_errno = errno;
	set_modes(TCSANOW, saved_modes);
	suspended = 1;
	struct sigaction stop = {};
	stop.sa_handler = SIG_DFL;
	sigemptyset(&stop.sa_mask);
	sigaction(SIGTSTP, &stop, nullptr);
	sigset_t tstp;
	sigemptyset(&tstp);
	sigaddset(&tstp, SIGTSTP);
	sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
	raise(SIGTSTP);
	// Continued.
	sigaction(SIGTSTP, &suspend_action, nullptr);
	errno = saved_errno;
}

// Continued in the foreground (fg): key mode again, what was typed
// meanwhile (to the shell, most likely) does not answer the question, and
// the question is asked again below the shell's lines.  Continued in the
// background, rod leaves the terminal alone; reading it stops rod again
// until fg.
extern "C" void retake_key_mode(int)
{
	const int saved_errno = errno;
	if (set_modes(TCSAFLUSH, key_modes) && suspended) {
		suspended = 0;
		const char *p = wait_text->data();
		std::size_t left = wait_text->size();
		for (ssize_t n; left > 0; p += n, left -= static_cast<std::size_t>(n))
			if ((n = write(STDOUT_FILENO, p, left)) <= 0)
				break;
	}
	errno = saved_errno;
}

// Handlers for the wait, put in and taken out again together.  A signal
// that whoever started the program ignores (nohup's hangup, a background
// job's interrupt) stays ignored.
class WaitSignals {
public:
	WaitSignals()
	{
		struct sigaction die = {};
		die.sa_handler = restore_modes_and_die;
		die.sa_flags = SA_RESETHAND;
		sigemptyset(&die.sa_mask);
		for (int sig : fatal_signals)
			take(sig, die);

		suspend_action = {};
		suspend_action.sa_handler = restore_modes_and_stop;
		sigemptyset(&suspend_action.sa_mask);
		take(SIGTSTP, suspend_action);

		struct sigaction resume = {};
		resume.sa_handler = retake_key_mode;
		sigemptyset(&resume.sa_mask);
		take(SIGCONT, resume);
	}

	~WaitSignals()
	{
		for (std::size_t i = 0; i < taken_; i++)
			sigaction(signals_[i], &previous_[i], nullptr);
	}

	WaitSignals(const WaitSignals &) = delete;
	WaitSignals &operator=(const WaitSignals &) = delete;

private:
	void take(int sig, const struct sigaction &action)
	{
		struct sigaction before;
		sigaction(sig, nullptr, &before);
		if (before.sa_handler == SIG_IGN)
			return;
		signals_[taken_] = sig;
		previous_[taken_++] = before;
		sigaction(sig, &action, nullptr);
	}

	static constexpr std::size_t most = std::size(fatal_signals) + 2;
	int signals_[most];
	struct sigaction previous_[most];
	std::size_t taken_ = 0;
};

} // namespace

std::string terminal_codeset(const char *lc_all, const char *lc_ctype,
    const char *lang)
{
	// The variable that decides LC_CTYPE, as the C library picks it.
	std::string name;
	for (const char *value : { lc_all, lc_ctype, lang })
		if (value != nullptr && *value != '\0') {
			name = value;
			break;
		}
	// No locale chosen: today's terminals are UTF-8, the same guess
	// that language runtimes make when they coerce the C locale.
	if (name.empty() || name == "C" || name == "POSIX")
		return "UTF-8";

	if (locale_t user = newlocale(LC_CTYPE_MASK, name.c_str(), nullptr)) {
		std::string codeset = nl_langinfo_l(CODESET, user);
		freelocale(user);
		return codeset;
	}
	// A locale that is not installed here (a remote login carries the
	// client's) still names the terminal's character set:
	// language_TERRITORY.CODESET@modifier, or a bare "UTF-8".  A name
	// without one ("en_US", "ru_RU") says nothing of it, and gets the
	// same guess as C.
	name = name.substr(0, name.find('@'));
	const auto dot = name.find('.');
	if (dot != std::string::npos)
		return name.substr(dot + 1);
	iconv_t cd = iconv_open(name.c_str(), "CP1251");
	if (cd == reinterpret_cast<iconv_t>(-1))
		return "UTF-8";
	iconv_close(cd);
	return name;
}

std::string from_cp1251(std::string_view cp1251, const std::string &codeset)
{
	std::string unchanged(cp1251);
	if (codeset.empty())
		return unchanged;
	iconv_t cd = iconv_open(codeset.c_str(), "CP1251");
	if (cd == reinterpret_cast<iconv_t>(-1))
		return unchanged;

	std::string out(cp1251.size() * 4 + 16, '\0');
	char *in = unchanged.data();
	std::size_t in_left = unchanged.size();
	char *to = out.data();
	std::size_t to_left = out.size();
	const auto failed = static_cast<std::size_t>(-1);
	bool ok = iconv(cd, &in, &in_left, &to, &to_left) != failed
	    && iconv(cd, nullptr, nullptr, &to, &to_left) != failed;
	iconv_close(cd);
	if (!ok)
		return unchanged;
	out.resize(out.size() - to_left);
	return out;
}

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
}

std::string Terminal::text(std::string_view cp1251) const
{
	return from_cp1251(cp1251, codeset_);
}

// A person at a terminal gets the wait; a script feeding a pipe, or
// writing to a file, does not.  No "pause" command is looked up on PATH.
void Terminal::wait_for_key(Output &out) const
{
	if (!is_terminal(STDOUT_FILENO)
	    || tcgetattr(STDIN_FILENO, &saved_modes) != 0)
		return;

	// One key, unechoed; TCSAFLUSH drops what was typed ahead, so only
	// a key pressed once the question is asked answers it.
	key_modes = saved_modes;
	key_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
	key_modes.c_cc[VMIN] = 1;
	key_modes.c_cc[VTIME] = 0;
	const std::string question = text(press_any_key);
	wait_text = &question;
	{
		const WaitSignals signals;
		set_modes(TCSAFLUSH, key_modes);

		out.write(question);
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
	}
	out.write("\n");
	out.flush();
}
