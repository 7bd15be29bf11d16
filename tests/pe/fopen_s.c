/* SPDX-License-Identifier: MIT */
/* A program importing fopen_s, which msvcrt.dll has only from Vista on,
 * for the check of rod.exe's imports to refuse. */
#define MINGW_HAS_SECURE_API 1
#include <stdio.h>

int main(int argc, char **argv)
{
	FILE *file = NULL;
	(void)argc;
	return fopen_s(&file, argv[0], "r") == 0 ? 0 : 1;
}
