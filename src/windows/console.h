// SPDX-License-Identifier: MIT
// Text for a Windows console, written by rod itself.
#ifndef ROD_WINDOWS_CONSOLE_H
#define ROD_WINDOWS_CONSOLE_H

#include <string>
#include <string_view>

// cp1251 as a Windows console takes it: UTF-16, each line end CR LF, as
// the C runtime's text mode would have made it.
std::wstring console_text(std::string_view cp1251);

// Writes cp1251 to the console that standard output is; false, with
// errno set, where it cannot.
bool write_console(std::string_view cp1251);

#endif
