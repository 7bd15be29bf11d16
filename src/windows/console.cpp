// SPDX-License-Identifier: MIT
// Text for a Windows console, in UTF-16 through WriteConsoleW: the
// console shows it whatever its code page, and no C runtime's conversion
// comes between.
#include "windows/console.h"

#include <cerrno>

#include <windows.h>

std::wstring console_text(std::string_view cp1251)
{
	std::wstring text;
	if (cp1251.empty())
		return text;
	const int size = static_cast<int>(cp1251.size());
	std::wstring wide(cp1251.size(), L'\0');
	const int n = MultiByteToWideChar(1251, 0, cp1251.data(), size,
	    &wide[0], size);
	wide.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
	text.reserve(wide.size() + 2);
	for (wchar_t c : wide) {
		if (c == L'\n')
			text += L'\r';
		text += c;
	}
	return text;
}

bool write_console(std::string_view cp1251)
{
	const std::wstring text = console_text(cp1251);
	const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
	const wchar_t *p = text.data();
	DWORD left = static_cast<DWORD>(text.size());
	while (left > 0) {
		DWORD written = 0;
		if (!WriteConsoleW(console, p, left, &written, nullptr)
		    || written == 0) {
			errno = GetLastError() == ERROR_INVALID_HANDLE ? EBADF : EIO;
			return false;
		}
		p += written;
		left -= written;
	}
	return true;
}
