// SPDX-License-Identifier: MIT
// GCC 14's libgcc (Debian 13's MinGW-w64) imports GetThreadId from
// kernel32 for its threads, which rod never starts; XP's kernel32 lacks
// it, and XP starts no program that imports a function its DLLs lack.  So
// rod.exe supplies the import's pointer itself, here, and the linker
// takes it in place of kernel32's: the function behind it asks kernel32
// where it can, and ntdll, which XP has, where it cannot.  This file goes
// into the program itself, not into a library, so that the linker has it
// before it looks for the import.
#include "windows/thread_id.h"

namespace {

// ntdll's THREAD_BASIC_INFORMATION, as far as the id: what
// NtQueryInformationThread writes for ThreadBasicInformation (0).
struct BasicInformation {
	LONG exit_status;
	PVOID teb;
	HANDLE process, thread;	// CLIENT_ID
	ULONG_PTR affinity;
	LONG priority, base_priority;
};

} // namespace

DWORD thread_id_through_ntdll(HANDLE thread)
{
	using Query = LONG(WINAPI *)(HANDLE, int, PVOID, ULONG, PULONG);
	const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
	const auto query = ntdll == nullptr ? nullptr
	    : reinterpret_cast<Query>(reinterpret_cast<void (*)()>(
		GetProcAddress(ntdll, "NtQueryInformationThread")));
	BasicInformation info = {};
	if (query == nullptr || query(thread, 0, &info, sizeof info, nullptr) < 0)
		return 0;
	return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(info.thread));
}

DWORD WINAPI thread_id(HANDLE thread)
{
	using Get = DWORD(WINAPI *)(HANDLE);
	const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
	const auto get = kernel32 == nullptr ? nullptr
	    : reinterpret_cast<Get>(reinterpret_cast<void (*)()>(
		GetProcAddress(kernel32, "GetThreadId")));
	return get != nullptr ? get(thread) : thread_id_through_ntdll(thread);
}

// The import's pointer, by the name the linker looks for (stdcall,
// 32-bit): __imp__GetThreadId@4.
extern "C" DWORD(WINAPI *const rod_imp_GetThreadId)(HANDLE)
    __asm__("__imp__GetThreadId@4") = thread_id;
