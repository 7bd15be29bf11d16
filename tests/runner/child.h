// SPDX-License-Identifier: MIT
// Runs a program as a child with the given standard input, collecting its
// standard output and error and its exit status: for the tests that run
// the real program.
#ifndef ROD_TESTS_CHILD_H
#define ROD_TESTS_CHILD_H

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

struct Child {
	std::string out, err;
	int status = -1;
	bool timed_out = false;
};

// argv[0] is looked up on PATH (an emulator may stand in front of the
// program).  setup, if given, runs in the child just before the exec.
inline Child run_child(const std::vector<std::string> &argv,
    const std::vector<std::string> &env, const std::string &input,
    void (*setup)() = nullptr, int timeout_seconds = 60)
{
	Child r;
	int in[2], out[2], err[2];
	if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
		std::perror("pipe");
		return r;
	}
	std::vector<char *> args, envp;
	for (auto &a : argv)
		args.push_back(const_cast<char *>(a.c_str()));
	args.push_back(nullptr);
	for (auto &e : env)
		envp.push_back(const_cast<char *>(e.c_str()));
	envp.push_back(nullptr);

	// A child that exits before reading all its input must not take the
	// parent with it.
	signal(SIGPIPE, SIG_IGN);
	pid_t pid = fork();
	if (pid == 0) {
		signal(SIGPIPE, SIG_DFL);
		dup2(in[0], 0);
		dup2(out[1], 1);
		dup2(err[1], 2);
		// A pipe end can itself be 0, 1 or 2 when this process was
		// started without one of them: those are now in place.
		for (int fd : { in[0], in[1], out[0], out[1], err[0], err[1] })
			if (fd > 2)
				close(fd);
		if (setup != nullptr)
			setup();
		execvpe(args[0], args.data(), envp.data());
		std::perror(args[0]);
		_exit(127);
	}
	close(in[0]);
	close(out[1]);
	close(err[1]);

	std::size_t written = 0;
	if (input.empty()) {
		close(in[1]);
		in[1] = -1;
	}
	auto deadline = std::chrono::steady_clock::now()
	    + std::chrono::seconds(timeout_seconds);
	while (out[0] >= 0 || err[0] >= 0) {
		pollfd p[3] = { { out[0], POLLIN, 0 }, { err[0], POLLIN, 0 },
			{ in[1], POLLOUT, 0 } };
		if (poll(p, 3, 100) < 0 && errno != EINTR)
			break;
		if (std::chrono::steady_clock::now() > deadline) {
			r.timed_out = true;
			kill(pid, SIGKILL);
			break;
		}
		for (int i = 0; i < 2; i++) {
			if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP)))
				continue;
			char buf[65536];
			ssize_t n = read(p[i].fd, buf, sizeof buf);
			if (n > 0) {
				(i == 0 ? r.out : r.err).append(buf, n);
			} else {
				close(p[i].fd);
				(i == 0 ? out[0] : err[0]) = -1;
			}
		}
		if (in[1] >= 0 && (p[2].revents & (POLLOUT | POLLERR))) {
			ssize_t n = write(in[1], input.data() + written,
			    input.size() - written);
			if (n > 0)
				written += n;
			if (n < 0 || written == input.size()) {
				close(in[1]);
				in[1] = -1;
			}
		}
	}
	for (int fd : { in[1], out[0], err[0] })
		if (fd >= 0)
			close(fd);
	waitpid(pid, &r.status, 0);
	return r;
}

#endif
