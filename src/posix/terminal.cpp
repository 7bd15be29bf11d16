// SPDX-License-Identifier: MIT
// A person at a POSIX terminal: rod reads the answers from the terminal
// itself and waits there for a key, and acts on Ctrl-Z and fg between its
// own reads and writes, so that the screen always shows the question whose
// answer is read, and the terminal has the person's modes whenever rod is
// stopped or gone.
#include "terminal.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "posix/charset.h"
#include "posix/signals.h"
#include "posix/wait_text.h"

namespace {

// The terminal on standard input, opened again at path, non-blocking; -1
// where path cannot be opened or is another terminal.  /dev/tty opens
// also where the terminal's own node is another user's (after su) or
// hidden, but may be another terminal than standard input's: the device
// behind each, as the terminal itself tells it, says.
int open_again(const char *path, bool check_device)
{
	const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
	if (fd < 0 || !check_device)
		return fd;
	bool same = false;
#ifdef TIOCGDEV
	unsigned int device = 0, input = 0;
	same = ioctl(fd, TIOCGDEV, &device) == 0
	    && ioctl(STDIN_FILENO, TIOCGDEV, &input) == 0 && device == input;
#endif
	if (!same) {
		close(fd);
		return -1;
	}
	return fd;
}


// How long the bytes of one key may come apart, as VTIME counts (a
// tenth of a second): a serial line or a slow link splits an arrow key.
constexpr int key_gap_ms = 100;

// How much a paste at the wait may hold, its bytes no further apart than
// a key's, and still be taken as the one key that ends it.  A held key's
// repeats go on until it is let go.
constexpr std::size_t paste_bytes = 1 << 20;

} // namespace

struct Terminal::Interactive final : ByteSource {
	Interactive();
	~Interactive();
	int get() override;
	void unget(int c) override;

	bool handle_stops();
	void ask_again(bool below_the_line);
	void set_key_mode(int when);
	bool take_key_mode(int when);
	void take_key_mode_again();
	void leave_key_mode(int when);
	bool modes_changed();
	ssize_t read_ready(void *buf, std::size_t size);
	bool next_of_key(char &c);
	void take_rest_of_key(unsigned char first);
	bool take_paste();

	Output *out = nullptr;
	const std::string *question = nullptr;	// shown, not yet answered
	const std::string *above = nullptr;	// written again above it
	bool utf8 = false;	// the terminal's character set
	bool waiting_for_key = false;
	bool in_key_mode = false;	// rod's key modes are on the terminal
	bool suspended = false;	// stopped by Ctrl-Z, not yet asked again
	// Left so by another program: reads that cannot wait fail, as the C
	// library's would.
	const bool nonblocking = (fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK) != 0;
	// The terminal opened again, non-blocking: a Ctrl-Z between the wait
	// and the read drops what the wait saw, and a read that then blocked
	// would hold the Ctrl-Z off until the next line.  Where it cannot be
	// opened, standard input is read as it is, blocking: its flags are
	// the open file's, which rod shares with the shell, and a program
	// killed with them changed would leave the shell's terminal so.
	int ready_fd = -1;
	struct termios modes {};	// the person's, while rod's key mode is on
	struct termios key_modes {};	// rod's, as it set them
	char typed[256];	// read from the terminal, not yet taken
	std::size_t begin = 0, end = 0;
};

Terminal::Interactive::Interactive()
{
	if (nonblocking)
		return;
	// /dev/tty is the controlling terminal; standard input's own file,
	// by /proc, is the same terminal where a private /dev has no node.
	ready_fd = open_again("/dev/tty", true);
	if (ready_fd < 0)
		ready_fd = open_again("/proc/self/fd/0", false);
}

Terminal::Interactive::~Interactive()
{
	if (ready_fd >= 0)
		close(ready_fd);
}

// What is ready to be read, into buf: the count, or -1 with errno (EAGAIN
// where nothing was, after all).
ssize_t Terminal::Interactive::read_ready(void *buf, std::size_t size)
{
	return read(ready_fd >= 0 ? ready_fd : STDIN_FILENO, buf, size);
}

// What the signals recorded: gives whether the question was
// asked again, so that its answer begins afresh.
bool Terminal::Interactive::handle_stops()
{
	bool asked = false;
	for (;;) {
		if (signals::stop_asked()) {
			// Ctrl-Z: the shell gets the terminal as it was.
			leave_key_mode(TCSANOW);
			if (signals::stop(SIGTSTP)) {
				suspended = true;
			} else {
				// No shell could continue rod (`xterm -e rod`),
				// and what was typed of the answer is dropped (by
				// the terminal for Ctrl-Z, by ask_again() for a
				// stop sent by kill), as is what the terminal had
				// not yet shown, the result and the wait text
				// among it: the person is asked again, as after
				// fg.
				ask_again(true);
				asked = true;
			}
		} else if (!signals::terminal_is_ours() && signals::stop(SIGTTIN)) {
			// Continued in the background (bg): the terminal is the
			// shell's, and reading it would stop rod until fg; so
			// does this, without reading.
			suspended = true;
		} else {
			break;
		}
	}
	if (suspended && signals::terminal_is_ours()) {
		// fg: the modes may have changed while rod was stopped.
		suspended = false;
		if (waiting_for_key)
			take_key_mode(TCSAFLUSH);
		ask_again(false);
		asked = true;
	} else if (signals::continued() && waiting_for_key && in_key_mode
	    && modes_changed()) {
		// Continued after a stop that rod could not see (SIGSTOP):
		// the shell that took the terminal meanwhile gave it back in
		// its own modes, or someone changed them.
		take_key_mode_again();
		ask_again(false);
		asked = true;
	} else if (waiting_for_key && !in_key_mode) {
		take_key_mode(TCSANOW);
	}
	return asked;
}

// Whether the terminal's modes are no longer those rod set for the key.
bool Terminal::Interactive::modes_changed()
{
	struct termios now;
	if (tcgetattr(STDIN_FILENO, &now) != 0)
		return false;
	return now.c_iflag != key_modes.c_iflag || now.c_oflag != key_modes.c_oflag
	    || now.c_cflag != key_modes.c_cflag || now.c_lflag != key_modes.c_lflag
	    || now.c_cc[VMIN] != key_modes.c_cc[VMIN]
	    || now.c_cc[VTIME] != key_modes.c_cc[VTIME];
}

// Below the shell's lines after fg, or below the line that Ctrl-Z left.
// Only what is typed once the question shows answers it: not what rod had
// read, nor what waits on the terminal (a ^Z that a shell's line editor
// let through as a byte, a line that a stop sent by kill left in place).
// At the wait, the result line comes again too: Ctrl-Z drops output that
// the terminal has not yet shown.
void Terminal::Interactive::ask_again(bool below_the_line)
{
	if (question == nullptr && above == nullptr)
		return;
	begin = end = 0;
	signals::discard_input();
	if (below_the_line)
		out->write("\n");
	if (above != nullptr)
		out->write(*above);
	if (question != nullptr)
		out->write(*question);
	out->flush();
}

// The settings rod makes for a key: the rest of the terminal's modes stay
// the person's.
constexpr tcflag_t key_flags = ICANON | ECHO;

// One key, unechoed, over the person's modes: TCSAFLUSH drops what was
// typed ahead, so that only a key pressed once the wait text shows
// answers it.
void Terminal::Interactive::set_key_mode(int when)
{
	struct termios key = modes;
	key.c_lflag &= ~key_flags;
	key.c_cc[VMIN] = 1;
	key.c_cc[VTIME] = 0;
	signals::restore_on_exit(&modes);
	in_key_mode = signals::set_modes(when, key);
	if (in_key_mode)
		tcgetattr(STDIN_FILENO, &key_modes);
	else
		signals::restore_on_exit(nullptr);
}

// The key mode over the modes the terminal has now, the person's.
bool Terminal::Interactive::take_key_mode(int when)
{
	if (tcgetattr(STDIN_FILENO, &modes) != 0)
		return false;
	set_key_mode(when);
	return true;
}

// The key mode again over modes that changed while rod, in its key mode,
// was stopped by a signal it could not catch, or ran on: what the terminal
// has now is rod's key mode with another's change, or a shell's own modes
// (dash gives back none of a job's).  The person's modes stay those rod
// found, with only what changed outside the settings rod makes for the
// key carried over: what rod gives back is never its own key mode.
void Terminal::Interactive::take_key_mode_again()
{
	struct termios now;
	if (tcgetattr(STDIN_FILENO, &now) != 0)
		return;
	now.c_lflag = (now.c_lflag & ~key_flags) | (modes.c_lflag & key_flags);
	now.c_cc[VMIN] = modes.c_cc[VMIN];
	now.c_cc[VTIME] = modes.c_cc[VTIME];
	modes = now;
	set_key_mode(TCSAFLUSH);
}

void Terminal::Interactive::leave_key_mode(int when)
{
	if (!in_key_mode)
		return;
	signals::set_modes(when, modes);
	signals::restore_on_exit(nullptr);
	in_key_mode = false;
}

int Terminal::Interactive::get()
{
	for (;;) {
		if (begin < end)
			return static_cast<unsigned char>(typed[begin++]);
		if (nonblocking)
			signals::let_in_pending();
		if (handle_stops())
			return ByteSource::asked_again;
		if (!nonblocking && !signals::wait_for_input())
			continue;
		const ssize_t n = read_ready(typed, sizeof typed);
		if (n > 0) {
			begin = 0;
			end = static_cast<std::size_t>(n);
		} else if (n == 0) {
			errno = 0;
			return EOF;
		} else if (errno != EINTR && (errno != EAGAIN || nonblocking)) {
			return EOF;
		}
	}
}

// The next byte of a key begun, within the gap its bytes may come apart.
bool Terminal::Interactive::next_of_key(char &c)
{
	return signals::more_within(key_gap_ms) && read_ready(&c, 1) == 1;
}

// The rest of a key that sends several bytes, however they come: a UTF-8
// letter's continuation bytes; an escape sequence (ESC [ ... final byte,
// ESC [ [ x, ESC O x, or ESC and one key, as Alt sends it).  Esc alone
// ends once nothing follows it within the gap.
void Terminal::Interactive::take_rest_of_key(unsigned char first)
{
	char c;
	if (first == 0x1b) {
		if (!next_of_key(c))
			return;
		if (c == 'O') {
			next_of_key(c);
		} else if (c == '[') {
			// Parameters and intermediates up to a final byte, at most
			// as many as a function key sends with its modifiers.
			for (int n = 0; n < 16 && next_of_key(c); n++)
				if (c >= 0x40 && c <= 0x7e) {
					if (n == 0 && c == '[')
						next_of_key(c);	// the Linux console's F1
					break;
				}
		}
		return;
	}
	if (!utf8 || first < 0xc2 || first > 0xf4)
		return;
	for (int more = first >= 0xf0 ? 3 : first >= 0xe0 ? 2 : 1; more > 0; more--)
		if (!next_of_key(c) || (static_cast<unsigned char>(c) & 0xc0) != 0x80)
			return;
}

// What follows the key with no pause longer than a key's, up to a bound:
// a paste ends the wait as one key, and none of it is left for the
// shell's next command line.  A person who types on is held up by one gap
// alone.  A Ctrl-Z within it is one at the wait, which goes on after fg:
// false then.
bool Terminal::Interactive::take_paste()
{
	char rest[4096];
	for (std::size_t taken = 0; taken < paste_bytes && !signals::stop_pending()
	    && signals::more_within(key_gap_ms, true);) {
		const ssize_t n = read_ready(rest, sizeof rest);
		if (n <= 0)
			break;
		taken += static_cast<std::size_t>(n);
	}
	return !signals::stop_pending();
}

void Terminal::Interactive::unget(int c)
{
	if (begin > 0)
		typed[--begin] = static_cast<char>(c);
}

// Files and pipes get the stored bytes whatever the environment says: a
// program reading them expects the same bytes on every system.
Terminal::Terminal()
    : stream_(stdin)
{
	if (!isatty(STDOUT_FILENO))
		return;
	std::string codeset = terminal_codeset(std::getenv("LC_ALL"),
	    std::getenv("LC_CTYPE"), std::getenv("LANG"));
	if (!is_cp1251(codeset))
		codeset_ = codeset;
	if (!isatty(STDIN_FILENO))
		return;
	interactive_ = std::make_unique<Interactive>();
	interactive_->utf8 = is_utf8(codeset);
	signals::install();
}

Terminal::~Terminal()
{
	if (interactive_)
		signals::uninstall();
}

std::string Terminal::for_output(std::string_view cp1251) const
{
	return from_cp1251(cp1251, codeset_);
}

ConsoleWriter Terminal::console_writer() const
{
	return nullptr;
}

ByteSource &Terminal::input(Output &out)
{
	if (!interactive_)
		return stream_;
	interactive_->out = &out;
	return *interactive_;
}

// A Ctrl-Z that came before the question shows stops rod now; after fg,
// the question is asked once, by the caller.
void Terminal::asking(const std::string &question)
{
	if (!interactive_)
		return;
	interactive_->question = nullptr;
	signals::let_in_pending();
	interactive_->handle_stops();
	interactive_->question = &question;
}

// A person at a terminal gets the wait; a script feeding a pipe, or
// writing to a file, does not.  No "pause" command is looked up on PATH.
void Terminal::wait_for_key(Output &out, const std::string &result)
{
	if (!interactive_)
		return;
	Interactive &console = *interactive_;
	const std::string wait_text = for_output(press_any_key);
	console.above = &result;
	asking(wait_text);
	if (!console.take_key_mode(TCSAFLUSH)) {
		console.above = nullptr;
		return;
	}
	console.waiting_for_key = true;

	out.write(wait_text);
	out.flush();
	// Also where the terminal was left non-blocking.
	for (;;) {
		if (console.handle_stops() || !signals::wait_for_input())
			continue;
		char key;
		const ssize_t n = console.read_ready(&key, 1);
		if (n == 1) {
			console.take_rest_of_key(static_cast<unsigned char>(key));
			if (!console.take_paste())
				continue;
		}
		if (n >= 0 || (errno != EINTR && errno != EAGAIN))
			break;
	}

	// The flush drops whatever else came with the key.
	console.leave_key_mode(TCSAFLUSH);
	console.waiting_for_key = false;
	console.question = nullptr;
	console.above = nullptr;
	out.write("\n");
	out.flush();
}
