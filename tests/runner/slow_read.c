/* SPDX-License-Identifier: MIT */
/*
 * Preloaded into rod by a test (LD_PRELOAD): each read of a terminal waits
 * ROD_SLOW_READ_MS milliseconds first, so that the test can type a key
 * between the wait that saw input and the read that takes it.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

static void hold_back(int fd)
{
	const char *ms = getenv("ROD_SLOW_READ_MS");
	struct termios modes;
	if (ms != NULL && tcgetattr(fd, &modes) == 0)
		usleep((useconds_t)atoi(ms) * 1000);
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
