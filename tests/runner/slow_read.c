/* SPDX-License-Identifier: MIT */
/*
 * Preloaded into rod by a test (LD_PRELOAD), to widen a race's window:
 * each read of a terminal waits ROD_SLOW_READ_MS milliseconds first, so
 * that the test can type a key between the wait that saw input and the
 * read that takes it; each change of a terminal's modes waits
 * ROD_SLOW_MODES_MS first, so that a writer can fill the terminal before
 * the change flushes it; and every second count of rod's own resources
 * (the one after a stop) is followed by ROD_SLOW_RUSAGE_MS, so that a
 * signal can come between the count and what rod does with it.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

static void hold(const char *variable)
{
	const char *ms = getenv(variable);
	if (ms != NULL)
		usleep((useconds_t)atoi(ms) * 1000);
}

static void hold_back(int fd)
{
	struct termios modes;
	if (tcgetattr(fd, &modes) == 0)
		hold("ROD_SLOW_READ_MS");
}

ssize_t read(int fd, void *buf, size_t size)
{
	static ssize_t (*real_read)(int, void *, size_t);
	if (real_read == NULL)
		real_read = (ssize_t (*)(int, void *, size_t))dlsym(RTLD_NEXT, "read");
	hold_back(fd);
	return real_read(fd, buf, size);
}

/* What read becomes under _FORTIFY_SOURCE where the compiler knows the
 * buffer's size (clang 19 does). */
ssize_t __read_chk(int fd, void *buf, size_t size, size_t buf_size)
{
	static ssize_t (*real_read_chk)(int, void *, size_t, size_t);
	if (real_read_chk == NULL)
		real_read_chk = (ssize_t (*)(int, void *, size_t, size_t))
		    dlsym(RTLD_NEXT, "__read_chk");
	hold_back(fd);
	return real_read_chk(fd, buf, size, buf_size);
}

int tcsetattr(int fd, int when, const struct termios *modes)
{
	static int (*real_tcsetattr)(int, int, const struct termios *);
	if (real_tcsetattr == NULL)
		real_tcsetattr = (int (*)(int, int, const struct termios *))
		    dlsym(RTLD_NEXT, "tcsetattr");
	hold("ROD_SLOW_MODES_MS");
	return real_tcsetattr(fd, when, modes);
}

int getrusage(int who, struct rusage *usage)
{
	static int (*real_getrusage)(int, struct rusage *);
	static int calls;
	if (real_getrusage == NULL)
		real_getrusage = (int (*)(int, struct rusage *))dlsym(RTLD_NEXT, "getrusage");
	const int status = real_getrusage(who, usage);
	if (++calls % 2 == 0)
		hold("ROD_SLOW_RUSAGE_MS");
	return status;
}
