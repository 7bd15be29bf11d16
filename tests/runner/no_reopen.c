/* SPDX-License-Identifier: MIT */
/*
 * Preloaded into rod by a test (LD_PRELOAD): rod cannot open its terminal
 * a second time by its name, as after su to another user or where the
 * terminal's node is hidden.  ttyname finds no name, and /dev/tty cannot
 * be shown to be the terminal on standard input.  With ROD_NO_PROC set,
 * standard input's own file under /proc does not open either, as where
 * no /proc is mounted: rod has no other way to its terminal.  With
 * ROD_KEEP_TTY set as well, /dev/tty is shown to be that terminal as
 * usual, and /proc alone is missing.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/types.h>
#include <unistd.h>

static int open_unless_proc(const char *path, int flags, mode_t mode)
{
	static int (*real_open)(const char *, int, ...);
	if (real_open == NULL)
		real_open = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, "open");
	if (getenv("ROD_NO_PROC") != NULL && strncmp(path, "/proc/", 6) == 0) {
		errno = ENOENT;
		return -1;
	}
	return real_open(path, flags, mode);
}

/* The mode is there only where the file may be created. */
#define OPEN_WITH_MODE(path, flags)					\
	do {								\
		mode_t mode = 0;					\
		if ((flags) & O_CREAT) {				\
			va_list args;					\
			va_start(args, flags);				\
			mode = va_arg(args, mode_t);			\
			va_end(args);					\
		}							\
		return open_unless_proc(path, flags, mode);		\
	} while (0)

int open(const char *path, int flags, ...)
{
	OPEN_WITH_MODE(path, flags);
}

int open64(const char *path, int flags, ...)
{
	OPEN_WITH_MODE(path, flags);
}

/* What open becomes under _FORTIFY_SOURCE (clang 19's): no mode. */
int __open_2(const char *path, int flags)
{
	return open_unless_proc(path, flags, 0);
}

int __open64_2(const char *path, int flags)
{
	return open_unless_proc(path, flags, 0);
}

char *ttyname(int fd)
{
	static char *(*real_ttyname)(int);
	if (real_ttyname == NULL)
		real_ttyname = (char *(*)(int))dlsym(RTLD_NEXT, "ttyname");
	if (getenv("ROD_KEEP_TTY") != NULL)
		return real_ttyname(fd);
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
	if (request == TIOCGDEV && getenv("ROD_KEEP_TTY") == NULL) {
		errno = EINVAL;
		return -1;
	}
#endif
	return real_ioctl(fd, request, arg);
}
