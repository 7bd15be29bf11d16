#include "console.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>

#ifndef _WIN32
#include <csignal>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace console {

namespace {

// In the user's language and character set: the locale the program
// selected for itself may be neither.
std::string reason(int error)
{
#ifdef _WIN32
	return std::strerror(error);
#else
	locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
	if (user == nullptr)
		user = newlocale(LC_ALL_MASK, "C", nullptr);
	if (user == nullptr)
		return std::strerror(error);
	std::string text = strerror_l(error, user);
	freelocale(user);
	return text;
#endif
}

} // namespace

Stdout::Stdout() : saved_(std::cout.rdbuf(this)) {}

Stdout::~Stdout()
{
	std::cout.rdbuf(saved_);
}

// The stream is told every write went well, so that the dialogue goes
// on as it would; the error waits for close().
std::streamsize Stdout::xsputn(const char *s, std::streamsize n)
{
	auto want = static_cast<std::size_t>(n);
	check(std::fwrite(s, 1, want, stdout) == want);
	return n;
}

Stdout::int_type Stdout::overflow(int_type c)
{
	if (!traits_type::eq_int_type(c, traits_type::eof()))
		check(std::fputc(c, stdout) != EOF);
	return traits_type::not_eof(c);
}

int Stdout::sync()
{
	check(std::fflush(stdout) == 0);
	return 0;
}

void Stdout::check(bool ok)
{
	if (!ok && error_ == 0)
		error_ = errno != 0 ? errno : EIO;
}

int Stdout::close()
{
	sync();
	if (error_ == 0 && std::ferror(stdout))
		error_ = EIO;
	if (error_ == 0)
		return 0;
	std::fprintf(stderr, "rod: write error: %s\n", reason(error_).c_str());
	return 1;
}

#ifdef _WIN32

// The console shows Windows-1251 as it is, and cmd.exe's own "pause"
// says what it waits for in the user's language.
Terminal::Terminal() = default;

std::string Terminal::text(std::string_view cp1251) const
{
	return std::string(cp1251);
}

void Terminal::wait_for_key(std::ostream &out) const
{
	out.flush();
	std::system("pause");
}

#else

namespace {

// What Windows' "pause" says in Russian, kept in the same character set
// as the prompts.
constexpr char press_any_key[] =
    "\xC4\xEB\xFF \xEF\xF0\xEE\xE4\xEE\xEB\xE6\xE5\xED\xE8\xFF "
    "\xED\xE0\xE6\xEC\xE8\xF2\xE5 \xEB\xFE\xE1\xF3\xFE "
    "\xEA\xEB\xE0\xE2\xE8\xF8\xF3 . . . ";

bool is_cp1251(const char *codeset)
{
	std::string name;
	for (const char *p = codeset; *p != '\0'; p++)
		if (*p != '-' && *p != '_')
			name += static_cast<char>(
			    std::toupper(static_cast<unsigned char>(*p)));
	return name == "CP1251" || name == "WINDOWS1251";
}

// The character set the user's environment names (LC_ALL, LC_CTYPE,
// LANG), not that of the locale the program selected for itself.
std::string user_codeset()
{
	locale_t user = newlocale(LC_CTYPE_MASK, "", nullptr);
	if (user == nullptr)
		return {};
	std::string codeset = nl_langinfo_l(CODESET, user);
	freelocale(user);
	return is_cp1251(codeset.c_str()) ? std::string() : codeset;
}

struct termios saved_modes;

extern "C" void restore_modes_and_die(int sig)
{
	tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
	// SA_RESETHAND has put back the default action; it ends the
	// program as soon as this handler returns.
	raise(sig);
}

constexpr int fatal_signals[] = { SIGHUP, SIGINT, SIGTERM };

} // namespace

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
	bool ok = iconv(cd, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1)
	    && iconv(cd, nullptr, nullptr, &to, &to_left) != static_cast<std::size_t>(-1);
	iconv_close(cd);
	if (!ok)
		return unchanged;
	out.resize(out.size() - to_left);
	return out;
}

Terminal::Terminal()
{
	if (isatty(STDOUT_FILENO))
		codeset_ = user_codeset();
}

std::string Terminal::text(std::string_view cp1251) const
{
	return from_cp1251(cp1251, codeset_);
}

// A person at a terminal gets the wait; a script feeding a pipe does not,
// and no "pause" command is looked up on PATH.
void Terminal::wait_for_key(std::ostream &out) const
{
	if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
		return;
	if (tcgetattr(STDIN_FILENO, &saved_modes) != 0)
		return;

	struct sigaction restore = {};
	restore.sa_handler = restore_modes_and_die;
	restore.sa_flags = SA_RESETHAND;
	sigemptyset(&restore.sa_mask);
	struct sigaction previous[std::size(fatal_signals)];
	for (std::size_t i = 0; i < std::size(fatal_signals); i++) {
		sigaction(fatal_signals[i], &restore, &previous[i]);
		// A signal that whoever started us ignores (nohup, a
		// background job's SIGINT) stays ignored.
		if (previous[i].sa_handler == SIG_IGN)
			sigaction(fatal_signals[i], &previous[i], nullptr);
	}

	// One key, unechoed; TCSAFLUSH drops what was typed ahead, so only
	// a key pressed once the question is asked answers it.
	struct termios key_mode = saved_modes;
	key_mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
	key_mode.c_cc[VMIN] = 1;
	key_mode.c_cc[VTIME] = 0;
	tcsetattr(STDIN_FILENO, TCSAFLUSH, &key_mode);

	out << text(press_any_key) << std::flush;
	char key;
	while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR)
		;

	// The flush drops the rest of a key that sends several bytes
	// (arrows, function keys, non-ASCII letters).
	tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
	for (std::size_t i = 0; i < std::size(fatal_signals); i++)
		sigaction(fatal_signals[i], &previous[i], nullptr);
	out << '\n' << std::flush;
}

#endif

} // namespace console
