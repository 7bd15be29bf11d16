/* SPDX-License-Identifier: MIT */
/*
 * Preloaded into rod by a test (LD_PRELOAD): rod cannot open its terminal
 * a second time, as after su to another user or where the terminal's node
 * is hidden.  ttyname finds no name, and /dev/tty cannot be shown to be
 * the terminal on standard input.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <sys/ioctl.h>
#include <unistd.h>

char *ttyname(int fd)
{
	(void)fd;
	errno = ENOENT;
	return NULL;
}

int ioctl(int fd, unsigned long request, ...)
{
	static int (*real_ioctl)(int, unsigned long, ...);
	if (real_ioctl == NULL)
		real_ioctl = (int (*)(int, unsigned long, ...))dlsym(RTLD_NEXT, "ioctl");
	va_list args;
	va_start(args, request);
	void *arg = va_arg(args, void *);
	va_end(args);
#ifdef TIOCGDEV
	if (request == TIOCGDEV) {
		errno = EINVAL;
		return -1;
	}
#endif
	return real_ioctl(fd, request, arg);
}
