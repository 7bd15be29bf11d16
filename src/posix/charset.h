// SPDX-License-Identifier: MIT
// The character set of a POSIX terminal, and rod's texts in it.
#ifndef ROD_POSIX_CHARSET_H
#define ROD_POSIX_CHARSET_H

#include <string>
#include <string_view>

// The character set that a terminal of a user with these environment
// values (null where unset) shows: the user's locale's, else the one its
// name gives; UTF-8 where neither is one that iconv writes as a terminal
// shows text (shows_text).
std::string terminal_codeset(const char *lc_all, const char *lc_ctype,
    const char *lang);

// Whether iconv writes codeset as a terminal shows text: every ASCII byte
// as itself, no NUL, and each Cyrillic letter it has as bytes above 0x7F.
// UCS-4, UTF-16, UTF-7 and EBCDIC fail, under any of their names.
bool shows_text(const std::string &codeset);

// Whether codeset is UTF-8 under one of its names.
bool is_utf8(const std::string &codeset);

// Whether codeset is Windows-1251 under one of its names, which needs
// the stored bytes unconverted.
bool is_cp1251(const std::string &codeset);

// cp1251 in codeset by iconv; unchanged where iconv cannot convert it.
std::string from_cp1251(std::string_view cp1251, const std::string &codeset);

#endif
