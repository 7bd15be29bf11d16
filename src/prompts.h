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

#endif
