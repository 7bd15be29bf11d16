// SPDX-License-Identifier: MIT
// Prints the version strings of a program as Windows' Properties dialog
// reads them: version_info PROGRAM.EXE
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

// Wide arguments: a path with letters outside the ANSI code page reaches
// the program whole (linked with -municode).
int wmain(int argc, wchar_t **argv)
{
	if (argc != 2) {
		std::fprintf(stderr, "usage: version_info PROGRAM.EXE\n");
		return 2;
	}
	DWORD ignored = 0;
	DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
	if (size == 0) {
		std::printf("no version information in %ls\n", argv[1]);
		return 1;
	}
	std::vector<char> info(size);
	if (!GetFileVersionInfoW(argv[1], 0, size, info.data()))
		return 1;
	for (const char *name : { "FileVersion", "ProductName", "FileDescription",
		 "LegalCopyright" }) {
		std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
		char *value = nullptr;
		UINT length = 0;
		if (VerQueryValueA(info.data(), key.c_str(),
			reinterpret_cast<void **>(&value), &length) && length > 0)
			std::printf("%s=%s\n", name, value);
		else
			std::printf("%s is missing\n", name);
	}
	return 0;
}
