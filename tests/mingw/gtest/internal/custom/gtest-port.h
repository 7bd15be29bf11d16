// SPDX-License-Identifier: MIT
// GoogleTest's hook for a platform's own pieces, for MinGW's win32 thread
// model, which has no std::mutex: the one class of GoogleTest's that uses
// it, a notification between threads, made of a Windows event instead.
#ifndef ROD_TESTS_MINGW_GTEST_PORT_H
#define ROD_TESTS_MINGW_GTEST_PORT_H

#include <windows.h>
// 16-bit Windows' pointer qualifiers, empty today, and common words.
#undef near
#undef far

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
	Notification() : event_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}
	~Notification() { CloseHandle(event_); }
	Notification(const Notification &) = delete;
	Notification &operator=(const Notification &) = delete;

	void Notify() { SetEvent(event_); }
	void WaitForNotification() { WaitForSingleObject(event_, INFINITE); }

private:
	HANDLE event_;
};

} // namespace internal
} // namespace testing

#endif
