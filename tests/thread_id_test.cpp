// SPDX-License-Identifier: MIT
// The thread id that rod.exe gives libgcc in place of kernel32's
// GetThreadId: kernel32's where it has one, ntdll's on XP, which lacks it.
#include "windows/thread_id.h"

#include <gtest/gtest.h>

namespace {

TEST(ThreadId, IsTheThreadsOwnEitherWay)
{
	HANDLE self = GetCurrentThread();
	EXPECT_EQ(thread_id(self), GetCurrentThreadId()) << "through kernel32";
	EXPECT_EQ(thread_id_through_ntdll(self), GetCurrentThreadId()) << "through ntdll, as on XP";
	EXPECT_EQ(thread_id_through_ntdll(nullptr), 0u) << "no thread";
}

} // namespace
