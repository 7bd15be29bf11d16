// SPDX-License-Identifier: MIT
// The real program on a pseudo-terminal of its own, as a person at a
// terminal would run it, for the tests of what that person sees: rod
// leads the terminal's session, with no shell above it, unless the test
// puts one there (job_shell.h).
#ifndef ROD_TESTS_PTY_H
#define ROD_TESTS_PTY_H

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "texts.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// What a UTF-8 terminal shows, its line ends made CR LF by the terminal.
inline const std::string rod_prompt_utf8 = with_crlf(rod_prompt_text);
inline const std::string bend_prompt_utf8 = with_crlf(bend_prompt_text);
inline const std::string pause_utf8 = pause_text;
inline const std::string result_utf8 = with_crlf(result_line);

// What a file or a pipe gets: the stored Windows-1251 bytes.
inline const std::string prompts = rod_prompt_cp1251 + bend_prompt_cp1251;

// Nothing of the caller's environment but where ctest built the locales:
// each test names the variables it relies on.
inline std::vector<std::string> base_env()
{
	std::vector<std::string> env = { "PATH=/usr/bin:/bin", "TERM=xterm" };
	// And what the sanitizers are told, in a sanitized build.
	for (const char *name : { "LOCPATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS" })
		if (const char *value = std::getenv(name))
			env.push_back(std::string(name) + "=" + value);
	return env;
}

inline std::vector<std::string> utf8_env()
{
	auto env = base_env();
	env.push_back("LANG=C.UTF-8");
	return env;
}

// rod's environment with shims preloaded, named by their files' names
// (a colon between them).  The loader finds them in ROD_SHIMS, whose path
// may hold spaces, where LD_PRELOAD would split it.
inline std::vector<std::string> preloading(std::vector<std::string> env, const std::string &shims)
{
	env.push_back("LD_LIBRARY_PATH=" ROD_SHIMS);
	env.push_back("LD_PRELOAD=" + shims);
	// The sanitizers' runtime must come first unless told otherwise.
	bool asan = false;
	for (auto &e : env)
		if (e.rfind("ASAN_OPTIONS=", 0) == 0) {
			e += ":verify_asan_link_order=0";
			asan = true;
		}
	if (!asan)
		env.push_back("ASAN_OPTIONS=verify_asan_link_order=0");
	return env;
}

// Every signal as a program started from a login shell finds it: what
// the test process ignores or blocks (SIGPIPE, for its pipes) is not the
// program's to inherit.
inline void default_signals()
{
	for (int sig = 1; sig < NSIG; sig++)
		signal(sig, SIG_DFL);
	sigset_t none;
	sigemptyset(&none);
	sigprocmask(SIG_SETMASK, &none, nullptr);
}

// rod, or rod under a wrapper (valgrind and its options).
[[noreturn]] inline void exec_rod(const std::vector<std::string> &env,
    const std::vector<std::string> &wrapper = {})
{
	std::vector<char *> envp;
	for (auto &e : env)
		envp.push_back(const_cast<char *>(e.c_str()));
	envp.push_back(nullptr);
	std::vector<char *> argv;
	for (auto &w : wrapper)
		argv.push_back(const_cast<char *>(w.c_str()));
	argv.push_back(const_cast<char *>(ROD_PROGRAM));
	argv.push_back(nullptr);
	execve(argv[0], argv.data(), envp.data());
	_exit(127);
}

// The state letter of /proc/PID/stat: 'T' for stopped.
inline char process_state(pid_t pid)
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

// What fd gives within ms, added to seen: false once nothing more can
// come (end of file, or a terminal whose last program has gone, which
// poll() reports at once; the time is waited all the same).
inline bool read_some(int fd, std::string &seen, int ms)
{
	pollfd p = { fd, POLLIN, 0 };
	if (poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
		char buf[4096];
		ssize_t n = read(fd, buf, sizeof buf);
		if (n > 0) {
			seen.append(buf, static_cast<std::size_t>(n));
			return true;
		}
	}
	if (p.revents & (POLLHUP | POLLERR)) {
		usleep(static_cast<useconds_t>(ms) * 1000);
		return false;
	}
	return true;
}

// Reads fd into seen until want is among it, or 10 seconds have passed;
// whether it came.
inline bool read_until(int fd, std::string &seen, const std::string &want)
{
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while (seen.find(want) == std::string::npos
	    && std::chrono::steady_clock::now() < deadline)
		read_some(fd, seen, 100);
	return seen.find(want) != std::string::npos;
}

// Whether the process is in the system call numbered call (SYS_write: held
// there while the terminal's output is stopped with XOFF).
inline bool in_system_call(pid_t pid, long call)
{
	char path[64];
	std::snprintf(path, sizeof path, "/proc/%d/syscall", static_cast<int>(pid));
	FILE *f = std::fopen(path, "r");
	if (f == nullptr)
		return false;
	long number = -1;
	const bool read = std::fscanf(f, "%ld", &number) == 1;
	std::fclose(f);
	return read && number == call;
}

// Waits for what a process does in its own time: true once done() holds,
// false when the deadline has passed.  A busy machine may take seconds.
template <class Done>
bool within(std::chrono::milliseconds limit, Done done)
{
	const auto deadline = std::chrono::steady_clock::now() + limit;
	while (!done()) {
		if (std::chrono::steady_clock::now() > deadline)
			return false;
		usleep(5000);
	}
	return true;
}

// Whether process pid is held by a preloaded shim (asleep there, in a
// read held back or after a count), within 5 seconds: what the test sends
// next then finds it inside the window the shim widened.
inline bool held_by_shim(pid_t pid)
{
	return within(std::chrono::seconds(5), [&] {
		return in_system_call(pid, SYS_clock_nanosleep)
		    || in_system_call(pid, SYS_nanosleep);
	});
}

// rod on a pseudo-terminal.  The test keeps a descriptor of the terminal
// itself, so its modes can be read after rod has gone.
class OnTerminal : public ::testing::Test {
protected:
	void SetUp() override
	{
		// A write to a terminal or shell that an assertion left behind
		// must not end the test before TearDown.
		signal(SIGPIPE, SIG_IGN);
	}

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
			default_signals();
			if (piped_stdin) {
				dup2(in[0], 0);
				close(in[0]);
				close(in[1]);
			}
			if (in_child != nullptr)
				in_child();
			exec_rod(env, wrapper_);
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
		if (!::read_until(master_, seen_, want))
			return std::exchange(seen_, {});
		const auto end = seen_.find(want) + want.size();
		std::string got = seen_.substr(0, end);
		seen_.erase(0, end);
		return got;
	}

	// Whether rod has ended, asked without reaping it: its status stays
	// for wait_status().
	bool has_ended()
	{
		siginfo_t info = {};
		return waitid(P_PID, static_cast<id_t>(pid_), &info,
		    WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid_;
	}

	// text written to the terminal as fast as it takes it, as a held
	// writer (a terminal emulator's paste) sends it, without blocking: a
	// rod that stopped reading must not hold the test.  What rod writes
	// meanwhile is read.  Until all is sent, rod has ended, or limit;
	// gives how much was sent.
	std::size_t type_held(const std::string &text,
	    std::chrono::seconds limit = std::chrono::seconds(5))
	{
		fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
		std::size_t sent = 0;
		within(limit, [&] {
			const ssize_t n = write(master_, text.data() + sent, text.size() - sent);
			if (n > 0)
				sent += static_cast<std::size_t>(n);
			else
				usleep(1000);
			read_some(0);
			return sent == text.size() || has_ended();
		});
		fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) & ~O_NONBLOCK);
		return sent;
	}

	// Once rod has ended: what it left on the terminal for the shell's
	// next command line, the line end typed here included.
	std::string left_for_the_shell()
	{
		type("\n");
		char buf[256];
		fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) | O_NONBLOCK);
		ssize_t n = -1;
		within(std::chrono::seconds(5), [&] {
			return (n = read(terminal_, buf, sizeof buf)) >= 0;
		});
		fcntl(terminal_, F_SETFL, fcntl(terminal_, F_GETFL) & ~O_NONBLOCK);
		return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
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

	// rod's wait status once it has ended, or -1 after 10 seconds.
	int wait_status()
	{
		int status = -1;
		auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
		while (std::chrono::steady_clock::now() < deadline) {
			read_some(50);
			if (waitpid(pid_, &status, WNOHANG) == pid_) {
				pid_ = -1;
				read_some(50);
				return status;
			}
		}
		return -1;
	}

	// Whether the program `reader` has taken everything typed so far
	// and waits again: the terminal's input queue empty, the program
	// back in pselect.  What Ctrl-D sent is then the program's.
	bool has_read_all_typed(pid_t reader)
	{
		return within(std::chrono::seconds(5), [&] {
			int queued = -1;
			return ioctl(terminal_, FIONREAD, &queued) == 0 && queued == 0
			    && in_system_call(reader, SYS_pselect6);
		});
	}

	// "1 0.5" through the pipe on standard input, which then closes: rod
	// ends by itself, with status 0, waiting for no key.
	void answer_through_the_pipe()
	{
		ASSERT_EQ(write(pipe_, both_answers.data(), both_answers.size()),
		    static_cast<ssize_t>(both_answers.size()));
		close(pipe_);
		pipe_ = -1;
		int status = wait_status();
		ASSERT_TRUE(WIFEXITED(status)) << status;
		EXPECT_EQ(WEXITSTATUS(status), 0);
	}

	// The other rod and the bend, each typed once its question shows: what
	// a question asked afresh must read, V for that rod whatever was typed
	// before.
	void answer_afresh()
	{
		type(other_rod_answer);
		EXPECT_EQ(read_until(bend_prompt_utf8), with_crlf(other_rod_answer) + bend_prompt_utf8);
		type(bend_answer);
		EXPECT_EQ(read_until(pause_utf8), with_crlf(bend_answer + other_result_line) + pause_utf8)
		    << "the rod as the screen shows it";
	}

	// The terminal's line discipline applies rod's modes apart from
	// rod's writes: what is typed after a change must wait for it.
	bool in_key_mode(bool want = true)
	{
		return within(std::chrono::seconds(5), [&] {
			struct termios now {};
			return tcgetattr(terminal_, &now) == 0
			    && ((now.c_lflag & (ICANON | ECHO)) == 0) == want;
		});
	}

	// A key ends the wait: status 0, and the terminal's modes as rod
	// found them.
	void expect_a_key_ends_it(const std::string &key = "q")
	{
		type(key);
		int status = wait_status();
		ASSERT_TRUE(WIFEXITED(status)) << "a key ends the wait: " << status;
		EXPECT_EQ(WEXITSTATUS(status), 0);
		expect_modes_restored();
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
		::read_some(master_, seen_, ms);
	}

	pid_t pid_ = -1;
	int master_ = -1, terminal_ = -1, pipe_ = -1;
	std::vector<std::string> wrapper_;	// in front of rod, if any
	struct termios before_ {};
	std::string seen_;
};

#endif
