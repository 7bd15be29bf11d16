// SPDX-License-Identifier: MIT
// The id of a thread, as kernel32's GetThreadId gives it from Vista on,
// and as ntdll gives it on XP, which lacks GetThreadId.
#ifndef ROD_WINDOWS_THREAD_ID_H
#define ROD_WINDOWS_THREAD_ID_H

#include <windows.h>

// Through GetThreadId where kernel32 has it; else (or where
// through_kernel32 is false) through ntdll's NtQueryInformationThread.
// 0 where neither tells.
DWORD WINAPI thread_id(HANDLE thread);
DWORD thread_id_through_ntdll(HANDLE thread);

#endif
