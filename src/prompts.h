// SPDX-License-Identifier: MIT
#ifndef ROD_PROMPTS_H
#define ROD_PROMPTS_H

// The texts rod shows, as it stores them: Windows-1251, whatever any
// terminal shows (terminal.h converts them for one).

// "Введите длину стержня\n", "Введите длину изгиба\n".
inline constexpr char rod_prompt[] =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
    "\xF1\xF2\xE5\xF0\xE6\xED\xFF\n";
inline constexpr char bend_prompt[] =
    "\xC2\xE2\xE5\xE4\xE8\xF2\xE5 \xE4\xEB\xE8\xED\xF3 "
    "\xE8\xE7\xE3\xE8\xE1\xE0\n";

// What Windows' "pause" says in Russian, for the POSIX wait for a key:
// "Для продолжения нажмите любую клавишу . . . ".
inline constexpr char press_any_key[] =
    "\xC4\xEB\xFF \xEF\xF0\xEE\xE4\xEE\xEB\xE6\xE5\xED\xE8\xFF "
    "\xED\xE0\xE6\xEC\xE8\xF2\xE5 \xEB\xFE\xE1\xF3\xFE "
    "\xEA\xEB\xE0\xE2\xE8\xF8\xF3 . . . ";

#endif
