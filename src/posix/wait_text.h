// SPDX-License-Identifier: MIT
#ifndef ROD_POSIX_WAIT_TEXT_H
#define ROD_POSIX_WAIT_TEXT_H

// The words of the Windows command pause in Russian, for the POSIX wait
// for a key, stored as the prompts are, in Windows-1251 (rod.exe's wait
// is pause itself): "Для продолжения нажмите любую клавишу . . . ".
inline constexpr char press_any_key[] =
    "\xC4\xEB\xFF \xEF\xF0\xEE\xE4\xEE\xEB\xE6\xE5\xED\xE8\xFF "
    "\xED\xE0\xE6\xEC\xE8\xF2\xE5 \xEB\xFE\xE1\xF3\xFE "
    "\xEA\xEB\xE0\xE2\xE8\xF8\xF3 . . . ";

#endif
