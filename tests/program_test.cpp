// SPDX-License-Identifier: MIT
// The real program at a person's terminal (a pseudo-terminal), with a
// standard output that cannot be written, and with megabytes of input.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <iconv.h>
#include <locale.h>

#include "runner/child.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::string rod_prompt_utf8 = "Введите длину стержня\r\n";
const std::string bend_prompt_utf8 = "Введите длину изгиба\r\n";
const std::string pause_utf8 = "Для продолжения нажмите любую клавишу . . . ";

const std::string rod_prompt_cp1251 =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
    "\xF1\xF2\xE5\xF0\xE6\xED\xFF\n";
const std::string bend_prompt_cp1251 =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
    "\xE8\xE7\xE3\xE8\xE1\xE0\n";
const std::string prompts = rod_prompt_cp1251 + bend_prompt_cp1251;

// Nothing of the caller's environment but where ctest built the locales:
// each test names the variables it relies on.
std::vector<std::string> base_env()
{
	std::vector<std::string> env = { "PATH=/usr/bin:/bin", "TERM=xterm" };
	// And what the sanitizers are told, in a sanitized build.
	for (const char *name : { "LOCPATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS" })
		if (const char *value = std::getenv(name))
			env.push_back(std::string(name) + "=" + value);
	return env;
}

void exec_rod(const std::vector<std::string> &env)
{
	std::vector<char *> envp;
	for (auto &e : env)
		envp.push_back(const_cast<char *>(e.c_str()));
	envp.push_back(nullptr);
	char *argv[] = { const_cast<char *>(ROD_PROGRAM), nullptr };
	execve(argv[0], argv, envp.data());
	_exit(127);
}

// rod on a pseudo-terminal.  The test keeps a descriptor of the terminal
// itself, so its modes can be read after rod has gone.
class OnTerminal : public ::testing::Test {
protected:
	void start(const std::vector<std::string> &env, bool piped_stdin = false,
	    void (*in_child)() = nullptr)
	{
		int in[2] = { -1, -1 };
		if (piped_stdin) {
			ASSERT_EQ(pipe(in), 0);
		}
		pid_ = forkpty(&master_, nullptr, nullptr, nullptr);
		ASSERT_GE(pid_, 0);
		if (pid_ == 0) {
			if (piped_stdin) {
				dup2(in[0], 0);
				close(in[0]);
				close(in[1]);
			}
			if (in_child != nullptr)
				in_child();
			exec_rod(env);
		}
		if (piped_stdin) {
			close(in[0]);
			pipe_ = in[1];
		}
		terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
		ASSERT_GE(terminal_, 0);
		ASSERT_EQ(tcgetattr(terminal_, &before_), 0);
	}

	void TearDown() override
	{
		if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
			kill(pid_, SIGKILL);
			waitpid(pid_, nullptr, 0);
		}
		for (int fd : { master_, terminal_, pipe_ })
			if (fd >= 0)
				close(fd);
	}

	// Ready for another start() in the same test.
	void restart()
	{
		TearDown();
		pid_ = master_ = terminal_ = pipe_ = -1;
		seen_.clear();
	}

	// Everything rod writes until `want` has appeared, or 10 seconds.
	std::string read_until(const std::string &want)
	{
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (seen_.find(want) == std::string::npos
		    && std::chrono::steady_clock::now() < deadline)
			read_some(100);
		auto end = seen_.find(want);
		if (end == std::string::npos)
			return std::exchange(seen_, {});
		std::string got = seen_.substr(0, end + want.size());
		seen_.erase(0, end + want.size());
		return got;
	}

	// Whether rod is still running and has written nothing for a while,
	// as it should while it waits for the person.
	bool waiting()
	{
		read_some(300);
		return seen_.empty() && waitpid(pid_, nullptr, WNOHANG) == 0;
	}

	void type(const std::string &keys)
	{
		ASSERT_EQ(write(master_, keys.data(), keys.size()),
		    static_cast<ssize_t>(keys.size()));
	}

	int wait_status()
	{
		int status = -1;
		for (int i = 0; i < 100; i++) {
			read_some(50);
			if (waitpid(pid_, &status, WNOHANG) == pid_) {
				pid_ = -1;
				read_some(50);
				return status;
			}
		}
		return -1;
	}

	void expect_modes_restored()
	{
		struct termios after;
		ASSERT_EQ(tcgetattr(terminal_, &after), 0);
		EXPECT_EQ(after.c_iflag, before_.c_iflag);
		EXPECT_EQ(after.c_oflag, before_.c_oflag);
		EXPECT_EQ(after.c_cflag, before_.c_cflag);
		EXPECT_EQ(after.c_lflag, before_.c_lflag);
		EXPECT_EQ(std::memcmp(after.c_cc, before_.c_cc, sizeof after.c_cc), 0);
	}

	void read_some(int ms)
	{
		pollfd p = { master_, POLLIN, 0 };
		if (poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
			char buf[4096];
			ssize_t n = read(master_, buf, sizeof buf);
			if (n > 0)
				seen_.append(buf, n);
		}
	}

	pid_t pid_ = -1;
	int master_ = -1, terminal_ = -1, pipe_ = -1;
	struct termios before_ {};
	std::string seen_;
};

std::vector<std::string> utf8_env()
{
	auto env = base_env();
	env.push_back("LANG=C.UTF-8");
	return env;
}

TEST_F(OnTerminal, EachPromptComesBeforeItsReadWaits)
{
	start(utf8_env());
	EXPECT_EQ(read_until(rod_prompt_utf8), rod_prompt_utf8);
	EXPECT_TRUE(waiting()) << "the rod's length is asked for";
	type("1\n");
	EXPECT_EQ(read_until(bend_prompt_utf8), "1\r\n" + bend_prompt_utf8);
	EXPECT_TRUE(waiting()) << "the bend's length is asked for";
	type("0.5\n");
	EXPECT_EQ(read_until(pause_utf8), "0.5\r\nV = 999.92\r\n" + pause_utf8);
	EXPECT_TRUE(waiting()) << "a key is waited for";
	type("q");
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
	expect_modes_restored();
}

// Whatever ends the wait, the terminal gets its modes back, and the signal
// then ends the program as it would have.
TEST_F(OnTerminal, SignalsDuringTheWaitRestoreModes)
{
	const struct {
		int sig;
		const char *key;	// typed, or null: sent with kill
	} cases[] = {
		{ SIGINT, "\x03" }, { SIGQUIT, "\x1c" },
		{ SIGHUP, nullptr }, { SIGTERM, nullptr }, { SIGQUIT, nullptr },
	};
	for (auto &c : cases) {
		// No core file from SIGQUIT in the build tree.
		start(utf8_env(), false, [] {
			struct rlimit none = { 0, 0 };
			setrlimit(RLIMIT_CORE, &none);
		});
		type("1 0.5\n");
		read_until(pause_utf8);
		ASSERT_TRUE(waiting()) << strsignal(c.sig);
		if (c.key != nullptr)
			type(c.key);
		else
			kill(pid_, c.sig);
		int status = wait_status();
		ASSERT_TRUE(WIFSIGNALED(status)) << strsignal(c.sig) << ": " << status;
		EXPECT_EQ(WTERMSIG(status), c.sig) << strsignal(c.sig);
		expect_modes_restored();
		restart();
	}
}

// A shell with job control, in miniature: rod runs in a process group of
// its own that has the terminal, so that Ctrl-Z stops it (a group without
// a parent in the session would be orphaned, and not stopped).  As bash
// does, the shell takes the terminal back when its job stops, and then
// carries out one command from the test: 'f' is fg (the terminal to the
// job, then SIGCONT), 'b' is bg (SIGCONT alone), 'k' is `kill %1`
// (SIGTERM, then SIGCONT, the terminal staying the shell's).  Its pid goes to the test through
// report_fd, and the shell's exit status is the job's.
int report_fd = -1, command_fd = -1;

void as_job_of_a_shell()
{
	signal(SIGTTOU, SIG_IGN);
	pid_t job = fork();
	if (job == 0) {
		setpgid(0, 0);
		tcsetpgrp(STDIN_FILENO, getpid());
		signal(SIGTTOU, SIG_DFL);
		close(report_fd);
		close(command_fd);
		return;		// on to exec rod
	}
	setpgid(job, job);
	if (write(report_fd, &job, sizeof job) != sizeof job)
		_exit(126);
	for (;;) {
		int status;
		if (waitpid(job, &status, WUNTRACED) < 0) {
			if (errno == EINTR)
				continue;
			_exit(125);
		}
		if (!WIFSTOPPED(status))
			_exit(WIFEXITED(status) ? WEXITSTATUS(status)
						: 128 + WTERMSIG(status));
		tcsetpgrp(STDIN_FILENO, getpgrp());
		char command = 0;
		if (read(command_fd, &command, 1) != 1)
			_exit(124);
		if (command == 'f')
			tcsetpgrp(STDIN_FILENO, job);
		else if (command == 'k')
			kill(-job, SIGTERM);
		kill(-job, SIGCONT);
	}
}

char process_state(pid_t pid)
{
	char path[64], buf[512];
	std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
	FILE *f = std::fopen(path, "r");
	if (f == nullptr)
		return '?';
	std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
	std::fclose(f);
	buf[n] = '\0';
	const char *paren = std::strrchr(buf, ')');
	return paren != nullptr && paren[1] == ' ' ? paren[2] : '?';
}

// rod as the job of the miniature shell, waiting for its key.
class AsAJob : public OnTerminal {
protected:
	void SetUp() override
	{
		int report[2], command[2];
		ASSERT_EQ(pipe(report), 0);
		ASSERT_EQ(pipe(command), 0);
		report_fd = report[1];
		command_fd = command[0];
		start(utf8_env(), false, as_job_of_a_shell);
		close(report[1]);
		close(command[0]);
		command_ = command[1];
		ASSERT_EQ(read(report[0], &rod_, sizeof rod_),
		    static_cast<ssize_t>(sizeof rod_));
		close(report[0]);

		type("1 0.5\n");
		read_until(pause_utf8);
		ASSERT_TRUE(waiting());
	}

	void TearDown() override
	{
		if (rod_ > 0)
			kill(rod_, SIGKILL);
		close(command_);
		OnTerminal::TearDown();
	}

	// Ctrl-Z: rod stops, and the terminal has the modes it had before.
	void suspend()
	{
		type("\x1a");
		for (int i = 0; i < 500 && process_state(rod_) != 'T'; i++)
			usleep(10000);
		ASSERT_EQ(process_state(rod_), 'T') << "stopped by Ctrl-Z";
		expect_modes_restored();
	}

	void tell_shell(char command)
	{
		ASSERT_EQ(write(command_, &command, 1), 1);
	}

	pid_t rod_ = -1;
	int command_ = -1;
};

// Ctrl-Z hands the shell the terminal as it was; fg takes the key mode
// again, asks again, and what was typed meanwhile does not answer the
// question.  A second and a third Ctrl-Z in the same wait do the same: a
// handler not put back after the first would leave key mode in place.
TEST_F(AsAJob, CtrlZStopsWithModesRestoredAndFgAsksAgain)
{
	for (int stop = 1; stop <= 3; stop++) {
		SCOPED_TRACE("Ctrl-Z number " + std::to_string(stop));
		suspend();

		// To the shell, as it were.  The echo is awaited before fg:
		// the terminal handles input apart from the writer, and keys
		// it has not yet seen would meet the key mode instead.
		type("zz");
		EXPECT_EQ(read_until("zz"), "zz") << "echoed while the shell had the terminal";
		tell_shell('f');
		EXPECT_EQ(read_until(pause_utf8), pause_utf8) << "asked again after fg";
		struct termios now {};
		for (int i = 0; i < 500; i++) {
			ASSERT_EQ(tcgetattr(terminal_, &now), 0);
			if ((now.c_lflag & (ICANON | ECHO)) == 0)
				break;
			usleep(10000);
		}
		EXPECT_EQ(now.c_lflag & (ICANON | ECHO), 0u) << "key mode again";
		EXPECT_TRUE(waiting()) << "still waiting after fg";
	}
	type("q");
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	rod_ = -1;
	EXPECT_EQ(seen_, "\r\n") << "the key is not echoed";
	expect_modes_restored();
}

// bg: rod goes on in the background, where the terminal's modes are the
// shell's and must stay so; its read of the terminal stops it again, and
// fg then resumes the wait.
TEST_F(AsAJob, BgLeavesTheTerminalToTheShellUntilFg)
{
	suspend();
	tell_shell('b');
	usleep(100000);
	for (int i = 0; i < 500 && process_state(rod_) != 'T'; i++)
		usleep(10000);
	ASSERT_EQ(process_state(rod_), 'T') << "stopped again by reading in the background";
	expect_modes_restored();
	tell_shell('f');
	EXPECT_EQ(read_until(pause_utf8), pause_utf8) << "asked again after fg";
	EXPECT_TRUE(waiting());
	type("q");
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	rod_ = -1;
	expect_modes_restored();
}

// `kill %1` on the stopped wait: SIGTERM, then SIGCONT to wake it for the
// signal.  Continued in the background, rod must neither touch the
// terminal (SIGTTOU would stop it again, for good) nor outlive the signal.
TEST_F(AsAJob, KillOfTheStoppedWaitEndsIt)
{
	suspend();
	const auto sent = std::chrono::steady_clock::now();
	tell_shell('k');
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << "rod still stopped: " << process_state(rod_);
	EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << "died of SIGTERM";
	EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(1));
	rod_ = -1;
	expect_modes_restored();
}

// Under nohup the wait must not turn an ignored hangup into a fatal one.
TEST_F(OnTerminal, IgnoredSignalsStayIgnoredDuringTheWait)
{
	start(utf8_env(), false, [] { signal(SIGHUP, SIG_IGN); });
	type("1 0.5\n");
	read_until(pause_utf8);
	ASSERT_TRUE(waiting());
	kill(pid_, SIGHUP);
	EXPECT_TRUE(waiting()) << "still waiting for the key";
	type("q");
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	expect_modes_restored();
}

TEST_F(OnTerminal, KeysTypedBeforeTheQuestionDoNotAnswerIt)
{
	start(utf8_env());
	type("1\n0.5\nzz\ny");
	read_until(pause_utf8);
	EXPECT_TRUE(waiting());
	type(" ");
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	expect_modes_restored();
}

// An arrow key sends three bytes; two left behind would reach the shell.
TEST_F(OnTerminal, RestOfAMultiByteKeyIsDiscarded)
{
	start(utf8_env());
	type("1 0.5\n");
	read_until(pause_utf8);
	ASSERT_TRUE(waiting());
	type("\x1b[A");
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	type("\n");
	char buf[16];
	int flags = fcntl(terminal_, F_GETFL);
	fcntl(terminal_, F_SETFL, flags | O_NONBLOCK);
	ssize_t n = -1;
	for (int i = 0; i < 300 && n < 0; i++) {
		n = read(terminal_, buf, sizeof buf);
		if (n < 0)
			usleep(10000);
	}
	EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "\n");
}

// The terminal's character set is the one the environment names, also
// where that locale is not installed (a remote login carries the
// client's); where none is named, UTF-8.
TEST_F(OnTerminal, CharacterSetComesFromTheEnvironment)
{
	const std::string koi8r =
	    "\xF7\xD7\xC5\xC4\xC9\xD4\xC5 \xC4\xCC\xC9\xCE\xD5 "
	    "\xD3\xD4\xC5\xD2\xD6\xCE\xD1\r\n";
	const struct {
		std::vector<std::string> vars;
		std::string rod_prompt;
	} cases[] = {
		{ { "LANG=C.UTF-8" }, rod_prompt_utf8 },
		{ { "LANG=ru_RU.UTF-8" }, rod_prompt_utf8 },
		{ { "LC_CTYPE=C.UTF-8", "LANG=ru_RU.KOI8-R" }, rod_prompt_utf8 },
		{ { "LC_ALL=ru_RU.KOI8-R", "LC_CTYPE=C.UTF-8" }, koi8r },
		{ { "LANG=de_DE.UTF-8" }, rod_prompt_utf8 },
		{ { "LC_CTYPE=UTF-8" }, rod_prompt_utf8 },
		{ { "LANG=xx_XX.KOI8-R@euro" }, koi8r },
		{ { "LC_ALL=C" }, rod_prompt_utf8 },
		{ { "LANG=POSIX" }, rod_prompt_utf8 },
		{ { "TZ=UTC" }, rod_prompt_utf8 },
		// Latin-1 cannot hold the prompt: the stored bytes go out.
		{ { "LANG=de_DE.ISO-8859-1" },
		    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
		    "\xF1\xF2\xE5\xF0\xE6\xED\xFF\r\n" },
	};
	for (auto &c : cases) {
		auto env = base_env();
		env.insert(env.end(), c.vars.begin(), c.vars.end());
		start(env);
		EXPECT_EQ(read_until(c.rod_prompt), c.rod_prompt) << c.vars[0];
		type("1 0.5\n");
		read_until(". . . ");
		type("q");
		EXPECT_TRUE(WIFEXITED(wait_status())) << c.vars[0];
		restart();
	}
}

const char *output_file = nullptr;

// `rod > out.txt` at a terminal: the file gets the stored bytes and the
// result, and nothing waits for a key that nobody is asked for.
TEST_F(OnTerminal, OutputToAFileNeitherWaitsNorConverts)
{
	char path[] = "/tmp/rod-out-XXXXXX";
	close(mkstemp(path));
	output_file = path;
	start(utf8_env(), false, [] {
		int fd = open(output_file, O_WRONLY | O_TRUNC);
		dup2(fd, 1);
		close(fd);
	});
	type("1 0.5\n");
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << "rod waited: " << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	std::string written;
	if (FILE *f = std::fopen(path, "rb")) {
		char buf[4096];
		for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
			written.append(buf, n);
		std::fclose(f);
	}
	unlink(path);
	EXPECT_EQ(written, prompts + "V = 999.92\n");
}

// A terminal that another program left non-blocking cannot be read: that
// is told, and no wait pretends to hold for a key.
TEST_F(OnTerminal, NonBlockingTerminalIsAReadError)
{
	start(utf8_env(), false, [] {
		fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
	});
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << "rod waited: " << status;
	EXPECT_EQ(WEXITSTATUS(status), 1);
	EXPECT_EQ(seen_, rod_prompt_utf8 + bend_prompt_utf8 + "V = nan\r\n"
	    + "rod: read error: " + std::strerror(EAGAIN) + "\r\n");
}

// A script that feeds rod a pipe gets its answer without being held, even
// when the output is on a terminal.
TEST_F(OnTerminal, NoWaitWhenInputIsNotATerminal)
{
	start(utf8_env(), true);
	ASSERT_EQ(write(pipe_, "1 0.5\n", 6), 6);
	close(pipe_);
	pipe_ = -1;
	int status = wait_status();
	ASSERT_TRUE(WIFEXITED(status)) << status;
	EXPECT_EQ(WEXITSTATUS(status), 0);
	EXPECT_EQ(seen_, rod_prompt_utf8 + bend_prompt_utf8 + "V = 999.92\r\n");
}

// rod under GNU time, which writes rod's peak memory (KiB) to a file: the
// child's own figure would start from this large test's, as fork copied it.
Child run_measured(const std::string &input, long &peak_kib)
{
	char peak_file[] = "/tmp/rod-peak-XXXXXX";
	close(mkstemp(peak_file));
	Child r = run_child(
	    { "/usr/bin/time", "-f", "%M", "-o", peak_file, ROD_PROGRAM },
	    base_env(), input);
	peak_kib = 0;
	if (FILE *f = std::fopen(peak_file, "r")) {
		if (std::fscanf(f, "%ld", &peak_kib) != 1)
			peak_kib = 0;
		std::fclose(f);
	}
	unlink(peak_file);
	return r;
}

// Standard input and output as the rows below make them, in the child.
void input_from(const char *path)
{
	int fd = open(path, O_RDONLY);
	dup2(fd, 0);
	close(fd);
}

void output_to(const char *path)
{
	int fd = open(path, O_WRONLY);
	dup2(fd, 1);
	close(fd);
}

// What could not be read or written is told once, at the end, each in one
// line, and makes the status 1; the dialogue runs to its end regardless.
// An input that merely ends, or an output that swallows everything, is no
// failure.
TEST(ReadAndWriteErrors, AreToldOnceWithStatus1)
{
	const struct {
		const char *what;
		void (*setup)();
		std::string out;	// "-" where stdout is not the pipe
		std::string err;
	} cases[] = {
		{ "a full device", [] { output_to("/dev/full"); }, "-",
		    std::string("rod: write error: ") + std::strerror(ENOSPC) + "\n" },
		{ "a closed stdout", [] { close(1); }, "-",
		    std::string("rod: write error: ") + std::strerror(EBADF) + "\n" },
		{ "/dev/null for output", [] { output_to("/dev/null"); }, "-", "" },
		{ "a directory for input", [] { input_from("/"); },
		    prompts + "V = nan\n",
		    std::string("rod: read error: ") + std::strerror(EISDIR) + "\n" },
		{ "a closed stdin", [] { close(0); }, prompts + "V = nan\n",
		    std::string("rod: read error: ") + std::strerror(EBADF) + "\n" },
		{ "/dev/null for input", [] { input_from("/dev/null"); },
		    prompts + "V = nan\n", "" },
		{ "both", [] { input_from("/"); output_to("/dev/full"); }, "-",
		    std::string("rod: read error: ") + std::strerror(EISDIR) + "\n"
		    + "rod: write error: " + std::strerror(ENOSPC) + "\n" },
	};
	for (auto &c : cases) {
		Child r = run_child({ ROD_PROGRAM }, base_env(), "1 0.5\n", c.setup);
		ASSERT_TRUE(WIFEXITED(r.status)) << c.what << ": " << r.status;
		EXPECT_EQ(WEXITSTATUS(r.status), c.err.empty() ? 0 : 1) << c.what;
		EXPECT_EQ(r.err, c.err) << c.what;
		if (c.out != "-") {
			EXPECT_EQ(r.out, c.out) << c.what;
		}
	}
}

// The C library's reason for err in a locale, with LANGUAGE set or not:
// the same text rod must put after its own words.
std::string reason(int err, const char *locale, const char *language)
{
	if (language != nullptr)
		setenv("LANGUAGE", language, 1);
	locale_t l = newlocale(LC_ALL_MASK, locale, nullptr);
	std::string text = l != nullptr ? strerror_l(err, l) : "no locale " + std::string(locale);
	if (l != nullptr)
		freelocale(l);
	unsetenv("LANGUAGE");
	return text;
}

std::string to_koi8r(const std::string &utf8)
{
	iconv_t cd = iconv_open("KOI8-R", "UTF-8");
	if (cd == reinterpret_cast<iconv_t>(-1))
		return "no converter";
	std::string in = utf8, out(utf8.size(), '\0');
	char *from = in.data(), *to = out.data();
	std::size_t from_left = in.size(), to_left = out.size();
	iconv(cd, &from, &from_left, &to, &to_left);
	iconv_close(cd);
	out.resize(out.size() - to_left);
	return out;
}

// The installed rod, which has its catalogue, tells both failures in the
// user's language (as gettext orders the variables), in the character set
// of the user's locale rather than of the "Russian" one rod selects.
TEST(Messages, InTheUsersLanguageAndCharacterSet)
{
	const std::string ru_read = "rod: ошибка чтения: ";
	const std::string ru_write = "rod: ошибка записи: ";
	const struct {
		std::vector<std::string> vars;
		std::string err;
	} cases[] = {
		{ {}, "rod: read error: " + reason(EISDIR, "C", nullptr)
		    + "\nrod: write error: " + reason(ENOSPC, "C", nullptr) + "\n" },
		{ { "LANG=ru_RU.UTF-8" }, ru_read + reason(EISDIR, "ru_RU.UTF-8", nullptr)
		    + "\n" + ru_write + reason(ENOSPC, "ru_RU.UTF-8", nullptr) + "\n" },
		{ { "LC_ALL=ru_RU.KOI8-R", "LANG=en_US.UTF-8" },
		    to_koi8r(ru_read) + reason(EISDIR, "ru_RU.KOI8-R", nullptr) + "\n"
		    + to_koi8r(ru_write) + reason(ENOSPC, "ru_RU.KOI8-R", nullptr) + "\n" },
		{ { "LC_MESSAGES=ru_RU.UTF-8", "LANG=en_US.UTF-8" },
		    ru_read + reason(EISDIR, "ru_RU.UTF-8", nullptr)
		    + "\n" + ru_write + reason(ENOSPC, "ru_RU.UTF-8", nullptr) + "\n" },
		// LANGUAGE comes first, but only where a locale is chosen.
		{ { "LANGUAGE=ru", "LANG=en_US.UTF-8" },
		    ru_read + reason(EISDIR, "en_US.UTF-8", "ru")
		    + "\n" + ru_write + reason(ENOSPC, "en_US.UTF-8", "ru") + "\n" },
		{ { "LANGUAGE=ru" }, "rod: read error: " + reason(EISDIR, "C", nullptr)
		    + "\nrod: write error: " + reason(ENOSPC, "C", nullptr) + "\n" },
		{ { "LANG=en_US.UTF-8" }, "rod: read error: " + reason(EISDIR, "C", nullptr)
		    + "\nrod: write error: " + reason(ENOSPC, "C", nullptr) + "\n" },
	};
	for (auto &c : cases) {
		auto env = base_env();
		env.insert(env.end(), c.vars.begin(), c.vars.end());
		Child r = run_child({ ROD_INSTALLED }, env, "1 0.5\n", [] {
			input_from("/");
			output_to("/dev/full");
		});
		const std::string vars = c.vars.empty() ? "-" : c.vars[0];
		ASSERT_TRUE(WIFEXITED(r.status)) << vars;
		EXPECT_EQ(WEXITSTATUS(r.status), 1) << vars;
		EXPECT_EQ(r.err, c.err) << vars;
	}
}

// A program that drives rod over two pipes, answering each question once
// it has read it, as expect(1) would: a prompt left in rod's buffer while
// rod waits for its answer deadlocks such a driver.
TEST(Driver, ReadsEachPromptBeforeItAnswers)
{
	int in[2], out[2];
	ASSERT_EQ(pipe(in), 0);
	ASSERT_EQ(pipe(out), 0);
	pid_t pid = fork();
	ASSERT_GE(pid, 0);
	if (pid == 0) {
		dup2(in[0], 0);
		dup2(out[1], 1);
		for (int fd : { in[0], in[1], out[0], out[1] })
			close(fd);
		exec_rod(base_env());
	}
	close(in[0]);
	close(out[1]);
	std::string seen;
	auto read_until = [&](const std::string &want) {
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (seen.find(want) == std::string::npos
		    && std::chrono::steady_clock::now() < deadline) {
			pollfd p = { out[0], POLLIN, 0 };
			char buf[256];
			ssize_t n;
			if (poll(&p, 1, 100) > 0 && (n = read(out[0], buf, sizeof buf)) > 0)
				seen.append(buf, n);
		}
		return seen.find(want) != std::string::npos;
	};
	EXPECT_TRUE(read_until(rod_prompt_cp1251)) << "the first question, before its answer";
	EXPECT_EQ(write(in[1], "1\n", 2), 2);
	EXPECT_TRUE(read_until(bend_prompt_cp1251)) << "the second question, before its answer";
	EXPECT_EQ(write(in[1], "0.5\n", 4), 4);
	EXPECT_TRUE(read_until("V = 999.92\n")) << "the answer, with the input still open";
	close(in[1]);
	int status = -1;
	waitpid(pid, &status, 0);
	close(out[0]);
	EXPECT_EQ(seen, prompts + "V = 999.92\n");
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROD_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ROD_SANITIZED 1
#endif

// Huge answers are read whole and still give the right line, in memory
// that does not grow with them: the reader keeps no more than 800 digits.
TEST(LargeInput, MillionsOfCharactersAreReadWithBoundedMemory)
{
	const std::size_t mib = 1 << 20;
	const struct {
		const char *what;
		std::string input;
		const char *value;
	} cases[] = {
		{ "a million digits in each length",
		    std::string(mib, '0') + "1 0.5" + std::string(mib, '0'),
		    "999.92" },
		{ "a megabyte of white space first",
		    std::string(mib / 2, ' ') + std::string(mib / 2, '\n') + "1 0.5",
		    "999.92" },
		{ "a million-digit number too large for a double",
		    "1 1" + std::string(mib, '0'), "nan" },
	};
	long baseline = 0, peak = 0;
	run_measured("1 0.5\n", baseline);
	ASSERT_GT(baseline, 0) << "GNU time (/usr/bin/time) measures the peak";
	for (auto &c : cases) {
		Child r = run_measured(c.input, peak);
		ASSERT_TRUE(WIFEXITED(r.status)) << c.what;
		EXPECT_EQ(WEXITSTATUS(r.status), 0) << c.what;
		EXPECT_EQ(r.out, prompts + "V = " + c.value + "\n") << c.what;
		EXPECT_EQ(r.err, "") << c.what;
#ifndef ROD_SANITIZED
		const long bound_kib = baseline + 256;
		EXPECT_LE(peak, bound_kib)
		    << c.what << ": " << peak << " KiB, " << baseline
		    << " KiB for a short input";
#endif
		std::printf("%s: %zu bytes, peak %ld KiB (short input: %ld KiB)\n",
		    c.what, c.input.size(), peak, baseline);
	}
}

} // namespace
