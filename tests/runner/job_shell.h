// SPDX-License-Identifier: MIT
// A shell with job control, in miniature, for the tests of Ctrl-Z, fg,
// bg and kill: rod runs in a process group of its own that has the
// terminal, so that Ctrl-Z stops it (a group without a parent in the
// session would be orphaned, and not stopped).
#ifndef ROD_TESTS_JOB_SHELL_H
#define ROD_TESTS_JOB_SHELL_H

#include "pty.h"

#include <grp.h>
#include <sys/syscall.h>

#include <cerrno>

// As bash does, the shell takes the terminal back when its job stops, and
// then carries out one command from the test: 'f' is fg (the terminal to
// the job, then SIGCONT), 'b' is bg (SIGCONT alone), 'k' is `kill %1`
// (SIGTERM, then SIGCONT, the terminal staying the shell's).  Its pid goes
// to the test through report_fd, and the shell's exit status is the job's.
// The job ignores SIGTTIN where job_ignores_ttin says so (`trap '' TTIN`).
// The terminal is standard error's, which no test redirects.
inline int report_fd = -1, command_fd = -1;
inline bool job_ignores_ttin = false;
// And runs as this user where it is not 0 (`su`, `setpriv --reuid`), on
// a terminal that the test's user owns.
inline uid_t job_user = 0;
// rod's environment, where not utf8_env().
inline std::vector<std::string> job_env;

inline void as_job_of_a_shell()
{
	signal(SIGTTOU, SIG_IGN);
	pid_t job = fork();
	if (job == 0) {
		setpgid(0, 0);
		tcsetpgrp(STDERR_FILENO, getpid());
		signal(SIGTTOU, SIG_DFL);
		if (job_ignores_ttin)
			signal(SIGTTIN, SIG_IGN);
		if (job_user != 0 && (setgroups(0, nullptr) != 0
		    || setgid(static_cast<gid_t>(job_user)) != 0 || setuid(job_user) != 0))
			_exit(123);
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
		tcsetpgrp(STDERR_FILENO, getpgrp());
		char command = 0;
		if (read(command_fd, &command, 1) != 1)
			_exit(124);
		if (command == 'f')
			tcsetpgrp(STDERR_FILENO, job);
		else if (command == 'k')
			kill(-job, SIGTERM);
		kill(-job, SIGCONT);
	}
}

// rod as the job of the miniature shell, asking for the rod's length;
// with its standard input a pipe where the fixture says so.
class AsAJob : public OnTerminal {
protected:
	void SetUp() override
	{
		job_ignores_ttin = false;
		job_user = 0;
		job_env.clear();
		begin(false);
	}

	void begin(bool piped)
	{
		OnTerminal::SetUp();
		int report[2], command[2];
		ASSERT_EQ(pipe(report), 0);
		ASSERT_EQ(pipe(command), 0);
		report_fd = report[1];
		command_fd = command[0];
		start(job_env.empty() ? utf8_env() : job_env, piped, as_job_of_a_shell);
		close(report[1]);
		close(command[0]);
		command_ = command[1];
		ASSERT_EQ(read(report[0], &rod_, sizeof rod_),
		    static_cast<ssize_t>(sizeof rod_));
		close(report[0]);
		ASSERT_EQ(read_until(rod_prompt_utf8), rod_prompt_utf8);
	}

	void TearDown() override
	{
		if (rod_ > 0)
			kill(rod_, SIGKILL);
		close(command_);
		OnTerminal::TearDown();
	}

	// A new rod, for the next row of a table, or reading a pipe.
	void restart(bool piped = false)
	{
		OnTerminal::restart();
		rod_ = -1;
		command_ = -1;
		begin(piped);
	}

	// Both answers, and rod waits for its key.
	void answer()
	{
		type(both_answers);
		read_until(pause_utf8);
		ASSERT_TRUE(waiting());
	}

	// Ctrl-Z: rod stops, and the terminal has the modes it had before.
	void suspend()
	{
		type("\x1a");
		ASSERT_TRUE(within(std::chrono::seconds(5),
		    [&] { return process_state(rod_) == 'T'; }))
		    << "stopped by Ctrl-Z";
		// And the shell has the terminal again, as its prompt would show.
		EXPECT_TRUE(within(std::chrono::seconds(5),
		    [&] { return tcgetpgrp(master_) == pid_; }))
		    << "the shell took the terminal back";
		expect_modes_restored();
	}

	// XOFF, as Ctrl-S: what rod writes next holds it in the write, until
	// a signal key (Ctrl-Z) or XON starts output again.
	// Output counts as held once a write to the terminal would block;
	// the terminal acts on XOFF in its own time.
	void hold_output_until_rod_writes()
	{
		type("\x13");
		const int probe = open(ptsname(master_), O_WRONLY | O_NONBLOCK | O_NOCTTY);
		ASSERT_GE(probe, 0);
		EXPECT_TRUE(within(std::chrono::seconds(5), [&] {
			return write(probe, "", 1) < 0 && errno == EAGAIN;
		})) << "output held";
		close(probe);
	}

	void expect_rod_held_in_a_write()
	{
		EXPECT_TRUE(within(std::chrono::seconds(5),
		    [&] { return in_system_call(rod_, SYS_write); }))
		    << "rod writes while output is held";
	}

	// What came before fg is not what fg makes rod write (a probe's
	// bytes among it).  The terminal hands over what rod wrote in its own
	// time, in pieces on a busy machine: read until it has been quiet for
	// a while.
	void drain()
	{
		for (std::size_t size = std::string::npos; size != seen_.size();) {
			size = seen_.size();
			read_some(200);
		}
		seen_.clear();
	}

	void tell_shell(char command)
	{
		ASSERT_EQ(write(command_, &command, 1), 1);
	}

	// bg: rod goes on in the background, until its read of the terminal
	// stops it again.  The pause lets the shell continue it first; the
	// state is read against a deadline.
	void background()
	{
		tell_shell('b');
		usleep(100000);
		ASSERT_TRUE(within(std::chrono::seconds(5),
		    [&] { return process_state(rod_) == 'T'; }))
		    << "stopped again for the terminal in the background";
	}

	pid_t rod_ = -1;
	int command_ = -1;
};

#endif
